/*
 * Builds the program from its subsystems and runs the command loop. One Outcome travels round that
 * loop: what a command returns decides whether the list is redrawn before the next is taken, and
 * quit runs the exit steps.
 */
#include "shell/kestrafon.h"

#include "pdf/pdf_job_renderer.h"
#include "setup/line_number_toggle.h"
#include "setup/settings_editors.h"

namespace kf {

// Members are built in the order the header declares them, so settings must stay ahead of screen,
// which is given values from it, and printer ahead of print.
Kestrafon::Kestrafon(Console& console, const ProgramSetup& setup)
    : machine(console, setup.mouse),
      settings(SettingsBlock::defaults()),
      screen(machine, {settings.hiliteAttr, settings.mouseReversed, settings.soundOff, settings.mouseScrollSpeed}),
      dos(setup.drives, setup.environment, setup.startDirectory, [this] { machine.fileActivity(); }),
      browser(screen, dos, settings, shell),
      help(screen, settings),
      directoryChange(screen, dos, settings, shell, browser),
      fileOps(screen, dos, settings, browser),
      commands(screen, settings, state, browser, help),
      printer(setup.environment, setup.startDirectory),
      print(screen, dos, settings, shell, browser, printer),
      viewer(screen, dos, settings, browser),
      redirect(screen, dos, settings, browser, print.job) {
  printer.setRendererFactory(pdfJobRendererFactory(setup.environment));
  if (setup.fixedDiskSpace) dos.setFixedDiskSpace(*setup.fixedDiskSpace);
}

int Kestrafon::run() {
  startUp();
  titleScreen();
  screen.setListMouseLimits();
  screen.mouseX = 104;
  screen.mouseY = 40;
  screen.moveMouse();
  screen.showMouse();
  // Starting with redraw makes the first pass draw the list before a command is taken.
  Outcome outcome = Outcome::redraw();
  for (;;) {
    if (outcome.redrawsList()) fullRedraw();
    outcome = takeCommand();
    if (outcome.kind() == Outcome::Kind::quit) {
      exitProgram();
      return 0;
    }
  }
}

}  // namespace kf
