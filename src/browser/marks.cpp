// Marks live as the glyph of a name cell: marking, the mark-all toggle, and
// the walk over the marked files of the page.
#include "browser/browser.h"
#include "screen/screen_state_guard.h"

namespace kf {

using namespace listGrid;

EntryKind Browser::entryKindUnderBar() {
  readNameAt(currentName());
  DosResult<uint8_t> attributes = dos_.getAttributes(search.nameString());
  if (!attributes.ok()) return EntryKind::missing;
  return attributes.value == dosAttr::directory ? EntryKind::directory : EntryKind::file;
}

void Browser::toggleMark() {
  if (entryCount == 0) return;
  if (entryKindUnderBar() != EntryKind::file) return;
  // Empty files cannot be marked.
  DosResult<uint16_t> file = dos_.open(search.nameString(), OpenMode::read);
  if (!file.ok()) return;
  DosResult<uint64_t> length = dos_.seek(file.value, 0, SeekFrom::end);
  dos_.close(file.value);
  if (!length.ok() || length.value == 0) return;

  const int row = screen_.CursorPos.row;
  const int col = screen_.CursorPos.col;
  if (screen_.readCharAt(row, col) <= 0x20) return;
  const uint8_t glyph = screen_.readCharAt(row, col + glyphOffset);
  uint8_t next;
  switch (glyph) {
    case markerGlyph::marked: next = markerGlyph::plainFile; break;
    case markerGlyph::markedToday: next = markerGlyph::today; break;
    case markerGlyph::directory:
    case markerGlyph::deleted: return;
    case markerGlyph::today: next = markerGlyph::markedToday; break;
    default: next = markerGlyph::marked; break;
  }
  // The character only: the cell keeps its colours until the bar leaves it.
  screen_.hideMouse();
  screen_.writeCharOnly(row, col + glyphOffset, next);
  screen_.showMouse();
}

void Browser::markAllToggle() {
  ScreenStateGuard saved(screen_);
  setCursor(firstRow, firstCol);
  toggleMark();
  for (int i = 0; i < cellsPerPage; ++i) {
    if (screen_.CursorPos == lastShownCell) break;
    moveDown();
    toggleMark();
  }
  restoreCell();
  saved.restore();
  paintBarHere();
}

bool Browser::findNextMarked() {
  // A page has 114 cells; the walk never needs more steps than that.
  for (int step = 0; step <= cellsPerPage; ++step) {
    const uint8_t glyph = screen_.readCharAt(screen_.CursorPos.row, screen_.CursorPos.col + glyphOffset);
    if (markerGlyph::isMarked(glyph)) {
      readNameAt(currentName());
      markedFound = true;
      return true;
    }
    restoreCell();
    pageEndReached = false;
    if (screen_.CursorPos == lastShownCell) {
      listDone = true;
      return false;
    }
    moveDown();
    if (nameEmpty()) {
      listDone = true;
      return false;
    }
  }
  listDone = true;
  return false;
}

void Browser::markDeleted() {
  screen_.hideMouse();
  screen_.writeCharOnly(screen_.CursorPos.row, screen_.CursorPos.col + glyphOffset, markerGlyph::deleted);
  screen_.showMouse();
}

int Browser::walkMarkedFiles(const std::function<bool()>& process) {
  int handled = 0;
  setCursor(firstRow, firstCol);
  while (findNextMarked()) {
    ++handled;
    const bool goOn = process();
    toggleMark();  // unmarks it; a file that no longer exists stays as it is
    restoreCell();
    nextCell();
    if (pageEndReached || !goOn) break;
  }
  return handled;
}

int Browser::walkMarkedFileSteps(const std::function<WalkStep()>& process) {
  int handled = 0;
  setCursor(firstRow, firstCol);
  while (findNextMarked()) {
    ++handled;
    const WalkStep step = process();
    if (step == WalkStep::stop) break;
    if (step == WalkStep::done) toggleMark();  // a file that no longer exists stays as it is
    restoreCell();
    nextCell();
    if (pageEndReached) break;
  }
  return handled;
}

}  // namespace kf
