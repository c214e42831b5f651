// The Set pull-down: its one item opens the settings screen.
#include "shell/kestrafon.h"
#include "shell/pull_down.h"

namespace kf {

void Kestrafon::setMenu() {
  shell.refreshRequested = false;
  PullDownLayout layout;
  layout.number = menuNumber::set;
  layout.left = 50;
  layout.bottom = 10;
  layout.right = 70;
  layout.connectorCol = 54;
  layout.connector = "\xBC      \xC8";
  layout.limitLeft = 400;
  layout.limitRight = 560;
  layout.limitTop = 48;
  layout.limitBottom = 64;
  layout.textRow = 6;
  layout.textCol = 55;
  layout.items = "[S]ettings \r\r[Esc] Abort";
  layout.barLeft = 51;
  layout.itemCount = 2;
  layout.letters = "S ";
  PullDown menu(screen, settings, shell, layout);
  menu.open();
  for (;;) {
    const PullDownEvent e = menu.next();
    if (e.action == PullDownAction::key) continue;
    if (e.action != PullDownAction::choose) break;
    const WindowRect savedWindow = screen.TextWindow;
    callHook(hooks.settingsScreen);
    screen.TextWindow = savedWindow;
    // A settings screen that asks for a redraw closes the menu at once.
    if (shell.refreshRequested) break;
    menu.moveBar(1);
  }
  menu.close();
}

}  // namespace kf
