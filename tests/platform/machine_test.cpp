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
  // Declared before the machine because members are constructed in this order and the machine's
  // constructor is given the console.
  HeadlessConsole console;
  Machine machine;
  int idleWaits = 0;
};

TEST_F(MachineIdle, ChecksNeverWaitAndTheWaitForInputHasNoTimeLimit) {
  machine.writeCell(0, 0, 'x', 7);
  for (int i = 0; i < 10; ++i) {
    machine.peekKey();
    machine.mouseStatus();
    machine.mousePressCount(0);
  }
  EXPECT_EQ(idleWaits, 0);
  machine.waitForInput();
  EXPECT_EQ(idleWaits, 1);
  EXPECT_EQ(machine.inputWaits(), 1u);
  // The wait has no time limit: it lasts until input comes.
  EXPECT_EQ(console.lastWaitTimeout(), Console::waitForever);
  EXPECT_EQ(console.monotonicMs(), 0u);
}

TEST_F(MachineIdle, AKeyThatCameInDuringAMousePollIsReportedWithoutWaiting) {
  console.feed(InputEvent::ofKey(keys::enter));
  machine.mouseStatus();  // takes the key into the buffer
  EXPECT_EQ(machine.peekKey(), keys::enter);
  EXPECT_EQ(idleWaits, 0);
}

TEST_F(MachineIdle, InputNoCheckHasSeenEndsTheNextWaitAtOnceAndOnlyThatOne) {
  console.feed(InputEvent::ofKey(keys::enter));
  machine.mouseStatus();  // the key came in, and no key check saw it
  machine.waitForInput();
  EXPECT_EQ(idleWaits, 0);
  machine.waitForInput();
  EXPECT_EQ(idleWaits, 1);
  EXPECT_EQ(machine.peekKey(), keys::enter);  // still there
}

TEST_F(MachineIdle, ALoopThatNeverLooksAtTheKeysStillWaits) {
  console.feed(InputEvent::ofKey(keys::enter));
  for (int i = 0; i < 10; ++i) {
    machine.mouseStatus();
    machine.waitForInput();
  }
  EXPECT_GE(idleWaits, 8);
}

TEST_F(MachineIdle, APressAKeyCheckTookIsStillSeenByThePollAfterTheWait) {
  console.feed(InputEvent::ofMouse(3, 4, 1));
  console.feed(InputEvent::ofMouse(3, 4, 0));
  EXPECT_FALSE(machine.peekKey());  // takes the press; the release waits behind it
  machine.waitForInput();
  EXPECT_EQ(idleWaits, 0);
  EXPECT_EQ(machine.mouseStatus().buttons, 1);
  EXPECT_EQ(machine.mouseStatus().buttons, 0);
}

TEST_F(MachineIdle, BusyChecksLookAtTheConsoleOnlyNowAndThen) {
  console.feed(InputEvent::ofKey(keys::esc));
  int checksUntilSeen = 0;
  {
    const Machine::BusyScope working(machine);
    for (; checksUntilSeen < 1000; ++checksUntilSeen) {
      machine.writeCell(0, 0, static_cast<uint8_t>(checksUntilSeen), 7);  // work between checks
      if (machine.peekKey()) break;
    }
  }
  EXPECT_GT(checksUntilSeen, 100);
  EXPECT_LT(checksUntilSeen, 1000);
  EXPECT_EQ(idleWaits, 0);
  // Outside a scope every check looks.
  machine.flushKeys();
  console.feed(InputEvent::ofKey(keys::esc));
  EXPECT_EQ(machine.peekKey(), keys::esc);
}

TEST_F(MachineIdle, ANamedWaitWaitsInABusyScopeToo) {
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
  EXPECT_TRUE(machine.busy());
}

TEST_F(MachineIdle, PresentsBeforeWaitingAndNotForEveryWrite) {
  const uint64_t before = console.presents();
  for (int i = 0; i < 500; ++i) {
    machine.writeCell(1, 1, static_cast<uint8_t>(i), 7);
    machine.peekKey();  // the virtual clock does not move: no paint is due
  }
  EXPECT_EQ(console.presents(), before);
  machine.waitForInput();
  EXPECT_EQ(console.presents(), before + 1);
}

TEST_F(MachineIdle, APressAndItsReleaseAreSeenByTwoPolls) {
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
