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

TEST_F(MachineInput, APressDeliveredDuringAWaitIsReportedByTheNextPoll) {
  int idles = 0;
  console.setIdleHandler([&] {
    if (++idles == 1) {
      console.feed(InputEvent::ofMouse(8, 5, 2));
      console.feed(InputEvent::ofMouse(8, 5, 0));
    }
  });
  machine.mouseStatus();
  machine.waitForInput();               // the press arrives here
  EXPECT_FALSE(machine.peekKey());      // a key check between does not lose it
  EXPECT_EQ(machine.mouseStatus().buttons, 2);
  EXPECT_EQ(machine.mouseStatus().buttons, 0);
}

TEST_F(MachineInput, AClickNobodyPollsDoesNotKeepAKeyWaitFromWaiting) {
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
  int turns = 0;
  for (; !machine.peekKey() && turns < 1000; ++turns) machine.waitForInput();
  EXPECT_LT(turns, 1000) << "the key wait never waited again after the click";
  EXPECT_EQ(idles, 2);
}

TEST_F(MachineInput, TheTurnThatActsOnInputIsFollowedByAWait) {
  int idles = 0;
  console.setIdleHandler([&] {
    if (++idles == 1) console.feed(InputEvent::ofKey(keys::enter));
  });
  machine.mouseStatus();
  machine.waitForInput();
  ASSERT_TRUE(machine.peekKey());  // the key arrived in the wait
  machine.flushKeys();
  machine.mouseStatus();  // the program acts on the key: no wait in a check
  EXPECT_EQ(idles, 1);
  machine.waitForInput();  // nothing new: it waits
  EXPECT_EQ(idles, 2);
}

}  // namespace
}  // namespace kf::test
