// The Quit pull-down: Yes ends the program, No or Esc keeps it running, the
// arrow keys walk on to the neighbouring menus.
#include "shell/kestrafon.h"
#include "screen/pull_down.h"

namespace kf {

Outcome Kestrafon::quitMenu() {
  const PullDownLayout layout{
      .number = menuNumber::quit,
      .left = 56,
      .bottom = 11,
      .right = 79,
      .connectorCol = 68,
      .connector = "\xBC          \xBA",
      .limitLeft = 448,
      .limitRight = 632,
      .limitTop = 56,
      .limitBottom = 72,
      .textRow = 5,
      .textCol = 57,
      .items = "  Quit Kestrafon?\r\r       [Y]es\r\r       [N]o",
      .barLeft = 57,
      .itemCount = 2,
      .letters = "YN",
      .firstItemClickOnly = true,
      .useMarkAttr = true,
  };
  PullDown menu(screen, settings, layout);
  menu.open();
  const PullDownEvent e = menu.nextOutcome();
  menu.close();
  // No, Esc and the right button keep the program running.
  return e.action == PullDownAction::choose ? Outcome::quit() : e.leaving();
}

}  // namespace kf
