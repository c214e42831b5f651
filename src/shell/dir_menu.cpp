// The Dir pull-down: its one item changes the directory.
#include "shell/kestrafon.h"
#include "shell/pull_down.h"

namespace kf {

bool Kestrafon::dirMenu() {
  const CursorPosition barPosition = screen.CursorPos;
  PullDownSpec spec;
  spec.number = menuNumber::dir;
  spec.left = 45;
  spec.bottom = 10;
  spec.right = 70;
  spec.connectorCol = 48;
  spec.connector = "\xBC     \xC8";
  spec.limitLeft = 360;
  spec.limitRight = 560;
  spec.limitTop = 48;
  spec.limitBottom = 64;
  spec.textRow = 6;
  spec.textCol = 48;
  spec.items = "[D] change Dir\r\r[Esc] Abort";
  spec.barLeft = 46;
  spec.itemCount = 2;
  spec.letters = "D ";
  PullDown menu(screen, settings, shell, spec);
  menu.open();
  PullDownEvent e;
  do {
    e = menu.next();
  } while (e.action == PullDownAction::key);
  if (e.action == PullDownAction::choose) directoryChange.changeDirectory(barPosition);
  menu.close();
  return e.action == PullDownAction::choose;
}

}  // namespace kf
