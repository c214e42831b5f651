// The main loop's full redraw, the command input, and the dispatch of each
// command to its pull-down menu.
#include "shell/kestrafon.h"

namespace kf {

void Kestrafon::fullRedraw() {
  shell.rescanRequested = false;
  screen.dialogAttr = settings.markAttr;
  screen.setWindow(0, 0, 24, 79);
  screen.CurrentAttr = settings.normalAttr;
  screen.clearWindow();
  screen.setWindow(0, 0, 2, 79);
  screen.drawFrame();
  screen.setWindow(0, 0, 24, 79);
  screen.CursorPos = {5, 1};
  screen.setCursor();
  if (!shell.deleteMarked) {
    screen.setListMouseLimits();
    screen.mouseX = 16;
    screen.mouseY = 24;
    screen.moveMouse();
    if (screen.mousePresent && shell.lastMenu != menuNumber::dir && shell.lastMenu != menuNumber::xDrive) {
      shell.savedMouseX = screen.mouseX;
      shell.savedMouseY = screen.mouseY;
    }
  }
}

uint8_t Kestrafon::getCommand() {
  screen.numLockOff();
  shell.pageRangeRequested = false;
  screen.showMouse();
  for (;;) {
    if (screen.mousePresent) {
      screen.pollMouse();
      shell.savedMouseX = screen.mouseX;
      shell.savedMouseY = screen.mouseY;
    }
    std::optional<KeyCode> k = screen.takeKey();
    if (!k) continue;
    screen.hideMouse();
    switch (print.handleListKey(*k)) {
      case ListKeyResult::stay:
        screen.showMouse();
        continue;
      case ListKeyResult::returnKey: return keyAscii(*k);
      case ListKeyResult::returnZero: return 0;
      case ListKeyResult::notMine: break;
    }
    const uint8_t key = Screen::upperCase(keyAscii(*k));
    if (key == 'Q' || key == 0x1B) return 0x1B;
    return key;
  }
}

LoopStep Kestrafon::printJob(bool rangeJob) {
  return print.runPrintJob(rangeJob) ? LoopStep::fullRedraw : LoopStep::takeCommand;
}

LoopStep Kestrafon::dispatch(uint8_t command) {
  if (shell.pageRangeRequested) return printJob(true);
  switch (command) {
    case 0x1B: return openMenu(menuNumber::quit);
    case 'P': return openMenu(menuNumber::print);
    default: return LoopStep::takeCommand;
  }
}

LoopStep Kestrafon::openMenu(int number) {
  while (number != 0) {
    shell.lastMenu = number;
    const int opened = number;
    number = 0;
    switch (opened) {
      case menuNumber::quit:
        if (quitMenu() == 'Y') return LoopStep::quit;
        if (shell.menuChain != menuNumber::quit) number = shell.menuChain;
        break;
      case menuNumber::print:
        if (print.showPrintMenu() == 1) return printJob(false);
        if (shell.menuChain == menuNumber::view || shell.menuChain == menuNumber::file) number = shell.menuChain;
        break;
      default:
        // Menus that do not exist yet leave the chain here.
        break;
    }
  }
  return LoopStep::takeCommand;
}

}  // namespace kf
