// Ctrl-S and Ctrl-B of the file list: the mouse scroll speed and the
// meaning of the two buttons, each confirmed in a small box.
#include "screen/screen_state_guard.h"
#include "setup/number_cells.h"
#include "setup/settings_editors.h"

namespace kf {

namespace {
constexpr uint8_t fastestScroll = 100;
constexpr int messageDelays = 15;
}  // namespace

void SettingsEditors::setMouseScrollSpeed() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(10, 20, 15, 60);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  printThreeDigits(screen_, 14, 33, settings_.mouseScrollSpeed);
  screen_.setWindow(10, 25, 15, 60);  // left margin 25
  screen_.printAt(11, 25, "Enter mouse scroll speed (0-100)\r\r\rSet at:");
  screen_.CursorPos = {12, 33};
  screen_.locateOutput();
  screen_.setCursor();
  screen_.inputNumber();
  const uint8_t count = screen_.lineInputCount;
  if (count != 0xFF && count != 0) {
    // A line that is no number has beeped and leaves the speed as it was.
    if (const std::optional<uint16_t> value = screen_.parseDecimal())
      settings_.mouseScrollSpeed = *value >= fastestScroll ? fastestScroll : static_cast<uint8_t>(*value);
  }
  screen_.popWindow();
}

void SettingsEditors::toggleMouseButtons() {
  const ScreenStateGuard saved(screen_);
  const char* message;
  if (settings_.mouseReversed != 0) {
    settings_.mouseReversed = 0;
    message = "MOUSE BUTTONS SET NORMAL";
  } else {
    settings_.mouseReversed = 1;
    message = " MOUSE BUTTONS REVERSE";
  }
  screen_.setWindow(10, 25, 14, 55);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(12, 27, message);
  for (int i = 0; i < messageDelays; ++i) screen_.shortDelay();
  screen_.popWindow();
}

}  // namespace kf
