// The Set pull-down: its one item opens the settings screen.
#include "shell/kestrafon.h"
#include "screen/pull_down.h"
#include "screen/screen_state_guard.h"

namespace kf {

Outcome Kestrafon::setMenu() {
  const PullDownLayout layout{
      .number = menuNumber::set,
      .left = 50,
      .bottom = 10,
      .right = 70,
      .connectorCol = 54,
      .connector = "\xBC      \xC8",
      .limitLeft = 400,
      .limitRight = 560,
      .limitTop = 48,
      .limitBottom = 64,
      .textRow = 6,
      .textCol = 55,
      .items = "[S]ettings \r\r[Esc] Abort",
      .barLeft = 51,
      .itemCount = 2,
      .letters = "S ",
  };
  PullDown menu(screen, settings, layout);
  menu.open();
  Outcome outcome = Outcome::nothing();
  for (;;) {
    const PullDownEvent e = menu.next();
    if (e.action == PullDownAction::key) continue;
    if (e.action != PullDownAction::choose) {
      outcome = e.leaving();
      break;
    }
    {
      const ScreenStateGuard saved(screen);
      outcome = editors().settingsScreen();
    }
    // A settings screen that asks for a redraw closes the menu at once.
    if (outcome.redrawsList()) break;
    menu.moveBar(1);
  }
  menu.close();
  return outcome;
}

}  // namespace kf
