#include <gtest/gtest.h>

#include "harness/headless_console.h"
#include "platform/machine.h"

namespace kf::test {
namespace {

class MachineInput : public ::testing::Test {
 protected:
  MachineInput() : machine(console) { machine.resetMouse(); }
  HeadlessConsole console;
  Machine machine;
};

TEST_F(MachineInput, APressDeliveredDuringAKeyCheckIsReportedByTheNextPoll) {
  int idles = 0;
  console.setIdleHandler([&] {
    if (++idles == 1) {
      console.feed(InputEvent::ofMouse(8, 5, 2));
      console.feed(InputEvent::ofMouse(8, 5, 0));
    }
  });
  machine.mouseStatus();                // busy
  EXPECT_FALSE(machine.peekKey());      // idle: the press arrives here
  EXPECT_EQ(machine.mouseStatus().buttons, 2);
  EXPECT_EQ(machine.mouseStatus().buttons, 0);
}

TEST_F(MachineInput, AClickNobodyPollsDoesNotKeepAKeyWaitFromIdling) {
  int idles = 0;
  console.setIdleHandler([&] {
    ++idles;
    if (idles == 1) {
      console.feed(InputEvent::ofMouse(8, 5, 1));
      console.feed(InputEvent::ofMouse(8, 5, 0));
    } else if (idles == 2) {
      console.feed(InputEvent::ofKey(keys::enter));
    }
  });
  int checks = 0;
  while (!machine.peekKey() && checks < 1000) ++checks;
  EXPECT_LT(checks, 1000) << "the key wait never idled again after the click";
  EXPECT_EQ(idles, 2);
}

TEST_F(MachineInput, TheCheckAfterOneThatFoundInputIsNotIdle) {
  int idles = 0;
  console.setIdleHandler([&] {
    if (++idles == 1) console.feed(InputEvent::ofKey(keys::enter));
  });
  machine.mouseStatus();
  ASSERT_TRUE(machine.peekKey());  // idle: the key arrives
  machine.flushKeys();
  machine.mouseStatus();  // the program acts on the key: no idle wait here
  EXPECT_EQ(idles, 1);
  machine.mouseStatus();  // nothing new again: idle
  EXPECT_EQ(idles, 2);
}

}  // namespace
}  // namespace kf::test
