#include "shell/kestrafon.h"

#include "pdf/pdf_job_renderer.h"
#include "setup/line_number_toggle.h"
#include "setup/settings_editors.h"

namespace kf {

Kestrafon::Kestrafon(Console& console, const ProgramSetup& setup)
    : machine(console, setup.mouse),
      settings(SettingsBlock::defaults()),
      screen(machine, {settings.hiliteAttr, settings.mouseReversed, settings.soundOff, settings.mouseScrollSpeed}),
      dos(setup.drives, setup.environment, setup.startDirectory, [this] { machine.fileActivity(); }),
      browser(screen, dos, settings, shell),
      help(screen, settings, shell),
      directoryChange(screen, dos, settings, shell, browser),
      fileOps(screen, dos, settings, shell, browser),
      commands(screen, settings, shell, browser, help, hooks),
      printer(setup.environment, setup.startDirectory),
      print(screen, dos, settings, shell, browser, printer),
      viewer(screen, dos, settings, shell, browser),
      redirect(screen, dos, settings, shell, browser, print.job, print.printMenuResult) {
  printer.setRendererFactory(pdfJobRendererFactory(setup.environment));
  if (setup.fixedDiskSpace) dos.setFixedDiskSpace(*setup.fixedDiskSpace);
  hooks.toggleLineNumbers = [this] { toggleLineNumbers(screen, settings, browser); };
  hooks.previewPageCounts = [this] { print.previewPageCounts(PreviewVariant::fileList); };
  hooks.runPageRangeJob = [this] {
    if (printJob(true) == LoopStep::fullRedraw) shell.rescanRequested = true;
  };
  hooks.deleteEntryUnderBar = [this] { fileOps.deleteEntryUnderBar(); };
  hooks.renameEntryUnderBar = [this] { fileOps.renameEntryUnderBar(); };
  // The settings editors keep no state: each command works on the record.
  auto editors = [this] { return SettingsEditors(screen, settings, shell, browser); };
  hooks.settingsScreen = [editors] { editors().settingsScreen(); };
  hooks.colourEditor = [editors] { editors().colourEditor(); };
  hooks.toggleCursorBlink = [editors] { editors().toggleCursorBlink(); };
  hooks.toggleMouseButtons = [editors] { editors().toggleMouseButtons(); };
  hooks.setMouseScrollSpeed = [editors] { editors().setMouseScrollSpeed(); };
}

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
    step = takeCommand();
    if (step == LoopStep::quit) {
      exitProgram();
      return 0;
    }
  }
}

}  // namespace kf
