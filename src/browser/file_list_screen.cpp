// Drawing the pages of the file list into the name cells, and paging.
#include <algorithm>

#include "browser/browser.h"
#include "screen/screen_state_guard.h"

namespace kf {

using namespace listGrid;

// Steps one cell to the right. From column 66 the next start would be 79, past the limit of 75, so
// the walk wraps to column 1 of the row below.
void Browser::nextCellAcross() {
  int row = screen_.CursorPos.row;
  int col = screen_.CursorPos.col + colStep;
  if (col >= 75) {
    if (row + 1 > 24) return;
    col = firstCol;
    ++row;
  }
  setCursor(row, col);
}

// Walks the page column by column: below row 23 comes row 5 of the next column, 13 further right.
// After the cell at row 23, column 66, the cursor stays where it is and both flags are set.
// pageEndReached is cleared on each call, but pageFull stays set until a page start clears it.
void Browser::nextCell() {
  pageEndReached = false;
  const CursorPosition start = screen_.CursorPos;
  int row = start.row + 1;
  int col = start.col;
  if (row == 24) {
    row = firstRow;
    col += colStep;
    if (col >= 75) {
      screen_.CursorPos = start;
      pageEndReached = true;
      pageFull = true;
      return;
    }
  }
  setCursor(row, col);
}

bool Browser::isToday(uint16_t dosDate) {
  const LocalTime now = screen_.machine().now();
  // Packs the date as DOS does: years since 1980 in the top seven bits, then four bits of month
  // and five of day. 15 March 2024 gives 44 * 512 + 3 * 32 + 15 = 22639. The remainder by 128
  // keeps the year within its seven bits.
  const uint16_t today =
      static_cast<uint16_t>(((now.year - 1980) % 128) * 512 + now.month * 32 + now.day);
  return dosDate == today;
}

// Draws the entry numbered nextToShow at the cursor without moving it. The name goes out in the
// normal colour first, because the name for the DOS calls is then read back from the cell.
void Browser::drawEntry() {
  const int row = screen_.CursorPos.row;
  const int col = screen_.CursorPos.col;
  const FileEntry& entry = fileList.entry(nextToShow);
  for (int i = 0; i < nameLength; ++i) screen_.writeCharAttr(row, col + i, entry.name[i], settings_.normalAttr);
  screen_.writeCharAttr(row, col + glyphOffset, markerGlyph::plainFile, settings_.normalAttr);
  ++nextToShow;
  listHasEntries = true;

  readNameAt(currentName());
  lastShownCell = screen_.CursorPos;
  const std::string name = search.nameString();
  uint8_t attr = settings_.listAttr;
  // A name whose attributes cannot be read is shown as a plain file.
  DosResult<uint8_t> attributes = dos_.getAttributes(name);
  if (attributes.ok() && attributes.value == dosAttr::directory) {
    attr = settings_.hiliteAttr;
    screen_.writeCharAttr(row, col + glyphOffset, markerGlyph::directory, settings_.hiliteAttr);
  } else {
    DosResult<uint16_t> file = dos_.open(name, OpenMode::read);
    if (file.ok()) {
      DosResult<DosDateTime> when = dos_.getFileDateTime(file.value);
      // The handle is closed before the result is looked at, so a failed date query leaves no file
      // open.
      dos_.close(file.value);
      if (when.ok()) {
        search.setDateTime(when.value);
        info.fileDate = splitDosDateTime(when.value);
        if (isToday(when.value.date)) {
          attr = settings_.todayAttr;
          screen_.writeCharAttr(row, col + glyphOffset, markerGlyph::today, settings_.todayAttr);
        }
      }
    }
  }
  // Only now is the colour known, so the 12 name characters are written again with it. The glyph
  // behind them already has its own.
  for (int i = 0; i < nameLength; ++i) screen_.writeCharAttr(row, col + i, screen_.readCharAt(row, col + i), attr);
}

void Browser::drawingLoop() {
  screen_.hideMouse();
  while (nextToShow <= entryCount) {
    drawEntry();
    nextCell();
    if (pageFull) break;
    search.currentName.fill(' ');
  }
  suppressSortBox = false;
  screen_.showMouse();
  // Removes the sort box; the callers redraw the frame over the rest.
  for (int r = 1; r <= 3; ++r)
    for (int c = 29; c <= 51; ++c) screen_.writeCharAttr(r, c, ' ', settings_.normalAttr);
  if (!keepTypedKeys_) screen_.flushKeys();
}

void Browser::showFirstPage() {
  pageFull = false;
  nextToShow = 1;
  pageStart = 1;
  setCursor(firstRow, firstCol);
  lastShownCell = {firstRow, firstCol};
  firstPageShown = true;
  drawingLoop();
}

void Browser::showPage() {
  search.currentName.fill(' ');
  pageStart = nextToShow;
  lastShownCell = {firstRow, firstCol};
  drawingLoop();
}

void Browser::clearPageArea() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(1, 0, 23, 79);
  screen_.CurrentAttr = settings_.listAttr;
  screen_.clearWindow();
  screen_.setWindow(0, 0, 2, 79);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.drawFrame();
}

void Browser::pageDown() {
  if (nextToShow <= cellsPerPage) return;
  screen_.hideMouse();
  clearPageArea();
  drawHeader();

  setCursor(firstRow, firstCol);
  screen_.CurrentAttr = settings_.listAttr;
  pageFull = false;
  firstPageShown = false;
  if (nextToShow > entryCount) {
    nextToShow = 1;
    firstPageShown = true;
  }
  showPage();
  setCursor(firstRow, firstCol);
  // Right after a read the first PgDn counts; the second count since the
  // last change of directory draws the first page over the one just drawn.
  if (scanEndMarker == dosError::noMoreFiles) {
    if (++pageDownCount == 2) {
      pageDownCount = 0;
      showFirstPage();
      setCursor(firstRow, firstCol);
    }
  }
  scanEndMarker = 0;
  showPageDnHint();
  screen_.showMouse();
}

// A page drawn as PgDn draws one, from entry `first`. It counts as a page
// change for the PgDn after a read, as PgDn does.
void Browser::showPageFrom(int first) {
  screen_.hideMouse();
  clearPageArea();
  drawHeader();
  setCursor(firstRow, firstCol);
  screen_.CurrentAttr = settings_.listAttr;
  pageFull = false;
  nextToShow = first;
  firstPageShown = first == 1;
  showPage();
  setCursor(firstRow, firstCol);
  scanEndMarker = 0;
  if (entryCount > cellsPerPage) showPageDnHint();
  screen_.showMouse();
}

void Browser::pageUp() {
  // One page has no other to go back to.
  if (entryCount <= cellsPerPage) return;
  const int lastPage = (entryCount - 1) / cellsPerPage * cellsPerPage + 1;
  showPageFrom(pageStart > 1 ? std::max(1, pageStart - cellsPerPage) : lastPage);
}

bool Browser::showEntry(int oneBased) {
  if (oneBased < 1 || oneBased > entryCount) return false;
  const bool onScreen = oneBased >= pageStart && oneBased < nextToShow;
  if (onScreen) {
    restoreCell();
  } else {
    // The letters of the find typed meanwhile are part of the name.
    keepTypedKeys_ = true;
    showPageFrom((oneBased - 1) / cellsPerPage * cellsPerPage + 1);
    keepTypedKeys_ = false;
  }
  const int k = (oneBased - pageStart);
  setCursor(firstRow + k % rows, firstCol + k / rows * colStep);
  paintBarHere();
  return !onScreen;
}

}  // namespace kf
