// The Quit pull-down: Yes ends the program, No or Esc keeps it running, the
// arrow keys walk on to the neighbouring menus.
#include "shell/kestrafon.h"
#include "shell/pull_down.h"

namespace kf {

uint8_t Kestrafon::quitMenu() {
  PullDownSpec spec;
  spec.number = menuNumber::quit;
  spec.left = 56;
  spec.bottom = 11;
  spec.right = 79;
  spec.connectorCol = 68;
  spec.connector = "\xBC          \xBA";
  spec.limitLeft = 448;
  spec.limitRight = 632;
  spec.limitTop = 56;
  spec.limitBottom = 72;
  spec.textRow = 5;
  spec.textCol = 57;
  spec.items = "  Quit Kestrafon?\r\r       [Y]es\r\r       [N]o";
  spec.barLeft = 57;
  spec.itemCount = 2;
  spec.letters = "YN";
  spec.firstItemClickOnly = true;
  spec.useMarkAttr = true;
  PullDown menu(screen, settings, shell, spec);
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
