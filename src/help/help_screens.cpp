// The full-screen help page and the framed reference windows.
#include "help/help.h"
#include "help/help_texts.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr uint8_t deletedSampleAttr = 0x4E;
constexpr int pointerCol = 55;
}  // namespace

// cellToMouse derives the pointer from CursorPos, then the column is overridden: 55 * 8 = 440, at
// eight mouse units to a cell. Callers restore the saved screen state first, or the row would be
// taken from the help text.
void Help::pointerBesideCursor() {
  screen_.cellToMouse();
  screen_.mouseX = pointerCol * 8;
  screen_.moveMouse();
  screen_.showMouse();
}

void Help::helpScreen() {
  ScreenStateGuard saved(screen_);
  screen_.hideMouse();
  screen_.setWindow(0, 0, 24, 79);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.pushWindow();

  screen_.printAt(1, 0, helpPageText().c_str());
  screen_.CurrentAttr = settings_.todayAttr;
  // The samples are printed over the blanks at the left of rows 17 and 18, whose texts start at
  // column 27. Moving a line in helpPageText means moving these rows too.
  screen_.printAt(17, 6, " Today'sF.ile");
  screen_.CurrentAttr = deletedSampleAttr;
  screen_.printAt(18, 6, " Deleted_.fil");
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.printAt(9, 40, "DIRECTORY ");

  // A button still held from the click that opened the page, or a key waiting in the buffer, would
  // otherwise close it at once. The second wait for release keeps the closing click from reaching
  // the menu underneath.
  screen_.waitMouseRelease();
  screen_.flushKeys();
  screen_.waitKeyOrClick();
  screen_.waitMouseRelease();
  screen_.popWindow();
  saved.restore();
  pointerBesideCursor();
}

void Help::referenceScreen() {
  ScreenStateGuard saved(screen_);
  screen_.hideMouse();

  const bool mouse = helpScreenKind == helpKind::mouseHelp;
  // Text starts at column 14, so a right edge at 68 leaves 54 columns. The mouse text has a line
  // of 65 characters, reaching column 78, and needs the edge at 79.
  screen_.setWindow(10, 12, 23, mouse ? 79 : 68);
  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.pushWindow();
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.drawFrame();
  screen_.CurrentAttr = screen_.dialogAttr;
  // Each carriage return in the text goes back to this left edge, which keeps the later lines off
  // the frame. It is set after drawFrame, which needs the full window.
  screen_.TextWindow.left = 14;
  const std::string text = helpScreenKind == helpKind::ctrlKeys   ? ctrlKeysText()
                           : mouse                                 ? mouseKeysText()
                           : helpScreenKind == helpKind::viewKeys ? viewKeysText()
                           : helpScreenKind == helpKind::listKeys ? listKeysText()
                                                                   : altKeysText();
  screen_.printAt(10, 14, text.c_str());

  screen_.waitMouseRelease();
  screen_.waitKeyOrClick();
  screen_.waitMouseRelease();
  screen_.popWindow();
  saved.restore();
  pointerBesideCursor();
  helpScreenKind = helpKind::altKeys;
}

}  // namespace kf
