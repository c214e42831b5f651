// The main loop's two entries: the full redraw of the main screen, and
// taking one command and dispatching it to its pull-down menu.
#include "shell/kestrafon.h"

namespace kf {

namespace {
constexpr int readAttempts = 3;
}

void Kestrafon::readAndShowFirstPage() {
  for (int attempt = 1;; ++attempt) {
    screen.setWindow(0, 0, 24, 79);
    screen.CurrentAttr = settings.normalAttr;
    screen.clearWindow();
    screen.setWindow(0, 0, 2, 79);
    screen.drawFrame();
    screen.setWindow(0, 0, 24, 79);
    browser.readDirectory();
    browser.showFirstPage();
    if (!browser.readFailed || attempt == readAttempts) return;
    // The read failed on the start drive as well: its directory is gone,
    // so go on from its root.
    if (attempt == readAttempts - 1) dos.changeDirectory("\\");
  }
}

void Kestrafon::fullRedraw() {
  shell.rescanRequested = false;
  screen.dialogAttr = settings.markAttr;
  readAndShowFirstPage();
  screen.CursorPos = {5, 1};
  screen.setCursor();
  browser.drawListFrame();
  browser.fetchHeaderPath();
  browser.drawHeader();
  if (browser.entryCount > listGrid::cellsPerPage) browser.showPageDnHint();
  if (!shell.deleteMarked) {
    screen.CursorPos = {5, 1};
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

LoopStep Kestrafon::takeCommand() {
  if (shell.rescanRequested) {
    shell.rescanRequested = false;
    return LoopStep::fullRedraw;
  }
  shell.refreshRequested = false;
  shell.pageRangeRequested = false;
  shell.deleteMarked = false;
  screen.mouseX = shell.savedMouseX;
  screen.mouseY = shell.savedMouseY;
  screen.moveMouse();
  // A print command left to finish its work is reaped once it has ended,
  // here where it costs nothing, rather than at the next print job.
  printer.reapBackground();
  const uint8_t command = commands.getCommand();
  if (shell.pageRangeRequested) {
    callHook(hooks.runPageRangeJob);
    return LoopStep::takeCommand;
  }
  if (shell.refreshRequested) return LoopStep::fullRedraw;
  return dispatch(command);
}

LoopStep Kestrafon::enterOnEntry() {
  browser.info.showInfoLine(screen.CurrentAttr);
  if (!browser.info.infoDisplayOn) browser.info.clearInfoLine();
  const EntryKind kind = browser.entryKindUnderBar();
  return openMenu(kind == EntryKind::file ? menuNumber::view : menuNumber::dir);
}

void Kestrafon::viewMenu() {
  viewer.showViewMenu();
  if (shell.menuChain != menuNumber::showFile) return;
  viewer.viewFile();
  browser.suppressSortBox = true;
  shell.menuChain = menuNumber::view;
}

LoopStep Kestrafon::printJob(bool rangeJob) {
  const bool redraw = print.runPrintJob(rangeJob);
  print.holdJobDestination();
  return redraw ? LoopStep::fullRedraw : LoopStep::takeCommand;
}

LoopStep Kestrafon::dispatch(uint8_t command) {
  switch (command) {
    case 0x1B: return openMenu(menuNumber::quit);
    case 'P': return openMenu(menuNumber::print);
    case 'F': return openMenu(menuNumber::file);
    case 0x0D: return enterOnEntry();
    case 'D':
      browser.readNameAt(browser.currentName());
      return openMenu(menuNumber::dir);
    case 'S': return openMenu(menuNumber::set);
    case 'H': return openMenu(menuNumber::help);
    case 'X': return openMenu(menuNumber::xDrive);
    case 'V': return openMenu(menuNumber::view);
    case 'R': return openMenu(menuNumber::redirect);
    default: return LoopStep::takeCommand;
  }
}

LoopStep Kestrafon::openMenu(int number) {
  while (number != 0) {
    const int opened = number;
    number = 0;
    switch (opened) {
      case menuNumber::xDrive:
        browser.drives.driveChangeRequested = true;
        if (browser.driveMenu()) return LoopStep::fullRedraw;
        break;
      case menuNumber::dir:
        if (dirMenu()) return LoopStep::fullRedraw;
        break;
      case menuNumber::set:
        setMenu();
        if (shell.refreshRequested) return LoopStep::fullRedraw;
        break;
      case menuNumber::help: help.helpMenu(); break;
      case menuNumber::print:
        if (print.showPrintMenu() == 1) return printJob(false);
        break;
      case menuNumber::view: viewMenu(); break;
      case menuNumber::redirect:
        if (redirect.showRedirectMenu() == Redirect::redirectChosen) {
          redirect.redirectEntryUnderBar();
          return shell.rescanRequested ? LoopStep::fullRedraw : LoopStep::takeCommand;
        }
        break;
      case menuNumber::file:
        fileOps.fileCommand();
        if (shell.rescanRequested) return LoopStep::fullRedraw;
        break;
      case menuNumber::quit:
        if (quitMenu() == 'Y') return LoopStep::quit;
        break;
      default:
        return LoopStep::takeCommand;
    }
    // A menu left with Esc keeps its own number; Left and Right name the
    // neighbour to open next.
    if (shell.menuChain != opened) number = shell.menuChain;
  }
  return LoopStep::takeCommand;
}

}  // namespace kf
