// Keys as BIOS key codes, taken the way every menu takes them: look, then
// flush, so keys typed ahead beyond the first are dropped.
#include "screen/screen.h"

namespace kf {

KeyCode Screen::readKey() { return machine_.readKey(); }

std::optional<KeyCode> Screen::keyWaiting() { return machine_.peekKey(); }

void Screen::flushKeys() { machine_.flushKeys(); }

std::optional<KeyCode> Screen::takeKey() {
  std::optional<KeyCode> key = keyWaiting();
  if (key) flushKeys();
  return key;
}

void Screen::saveKeyboardFlags() { machine_.console().saveModes(); }

void Screen::restoreKeyboardFlags() { machine_.console().restoreModes(); }

std::optional<KeyCode> Screen::waitKeyOrClick() {
  for (;;) {
    if (mousePresent) {
      pollMouse();
      if (anyDown) return std::nullopt;
    }
    if (std::optional<KeyCode> key = takeKey()) return key;
    waitForInput();
  }
}

void Screen::holdMessage(int ms) { machine_.pauseForInput(ms); }

void Screen::holdMessageUntilInput() { machine_.pauseForInput(Console::waitForever); }

}  // namespace kf
