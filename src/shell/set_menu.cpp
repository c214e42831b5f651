// The Set pull-down: its one item opens the settings screen.
#include "shell/kestrafon.h"
#include "shell/pull_down.h"

namespace kf {

void Kestrafon::setMenu() {
  shell.refreshRequested = false;
  PullDownSpec spec;
  spec.number = menuNumber::set;
  spec.left = 50;
  spec.bottom = 10;
  spec.right = 70;
  spec.connectorCol = 54;
  spec.connector = "\xBC      \xC8";
  spec.limitLeft = 400;
  spec.limitRight = 560;
  spec.limitTop = 48;
  spec.limitBottom = 64;
  spec.textRow = 6;
  spec.textCol = 55;
  spec.items = "[S]ettings \r\r[Esc] Abort";
  spec.barLeft = 51;
  spec.itemCount = 2;
  spec.letters = "S ";
  PullDown menu(screen, settings, shell, spec);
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
