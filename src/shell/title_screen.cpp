// The title screen: the logo drawn three times for a shadow, the prompt, and
// the wait for a key or a click.
#include <cstdio>
#include <string>

#include "shell/kestrafon.h"
#include "shell/title_logo.h"

namespace kf {

void Kestrafon::titleScreen() {
  screen.skipSpaces = true;
  screen.setWindow(0, 0, 24, 79);
  screen.CurrentAttr = settings.normalAttr;
  screen.clearWindow();
  if (!screen.monochromeScreen) screen.fillScreen();
  screen.setWindow(21, 0, 24, 53);
  screen.clearWindow();

  const std::string logo = titleLogoMarkup();
  struct Pass {
    int row, col;
    bool logoMarkup;
    uint8_t attr;
  };
  const Pass passes[] = {{2, 0, false, settings.normalAttr},
                         {3, 1, true, settings.markAttr},
                         {3, 2, true, settings.hiliteAttr}};
  for (const Pass& pass : passes) {
    // The shadow pass in normal colours is for colour screens only.
    if (!pass.logoMarkup && screen.monochromeScreen) continue;
    if (&pass == &passes[2]) screen.logoFill = 0xB2;
    screen.setWindow(0, pass.col, 24, 79);
    screen.CurrentAttr = pass.attr;
    screen.CursorPos = {static_cast<int8_t>(pass.row), static_cast<uint8_t>(pass.col)};
    screen.locateOutput();
    if (pass.logoMarkup)
      screen.printLogoMarkup(logo.c_str());
    else
      screen.printMarkupString(logo.c_str());
  }
  screen.skipSpaces = false;
  screen.setWindow(0, 0, 24, 79);
  screen.flushKeys();

  screen.CurrentAttr = settings.cursorAttr;
  screen.printAt(23, 55, " Press a key ");
  char adapter[8];
  std::snprintf(adapter, sizeof adapter, "%05u", static_cast<unsigned>(screen.adapterClass));
  screen.CurrentAttr = settings.normalAttr;
  screen.printAt(24, 74, adapter);
  if (settingsFileIgnored_) {
    // Said where it is seen before anything is changed, and once: the file
    // stays as it is, and the settings are kept in the user's own folder.
    const std::string notice = std::string(screen.monochromeScreen ? "vorn56.mon" : "vorn56.dat") +
                               " here is not yours: not used";
    screen.CurrentAttr = settings.hiliteAttr;
    screen.printAt(22, 1, notice.c_str());
  }

  for (;;) {
    if (screen.takeKey()) break;
    if (screen.mousePresent) {
      screen.mousePressedSince();
      if (screen.anyDown) break;
    }
    screen.waitForInput();
  }
  screen.CurrentAttr = 0x30;
}

}  // namespace kf
