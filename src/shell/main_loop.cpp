// The main loop's two entries: the full redraw of the main screen, and
// taking one command and dispatching it to its pull-down menu.
#include "setup/line_number_toggle.h"
#include "shell/kestrafon.h"

namespace kf {

namespace {
// Must be at least 2 for the fall-back to the root to happen before the last attempt.
constexpr int readAttempts = 3;
}

void Kestrafon::readAndShowFirstPage() {
  for (int attempt = 1;; ++attempt) {
    // Inside the loop, so every attempt starts from a cleared screen. The frame needs a window of
    // rows 0 to 2, and the full window is set again before the list is drawn.
    screen.setWindow(0, 0, 24, 79);
    screen.CurrentAttr = settings.normalAttr;
    screen.clearWindow();
    screen.setWindow(0, 0, 2, 79);
    screen.drawFrame();
    screen.setWindow(0, 0, 24, 79);
    browser.readDirectory();
    browser.showFirstPage();
    // With three attempts, a first failure simply reads again, a second changes to the root, and
    // the third returns even if it failed too.
    if (!browser.readFailed || attempt == readAttempts) return;
    // The read failed on the start drive as well: its directory is gone,
    // so go on from its root.
    if (attempt == readAttempts - 1) dos.changeDirectory("\\");
  }
}

void Kestrafon::fullRedraw() {
  screen.dialogAttr = settings.markAttr;
  readAndShowFirstPage();
  screen.CursorPos = {5, 1};
  screen.setCursor();
  browser.drawListFrame();
  browser.fetchHeaderPath();
  browser.drawHeader();
  if (browser.entryCount > listGrid::cellsPerPage) browser.showPageDnHint();
  screen.CursorPos = {5, 1};
  screen.setListMouseLimits();
  screen.mouseX = 16;
  screen.mouseY = 24;
  screen.moveMouse();
  if (screen.mousePresent && state.lastMenu != menuNumber::dir && state.lastMenu != menuNumber::xDrive) {
    state.savedMouseX = screen.mouseX;
    state.savedMouseY = screen.mouseY;
  }
}

Outcome Kestrafon::takeCommand() {
  screen.mouseX = state.savedMouseX;
  screen.mouseY = state.savedMouseY;
  screen.moveMouse();
  // A print command left to finish its work is reaped once it has ended,
  // here where it costs nothing, rather than at the next print job.
  printer.reapBackground();
  return dispatch(commands.getCommand());
}

Outcome Kestrafon::enterOnEntry() {
  browser.info.showInfoLine(screen.CurrentAttr);
  if (!browser.info.infoDisplayOn) browser.info.clearInfoLine();
  const EntryKind kind = browser.entryKindUnderBar();
  return openMenu(kind == EntryKind::file ? menuNumber::view : menuNumber::dir);
}

Outcome Kestrafon::printJob(bool rangeJob) {
  const bool redraw = print.runPrintJob(rangeJob);
  print.holdJobDestination();
  return redraw ? Outcome::rescan() : Outcome::nothing();
}

Outcome Kestrafon::dispatch(Command command) {
  switch (command) {
    case Command::none: return Outcome::nothing();
    case Command::redraw: return Outcome::redraw();
    case Command::rescan: return Outcome::rescan();
    case Command::viewMenu: return openMenu(menuNumber::view);
    case Command::printMenu: return openMenu(menuNumber::print);
    case Command::fileMenu: return openMenu(menuNumber::file);
    case Command::redirectMenu: return openMenu(menuNumber::redirect);
    case Command::driveMenu: return openMenu(menuNumber::xDrive);
    case Command::dirMenu:
      browser.readNameAt(browser.currentName());
      return openMenu(menuNumber::dir);
    case Command::setMenu: return openMenu(menuNumber::set);
    case Command::helpMenu: return openMenu(menuNumber::help);
    case Command::quitMenu: return openMenu(menuNumber::quit);
    case Command::openEntry: return enterOnEntry();
    case Command::pageRangeJob: return printJob(true);
    case Command::pageCounts:
      print.previewPageCounts(PreviewVariant::fileList);
      return Outcome::nothing();
    case Command::deleteEntry:
      screen.beep();
      return fileOps.deleteEntryUnderBar();
    case Command::renameEntry: return fileOps.renameEntryUnderBar();
    case Command::colourEditor: return editors().colourEditor();
    case Command::lineNumbers:
      toggleLineNumbers(screen, settings, browser);
      return Outcome::nothing();
    case Command::mouseButtons:
      editors().toggleMouseButtons();
      return Outcome::nothing();
    case Command::scrollSpeed:
      editors().setMouseScrollSpeed();
      return Outcome::nothing();
  }
  return Outcome::nothing();
}

Outcome Kestrafon::openMenu(int number) {
  // A menu left with Esc ends the walk; Left and Right name the neighbour
  // to open next.
  Outcome outcome = Outcome::chainTo(number);
  while (outcome.kind() == Outcome::Kind::chain) {
    state.lastMenu = outcome.menu();
    outcome = runMenu(outcome.menu());
  }
  return outcome;
}

Outcome Kestrafon::runMenu(int number) {
  switch (number) {
    case menuNumber::view: return viewer.viewMenu();
    case menuNumber::print: return print.printCommand();
    case menuNumber::file: return fileOps.fileCommand();
    case menuNumber::redirect: return redirect.redirectCommand();
    case menuNumber::xDrive: return browser.driveMenu();
    case menuNumber::dir: return dirMenu();
    case menuNumber::set: return setMenu();
    case menuNumber::help: return help.helpMenu();
    case menuNumber::quit: return quitMenu();
    default: return Outcome::nothing();
  }
}

}  // namespace kf
