/*
 * Flips the setting between 0 and 1, then shows the new state in the browser's indicator and in a
 * framed box that closes by itself after fifteen short delays. The record changes first, because
 * the box colour is picked from the new value.
 */
#include "setup/line_number_toggle.h"

#include "browser/browser.h"
#include "screen/screen.h"
#include "screen/screen_state_guard.h"
#include "settings/settings_block.h"

namespace kf {

void toggleLineNumbers(Screen& screen, SettingsBlock& settings, Browser& browser) {
  const ScreenStateGuard saved(screen);
  const char* message;
  if (settings.lineNumbersOn != 0) {
    settings.lineNumbersOn = 0;
    message = "Line numbering off:";
  } else {
    settings.lineNumbersOn = 1;
    message = "Line numbering on:";
  }
  browser.drawLineNumberIndicator();
  screen.CurrentAttr = settings.lineNumbersOn == 1 ? settings.cursorAttr : settings.hiliteAttr;
  screen.beep();
  screen.setWindow(20, 40, 22, 64);
  screen.pushWindow();
  screen.drawFrame();
  screen.printAt(21, 43, message);
  for (int i = 0; i < 15; ++i) screen.shortDelay();
  screen.popWindow();
}

}  // namespace kf
