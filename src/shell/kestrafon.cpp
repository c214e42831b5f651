#include "shell/kestrafon.h"

namespace kf {

Kestrafon::Kestrafon(Console& console, const ProgramSetup& setup)
    : machine(console, setup.mouse),
      settings(SettingsBlock::defaults()),
      screen(machine, settings),
      dos(machine, setup.drives, setup.environment, setup.startDirectory) {}

int Kestrafon::run() {
  startUp();
  titleScreen();
  screen.setListMouseLimits();
  screen.mouseX = 104;
  screen.mouseY = 40;
  screen.moveMouse();
  screen.showMouse();
  LoopStep step = LoopStep::fullRedraw;
  for (;;) {
    if (step == LoopStep::fullRedraw) fullRedraw();
    // Take command.
    if (shell.rescanRequested) {
      step = LoopStep::fullRedraw;
      continue;
    }
    shell.refreshRequested = false;
    shell.pageRangeRequested = false;
    shell.deleteMarked = false;
    screen.mouseX = shell.savedMouseX;
    screen.mouseY = shell.savedMouseY;
    screen.moveMouse();
    const uint8_t command = getCommand();
    if (shell.refreshRequested) {
      step = LoopStep::fullRedraw;
      continue;
    }
    step = dispatch(command);
    if (step == LoopStep::quit) {
      exitProgram();
      return 0;
    }
  }
}

}  // namespace kf
