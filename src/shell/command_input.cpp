#include "shell/command_input.h"

#include "browser/sort.h"

namespace kf {

namespace {
constexpr uint8_t esc = 0x1B, enter = 0x0D, tab = 0x09;
constexpr uint8_t ctrlA = 0x01, ctrlB = 0x02, ctrlF = 0x06, ctrlN = 0x0E, ctrlP = 0x10, ctrlR = 0x12,
                  ctrlS = 0x13, ctrlX = 0x18;
constexpr int topBarMaxY = 24, statusLineMinY = 192;
constexpr int hintY = 32, hintMinX = 8, hintMaxX = 88;
// Long enough to read the sort message before the list is drawn over it.
constexpr int sortMessageMs = 500;
}  // namespace

CommandInput::CommandInput(Screen& screen, SettingsBlock& settings, ProgramState& shell, Browser& browser,
                           Help& help, CommandHooks& hooks)
    : screen_(screen), settings_(settings), shell_(shell), browser_(browser), help_(help), hooks_(hooks) {}

uint8_t CommandInput::getCommand() {
  for (;;) {
    screen_.numLockOff();
    shell_.pageRangeRequested = false;
    if (!skipBarPaint) browser_.paintBar(settings_.cursorAttr);
    skipBarPaint = false;
    screen_.showMouse();
    if (browser_.info.infoDisplayOn) {
      browser_.info.showInfoLine(settings_.cursorAttr);
      browser_.info.showFreeSpace();
    }
    screen_.writeCharAttr(1, 38, 0xBA, settings_.normalAttr);
    if (Outcome result = waitForCommand()) return *result;
  }
}

CommandInput::Outcome CommandInput::waitForCommand() {
  for (;;) {
    if (screen_.mousePresent) {
      screen_.pollMouse();
      shell_.savedMouseX = screen_.mouseX;
      shell_.savedMouseY = screen_.mouseY;
      if (screen_.mouseY <= topBarMaxY) {
        if (const uint8_t letter = topBarClick()) {
          // The menus wait for the release too; a word whose menu is not
          // there must not repeat while the button is held.
          // The menu opened by a click shows the pointer: no hideMouse.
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
          return 0;
        }
        const bool sameFile = listClick();
        screen_.waitMouseRelease();
        // A second click on the same file opens it.
        if (sameFile) return enter;
        return std::nullopt;
      }
    }
    std::optional<KeyCode> key = screen_.takeKey();
    if (!key) continue;
    screen_.hideMouse();
    return actOnKey(*key, false);
  }
}

CommandInput::Outcome CommandInput::actOnKey(KeyCode key, bool fromMouse) {
  const uint8_t ascii = Screen::upperCase(keyAscii(key));
  return ascii != 0 ? actOnAscii(ascii, fromMouse) : actOnExtended(key);
}

void CommandInput::markUnderBar(bool fromMouse) {
  browser_.toggleMark();
  if (settings_.autoMarkAdvance != 1) {
    screen_.waitMouseRelease();
    return;
  }
  browser_.moveDown();
  if (fromMouse) {
    screen_.cellToMouse();
    screen_.moveMouse();
  }
}

void CommandInput::reference(int kind) {
  help_.helpScreenKind = kind;
  help_.referenceScreen();
  skipBarPaint = true;
}

void CommandInput::toggleFilter() {
  settings_.filterOn = toggled(settings_.filterOn);
  browser_.drawFilterIndicator();
}

CommandInput::Outcome CommandInput::actOnAscii(uint8_t ascii, bool fromMouse) {
  switch (ascii) {
    case 'Q':
    case esc: return esc;
    case '0': case '1': case '2': case '3':
      settings_.pmode = static_cast<uint8_t>(ascii - '0');
      browser_.drawListFrame();
      return std::nullopt;
    case ' ':
      if (!browser_.listHasEntries) return ascii;
      markUnderBar(fromMouse);
      return std::nullopt;
    case tab: browser_.markAllToggle(); return 0;
    case ctrlA: reference(helpKind::ctrlKeys); return ascii;
    case ctrlB: callHook(hooks_.toggleMouseButtons); return ascii;
    case ctrlF: toggleFilter(); return ascii;
    case ctrlN: callHook(hooks_.toggleLineNumbers); return ascii;
    case ctrlP: shell_.pageRangeRequested = true; return ascii;
    case ctrlR: shell_.refreshRequested = true; return ascii;
    case ctrlS: callHook(hooks_.setMouseScrollSpeed); return ascii;
    case ctrlX:
      sortToggle();
      shell_.rescanRequested = true;
      return ascii;
    default: return ascii;
  }
}

CommandInput::Outcome CommandInput::actOnExtended(KeyCode key) {
  if (key == keys::function(1)) return static_cast<uint8_t>('H');
  if (key == keys::function(10)) {
    reference(helpKind::mouseHelp);
    return 0;
  }
  if (key == altKey('A')) {
    reference(helpKind::altKeys);
    return std::nullopt;
  }
  if (key == altKey('B')) {
    browser_.toggleBoxSet();
    return 0;
  }
  if (key == altKey('C')) {
    shell_.refreshRequested = false;
    callHook(hooks_.colourEditor);
    return 0;
  }
  if (key == altKey('D')) {
    if (hooks_.deleteEntryUnderBar) {
      screen_.beep();
      hooks_.deleteEntryUnderBar();
      shell_.deleteMarked = true;
    }
    return 0;
  }
  if (key == altKey('F')) {
    if (callHook(hooks_.toggleCursorBlink)) browser_.paintBar(settings_.cursorAttr);
    return std::nullopt;
  }
  if (key == altKey('I')) {
    browser_.info.toggleInfoDisplay();
    return std::nullopt;
  }
  if (key == altKey('M')) {
    browser_.toggleAutoMarkAdvance();
    return 0;
  }
  if (key == altKey('P')) {
    shell_.savedBarRow = screen_.CursorPos.row;
    shell_.savedBarCol = screen_.CursorPos.col;
    callHook(hooks_.previewPageCounts);
    return 0;
  }
  if (key == altKey('R')) {
    callHook(hooks_.renameEntryUnderBar);
    return 0;
  }
  if (key == altKey('S')) {
    browser_.toggleSound();
    return 0;
  }
  switch (keyScan(key)) {
    case scan::up: browser_.moveUp(); break;
    case scan::down: browser_.moveDown(); break;
    case scan::left: browser_.moveLeft(); break;
    case scan::right: browser_.moveRight(); break;
    case scan::home:
      browser_.paintBar(settings_.normalAttr);
      screen_.CursorPos = {5, 1};
      break;
    case scan::end:
      browser_.paintBar(settings_.normalAttr);
      screen_.CursorPos = browser_.lastShownCell;
      browser_.paintBar(settings_.cursorAttr);
      break;
    case scan::pgDn:
      browser_.pageDown();
      browser_.drawListFrame();
      return 0;
    default: break;
  }
  return std::nullopt;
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
  const CursorPosition savedPos = screen_.CursorPos;
  browser_.showSortBox();
  screen_.holdMessage(sortMessageMs);
  screen_.CursorPos = savedPos;
}

}  // namespace kf
