// The F command of the file list and the pull-down it opens.
#include "fileops/file_operations.h"

#include "screen/pull_down.h"
#include "screen/screen_state_guard.h"

namespace kf {

FileOperations::FileOperations(Screen& screen, Dos& dos, SettingsBlock& settings, Browser& browser)
    : screen_(screen), dos_(dos), settings_(settings), browser_(browser) {}

// The menu is opened, gives one event and is closed before the choice is judged. `leaving` is
// filled in for any event, but a job that changes the folder overrides it in fileCommand. Item 4,
// the Abort line, falls to the default and counts as abort, like leaving without a choice.
FileMenuChoice FileOperations::markedFilesMenu(Outcome& leaving) {
  const PullDownLayout layout{
      .number = menuNumber::file,
      .left = 15,
      .bottom = 15,
      .right = 45,
      .connectorCol = 16,
      .connector = "\xBC      \xC8",
      .limitLeft = 120,
      .limitRight = 360,
      .limitTop = 56,
      .limitBottom = 104,
      .textRow = 7,
      .textCol = 16,
      .items = "  [C]opy   mark files\r\r  [M]ove   mark files\r\r  [D]elete mark files\r\r  [Esc]    Abort",
      .barLeft = 16,
      .itemCount = 4,
      .letters = "CMD ",
  };
  PullDown menu(screen_, settings_, layout);
  menu.open();
  const PullDownEvent e = menu.nextOutcome();
  menu.close();
  leaving = e.leaving();
  if (e.action != PullDownAction::choose) return FileMenuChoice::abort;
  switch (e.item) {
    case 1: return FileMenuChoice::copy;
    case 2: return FileMenuChoice::move;
    case 3: return FileMenuChoice::deleteMarked;
    default: return FileMenuChoice::abort;
  }
}

Outcome FileOperations::fileCommand() {
  // Both flags belong to a single run of the command; one left over from an earlier run would
  // bring up the disk-full notice or a rescan without cause.
  copyDiskFull = false;
  folderChanged_ = false;
  Outcome leaving = Outcome::nothing();
  const FileMenuChoice choice = markedFilesMenu(leaving);
  if (choice == FileMenuChoice::copy || choice == FileMenuChoice::move) {
    moveMode = choice == FileMenuChoice::move ? 1 : 0;
    // When no directory is given, nothing is copied and copyDiskFull is still false, so only the
    // header is drawn again.
    if (readTargetDirectory()) copyMarkedFiles();
    if (copyDiskFull) diskFullNotice();
    browser_.drawHeader();
  } else if (choice == FileMenuChoice::deleteMarked) {
    deleteMarkedFiles();
  }
  return folderChanged_ ? Outcome::rescan() : leaving;
}

void FileOperations::repaintListColours() {
  // First the rows down to 24 get the normal colour with their characters kept, then the cells are
  // walked from the first one and repainted singly. That walk moves CursorPos, which the guard
  // puts back at the end.
  const ScreenStateGuard saved(screen_);
  for (int row = listGrid::firstRow; row <= 24; ++row)
    for (int col = 0; col < 80; ++col) screen_.writeCharAttr(row, col, screen_.readCharAt(row, col), settings_.normalAttr);
  screen_.CursorPos = {listGrid::firstRow, listGrid::firstCol};
  for (int cell = 0; cell < listGrid::cellsPerPage; ++cell) {
    restoreCell();
    browser_.nextCellAcross();
  }
}

}  // namespace kf
