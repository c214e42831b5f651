#include "shell/command_input.h"

#include "browser/sort.h"

namespace kf {

namespace {
constexpr int topBarMaxY = 24, statusLineMinY = 192;
constexpr int hintY = 32, hintMinX = 8, hintMaxX = 88;
// Long enough to read the sort message before the list is drawn over it.
constexpr int sortMessageMs = 500;
}  // namespace

CommandInput::CommandInput(Screen& screen, SettingsBlock& settings, ShellState& state, Browser& browser,
                           Help& help)
    : screen_(screen), settings_(settings), state_(state), browser_(browser), help_(help) {}

Command CommandInput::getCommand() {
  for (;;) {
    screen_.numLockOff();
    if (!skipBarPaint) browser_.paintBar(settings_.cursorAttr);
    skipBarPaint = false;
    screen_.showMouse();
    if (browser_.info.infoDisplayOn) {
      browser_.info.showInfoLine(settings_.cursorAttr);
      browser_.info.showFreeSpace();
    }
    screen_.writeCharAttr(1, 38, 0xBA, settings_.normalAttr);
    const KeyResult result = waitForCommand();
    if (result.returnsToMainLoop()) return result.command();
  }
}

CommandInput::KeyResult CommandInput::waitForCommand() {
  for (;;) {
    if (screen_.mousePresent) {
      screen_.pollMouse();
      state_.savedMouseX = screen_.mouseX;
      state_.savedMouseY = screen_.mouseY;
      if (screen_.mouseY <= topBarMaxY) {
        if (const uint8_t letter = topBarClick()) {
          // The menus wait for the release too; a word whose menu is not
          // there must not repeat while the button is held. A menu opened
          // by a click shows the pointer, so it is not hidden here.
          screen_.waitMouseRelease();
          return actOnKey(asciiKey(static_cast<char>(letter)), false);
        }
      } else if (screen_.mouseY >= statusLineMinY) {
        statusLineClick();
      } else if (screen_.rightDown == 1) {
        if (settings_.autoMarkAdvance == 1) screen_.mouseScrollDelay();
        listClick();
        return actOnKey(keys::space, true);
      } else if (screen_.leftDown) {
        if (screen_.mouseY == hintY && screen_.mouseX >= hintMinX && screen_.mouseX <= hintMaxX) {
          browser_.pageDown();
          browser_.drawListFrame();
          // One click, one page: a held button must not page on.
          screen_.waitMouseRelease();
          return KeyResult::toMainLoop();
        }
        const bool sameFile = listClick();
        screen_.waitMouseRelease();
        // A second click on the same file opens it.
        if (sameFile) return KeyResult::toMainLoop(Command::openEntry);
        return KeyResult::keepWaiting();
      }
    }
    std::optional<KeyCode> key = screen_.takeKey();
    if (!key) {
      screen_.waitForInput();
      continue;
    }
    screen_.hideMouse();
    return actOnKey(*key, false);
  }
}

void CommandInput::sortToggle() {
  ++settings_.sortMode;
  switch (settings_.sortMode) {
    case 1:
      settings_.sortKeyLength = 3;
      settings_.sortKeyStart = 10;
      break;
    case 2: break;
    default:
      settings_.sortMode = 0;
      settings_.sortKeyLength = 12;
      settings_.sortKeyStart = 0;
      break;
  }
  settings_.sortMessageRef = settings_.sortMode;
  browser_.showSortBox();
  screen_.holdMessage(sortMessageMs);
}

}  // namespace kf
