#pragma once
// A bare toolkit on the headless console, for the services that need no
// program around them.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "harness/headless_console.h"
#include "platform/machine.h"
#include "screen/screen.h"
#include "settings/settings_block.h"

namespace kf::test {

class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : machine(console), settings(SettingsBlock::defaults()), screen(machine, toolkitSettings()) {
    screen.resetMouse();
    // A service waiting for input that never comes would loop forever; end
    // the test after many idle waits in a row instead.
    console.setIdleHandler([this] {
      if (!console.queueEmpty()) {
        idleWaits = 0;
      } else if (++idleWaits > 1000) {
        throw std::runtime_error("the test fed no more input");
      }
    });
  }

  std::string text(int row, int col, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i) out.push_back(static_cast<char>(machine.readChar(row, col + i)));
    return out;
  }
  uint8_t attr(int row, int col) const { return machine.readAttr(row, col); }
  void fill(uint8_t ch, uint8_t a) {
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) machine.writeCell(r, c, ch, a);
  }
  // A single poll right after other work may not look at the console yet
  // (busy checks are cheap); a waiting loop polls again at once.
  void pollAsAWaitingLoopDoes() {
    screen.waitForInput();
    screen.pollMouse();
  }
  void queueKeys(const std::string& s) {
    for (char c : s) console.feed(InputEvent::ofKey(asciiKey(c)));
  }

  int idleWaits = 0;
  HeadlessConsole console;
  Machine machine;
  SettingsBlock settings;
  Screen screen;

  ToolkitSettings toolkitSettings() const {
    return {settings.hiliteAttr, settings.mouseReversed, settings.soundOff, settings.mouseScrollSpeed};
  }
};

}  // namespace kf::test
