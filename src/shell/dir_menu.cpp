// The Dir pull-down: its one item changes the directory.
#include "shell/kestrafon.h"
#include "screen/pull_down.h"

namespace kf {

Outcome Kestrafon::dirMenu() {
  const CursorPosition barPosition = screen.CursorPos;
  const PullDownLayout layout{
      .number = menuNumber::dir,
      .left = 45,
      .bottom = 10,
      .right = 70,
      .connectorCol = 48,
      .connector = "\xBC     \xC8",
      .limitLeft = 360,
      .limitRight = 560,
      .limitTop = 48,
      .limitBottom = 64,
      .textRow = 6,
      .textCol = 48,
      .items = "[D] change Dir\r\r[Esc] Abort",
      .barLeft = 46,
      .itemCount = 2,
      .letters = "D ",
  };
  PullDown menu(screen, settings, layout);
  menu.open();
  const PullDownEvent e = menu.nextOutcome();
  if (e.action == PullDownAction::choose) directoryChange.changeDirectory(barPosition);
  menu.close();
  // The list is read again whether or not the change succeeded.
  return e.action == PullDownAction::choose ? Outcome::rescan() : e.leaving();
}

}  // namespace kf
