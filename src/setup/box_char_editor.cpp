// The user-defined frame characters: each of the twelve positions shows the
// IBM character it stands for and takes one typed character in its place.
#include "screen/screen_state_guard.h"
#include "setup/settings_editors.h"

namespace kf {

namespace {
constexpr int ibmRow = 13, choiceRow = 15, charCol = 30;
constexpr int boxCharCount = 12, otherIndex = 11;
// The IBM character each position of boxChars replaces.
constexpr uint8_t ibmChars[otherIndex] = {0xDA, 0xBF, 0xC0, 0xD9, 0xC5, 0xB3, 0xC4, 0xC3, 0xB4, 0xC2, 0xC1};
}  // namespace

void SettingsEditors::boxCharEditor() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(12, 5, 17, 50);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.setWindow(12, 7, 17, 50);  // left margin 7
  screen_.printAt(ibmRow, 7, "Change IBM Character\r\r                 to:");
  screen_.showUnderlineCursor();
  for (int index = 0; index < boxCharCount; ++index) {
    if (index < otherIndex) {
      screen_.writeCharAttr(ibmRow, charCol, ibmChars[index], settings_.normalAttr);
    } else {
      screen_.setWindow(12, charCol, 17, 50);  // left margin 30
      screen_.printAt(ibmRow, charCol, "Other characters\r       above 127");
    }
    if (!editBoxChar(index)) break;
  }
  screen_.popWindow();
  screen_.hideCursor();
}

bool SettingsEditors::editBoxChar(int index) {
  screen_.writeCharAttr(choiceRow, charCol, settings_.boxChars[index], settings_.normalAttr);
  screen_.CursorPos = {choiceRow, charCol};
  screen_.locateOutput();
  screen_.setCursor();
  LineBufferOf<1> line;
  line.bytes[0] = 1;
  screen_.lineInput(line.data());
  if (screen_.lineInputCount == 0xFF) return false;
  if (screen_.lineInputCount == 1) settings_.boxChars[index] = line.text()[0];
  return true;
}

}  // namespace kf
