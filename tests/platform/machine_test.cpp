#include "platform/machine.h"

#include <gtest/gtest.h>

#include "harness/headless_console.h"

namespace kf {
namespace {

class MachineIdle : public ::testing::Test {
 protected:
  MachineIdle() : machine(console) {
    console.setIdleHandler([this] { ++idleWaits; });
    machine.resetMouse();
    machine.showPointer();
  }
  HeadlessConsole console;
  Machine machine;
  int idleWaits = 0;
};

TEST_F(MachineIdle, SecondCheckInARowWaitsAndFirstAfterWorkDoesNot) {
  machine.writeCell(0, 0, 'x', 7);
  machine.peekKey();
  EXPECT_EQ(idleWaits, 0);
  machine.peekKey();
  EXPECT_EQ(idleWaits, 1);
  // The idle wait has no time limit: it lasts until input comes.
  EXPECT_EQ(console.lastWaitTimeout(), Console::waitForever);
  EXPECT_EQ(console.monotonicMs(), 0u);
}

TEST_F(MachineIdle, AKeyThatCameInDuringAMousePollIsReportedWithoutWaiting) {
  machine.peekKey();
  console.feed(InputEvent::ofKey(keys::enter));
  machine.mouseStatus();  // idle: takes the key into the buffer
  const int waits = idleWaits;
  EXPECT_EQ(machine.peekKey(), keys::enter);
  EXPECT_EQ(idleWaits, waits);
}

TEST_F(MachineIdle, ALoopThatNeverLooksAtTheKeysStillIdles) {
  machine.peekKey();
  console.feed(InputEvent::ofKey(keys::enter));
  for (int i = 0; i < 10; ++i) machine.mouseStatus();
  EXPECT_GE(idleWaits, 8);
}

TEST_F(MachineIdle, BusyChecksLookAtTheConsoleOnlyNowAndThen) {
  console.feed(InputEvent::ofKey(keys::esc));
  int checksUntilSeen = 0;
  for (; checksUntilSeen < 1000; ++checksUntilSeen) {
    machine.writeCell(0, 0, static_cast<uint8_t>(checksUntilSeen), 7);  // work between checks
    if (machine.peekKey()) break;
  }
  EXPECT_GT(checksUntilSeen, 100);
  EXPECT_LT(checksUntilSeen, 1000);
  EXPECT_EQ(idleWaits, 0);
}

TEST_F(MachineIdle, ChecksInABusyScopeNeverWaitButANamedWaitDoes) {
  {
    const Machine::BusyScope working(machine);
    for (int i = 0; i < 10; ++i) machine.peekKey();
    EXPECT_EQ(idleWaits, 0);
    // A prompt of the busy run waits for its key all the same.
    console.setIdleHandler([this] {
      ++idleWaits;
      console.feed(InputEvent::ofKey(asciiKey('y')));
    });
    EXPECT_EQ(machine.waitForKey(), asciiKey('y'));
    EXPECT_EQ(idleWaits, 1);
    EXPECT_EQ(machine.peekKey(), asciiKey('y'));  // left waiting
    machine.flushKeys();
  }
  EXPECT_FALSE(machine.busy());
  // The first check after the scope looks; the second in a row waits.
  machine.peekKey();
  EXPECT_EQ(idleWaits, 1);
  machine.peekKey();
  EXPECT_EQ(idleWaits, 2);
}

TEST_F(MachineIdle, PresentsBeforeWaitingAndNotForEveryWrite) {
  const uint64_t before = console.presents();
  for (int i = 0; i < 500; ++i) {
    machine.writeCell(1, 1, static_cast<uint8_t>(i), 7);
    machine.peekKey();  // busy: the virtual clock does not move
  }
  EXPECT_EQ(console.presents(), before);
  machine.peekKey();
  EXPECT_EQ(console.presents(), before + 1);
}

TEST_F(MachineIdle, APressAndItsReleaseAreSeenByTwoPolls) {
  machine.peekKey();
  console.feed(InputEvent::ofMouse(3, 4, 1));
  console.feed(InputEvent::ofMouse(3, 4, 0));
  EXPECT_EQ(machine.mouseStatus().buttons, 1);
  const MouseStatus released = machine.mouseStatus();
  EXPECT_EQ(released.buttons, 0);
  EXPECT_EQ(released.x, 32);
  EXPECT_EQ(released.y, 24);
}

}  // namespace
}  // namespace kf
