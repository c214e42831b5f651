// The Dir pull-down: its one item changes the directory.
#include "shell/kestrafon.h"
#include "shell/pull_down.h"

namespace kf {

bool Kestrafon::dirMenu() {
  const CursorPosition barPosition = screen.CursorPos;
  PullDownLayout layout;
  layout.number = menuNumber::dir;
  layout.left = 45;
  layout.bottom = 10;
  layout.right = 70;
  layout.connectorCol = 48;
  layout.connector = "\xBC     \xC8";
  layout.limitLeft = 360;
  layout.limitRight = 560;
  layout.limitTop = 48;
  layout.limitBottom = 64;
  layout.textRow = 6;
  layout.textCol = 48;
  layout.items = "[D] change Dir\r\r[Esc] Abort";
  layout.barLeft = 46;
  layout.itemCount = 2;
  layout.letters = "D ";
  PullDown menu(screen, settings, shell, layout);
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
