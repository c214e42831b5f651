// The keyboard buffer of the machine: keys beyond its 15 places wait in
// order, flushKeys drops exactly what was typed before it, Ctrl-Z stops the
// program instead of being a key, and a message pause ends at a key.
#include <gtest/gtest.h>

#include <string>

#include "harness/headless_console.h"
#include "platform/machine.h"

namespace kf::test {
namespace {

class MachineKeys : public ::testing::Test {
 protected:
  MachineKeys() : machine(console) {
    machine.resetMouse();
    console.setIdleHandler([this] { ++idleWaits; });
  }
  void typeText(const std::string& text) {
    for (char c : text) console.feed(InputEvent::ofKey(asciiKey(c)));
  }
  std::string readKeys(size_t count) {
    std::string out;
    while (out.size() < count && lookTwice()) out.push_back(static_cast<char>(keyAscii(machine.readKey())));
    return out;
  }
  // Two checks, as a loop makes them between its waits; each looks at the
  // console, and neither waits.
  std::optional<KeyCode> lookTwice() {
    machine.peekKey();
    return machine.peekKey();
  }
  HeadlessConsole console;
  Machine machine;
  int idleWaits = 0;
};

TEST_F(MachineKeys, KeysBeyondTheBufferWaitInTheirOrder) {
  std::string pasted;
  for (int i = 0; i < 200; ++i) pasted.push_back(static_cast<char>('a' + i % 26));
  typeText(pasted);
  EXPECT_EQ(readKeys(pasted.size()), pasted);
  EXPECT_FALSE(lookTwice());
}

TEST_F(MachineKeys, FlushDropsWhatWasTypedBeforeItAndKeepsWhatComesAfter) {
  typeText("first typed ahead beyond the buffer");
  ASSERT_EQ(lookTwice(), asciiKey('f'));
  machine.flushKeys();
  EXPECT_FALSE(lookTwice());
  typeText("next");
  EXPECT_EQ(readKeys(4), "next");
  EXPECT_FALSE(lookTwice());
}

TEST_F(MachineKeys, FlushAlsoDropsKeysTheConsoleHasNotHandedOverYet) {
  machine.writeCell(0, 0, 'x', 7);  // busy: the console is not looked at
  typeText("abc");
  machine.flushKeys();
  EXPECT_FALSE(lookTwice());
}

TEST_F(MachineKeys, CtrlZStopsTheProgramAndIsNoKey) {
  const uint64_t presents = console.presents();
  console.feed(InputEvent::ofKey(ctrlKey('Z')));
  typeText("q");
  EXPECT_EQ(machine.readKey(), asciiKey('q'));
  EXPECT_EQ(console.suspends(), 1);
  EXPECT_GT(console.presents(), presents);  // shown again once continued
}

TEST_F(MachineKeys, APauseLastsItsTimeWithoutInput) {
  const uint64_t start = console.monotonicMs();
  EXPECT_FALSE(machine.pauseForInput(500));
  EXPECT_EQ(console.monotonicMs() - start, 500u);
  EXPECT_EQ(idleWaits, 0);
}

TEST_F(MachineKeys, AKeyEndsAPauseAndStaysForTheProgram) {
  typeText("k");
  const uint64_t start = console.monotonicMs();
  EXPECT_TRUE(machine.pauseForInput(500));
  EXPECT_EQ(console.monotonicMs(), start);
  EXPECT_EQ(machine.peekKey(), asciiKey('k'));
}

TEST_F(MachineKeys, MovingTheMouseDoesNotEndAPauseButAButtonDoes) {
  console.feed(InputEvent::ofMouse(5, 5, 0));
  EXPECT_FALSE(machine.pauseForInput(100));
  console.feed(InputEvent::ofMouse(6, 5, 1));
  EXPECT_TRUE(machine.pauseForInput(100));
  EXPECT_EQ(machine.mouseStatus().buttons, 1);
}

}  // namespace
}  // namespace kf::test
