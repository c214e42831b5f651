// The Quit pull-down: Yes ends the program, No or Esc keeps it running, the
// arrow keys walk on to the neighbouring menus.
#include "shell/kestrafon.h"

namespace kf {

namespace {
constexpr int yesRow = 7, noRow = 9;
constexpr int limitLeft = 448, limitRight = 632, limitTop = 56, limitBottom = 72;
}  // namespace

uint8_t Kestrafon::quitMenu() {
  const CursorPosition savedPos = screen.CursorPos;
  const uint8_t savedAttr = screen.CurrentAttr;
  shell.menuChain = menuNumber::quit;

  screen.CurrentAttr = settings.markAttr;
  screen.setWindow(4, 56, 11, 79);
  screen.pushWindow();
  screen.setMouseLimits(limitLeft, limitRight, limitTop, limitBottom);
  screen.CurrentAttr = settings.normalAttr;
  screen.drawFrame();
  screen.printAt(4, 68, "\xBC          \xBA");

  screen.CurrentAttr = settings.markAttr;
  screen.TextWindow.left = 57;  // the left margin of the text and of the bar
  screen.printAt(5, 57, "  Quit Kestrafon?\r\r       [Y]es\r\r       [N]o");
  int item = 1;
  auto moveBar = [&](int to) {
    screen.CursorPos.row = static_cast<int8_t>(item == 1 ? yesRow : noRow);
    screen.recolourRow(settings.markAttr);
    item = to;
    screen.CursorPos.row = static_cast<int8_t>(item == 1 ? yesRow : noRow);
    screen.recolourRow(settings.hiliteAttr);
  };
  screen.CursorPos.row = yesRow;
  screen.recolourRow(settings.hiliteAttr);
  screen.waitMouseRelease();

  uint8_t answer = 0;
  bool done = false;
  while (!done) {
    uint8_t key = 0;
    uint8_t scanCode = 0;
    if (screen.mousePresent) {
      screen.pollMouse();
      if (screen.rightDown == 1) {
        screen.waitMouseRelease();
        answer = 'N';
        break;
      }
      if (screen.leftDown) {
        screen.waitMouseRelease();
        if (screen.mouseX == limitLeft) {
          scanCode = scan::left;
        } else if (screen.mouseX == limitRight) {
          scanCode = scan::right;
        } else {
          answer = screen.mouseY == yesRow * 8 ? 'Y' : 0x1B;
          break;
        }
      }
    }
    if (scanCode == 0) {
      std::optional<KeyCode> k = screen.takeKey();
      if (!k) continue;
      key = Screen::upperCase(keyAscii(*k));
      scanCode = key == 0 ? keyScan(*k) : 0;
    }
    switch (key) {
      case 0x1B: answer = 0x1B; done = true; break;
      case 0x0D: answer = item == 1 ? 'Y' : 0x1B; done = true; break;
      case 'Y': case 'N': answer = key; done = true; break;
      case 0:
        if (scanCode == scan::down || scanCode == scan::up) {
          moveBar(item == 1 ? 2 : 1);
        } else if (scanCode == scan::right) {
          shell.menuChain = menuNumber::view;
          done = true;
        } else if (scanCode == scan::left) {
          shell.menuChain = menuNumber::help;
          done = true;
        }
        break;
      default: break;
    }
  }

  shell.quitAnswer = answer;
  screen.popWindow();
  screen.CursorPos = savedPos;
  screen.CurrentAttr = savedAttr;
  screen.setListMouseLimits();
  screen.waitMouseRelease();
  return answer;
}

}  // namespace kf
