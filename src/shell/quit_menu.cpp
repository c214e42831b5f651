// The Quit pull-down: Yes ends the program, No or Esc keeps it running, the
// arrow keys walk on to the neighbouring menus.
#include "shell/kestrafon.h"
#include "shell/pull_down.h"

namespace kf {

uint8_t Kestrafon::quitMenu() {
  PullDownLayout layout;
  layout.number = menuNumber::quit;
  layout.left = 56;
  layout.bottom = 11;
  layout.right = 79;
  layout.connectorCol = 68;
  layout.connector = "\xBC          \xBA";
  layout.limitLeft = 448;
  layout.limitRight = 632;
  layout.limitTop = 56;
  layout.limitBottom = 72;
  layout.textRow = 5;
  layout.textCol = 57;
  layout.items = "  Quit Kestrafon?\r\r       [Y]es\r\r       [N]o";
  layout.barLeft = 57;
  layout.itemCount = 2;
  layout.letters = "YN";
  layout.firstItemClickOnly = true;
  layout.useMarkAttr = true;
  PullDown menu(screen, settings, shell, layout);
  menu.open();
  PullDownEvent e;
  do {
    e = menu.next();
  } while (e.action == PullDownAction::key);
  uint8_t answer = 0;
  if (e.action == PullDownAction::choose) {
    answer = 'Y';
  } else if (e.action == PullDownAction::close) {
    const bool no = e.rightButton || Screen::upperCase(keyAscii(e.key)) == 'N';
    answer = no ? 'N' : 0x1B;
  }
  shell.quitAnswer = answer;
  menu.close();
  return answer;
}

}  // namespace kf
