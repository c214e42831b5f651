// The highlight bar: painting a cell as the bar or in its own colours, and
// the moves of the arrow keys over the column-major grid.
#include "browser/browser.h"

namespace kf {

using namespace listGrid;

void Browser::paintBar(uint8_t attr) {
  const int row = screen_.CursorPos.row;
  const int col = screen_.CursorPos.col;
  screen_.CurrentAttr = attr;
  // No name cell lies this low; a walk that stepped onto row 24 must leave
  // the status line alone.
  if (row * 80 + col >= 1910) return;
  uint8_t paint = attr;
  if (attr != settings_.cursorAttr) {
    const uint8_t glyph = screen_.readCharAt(row, col + glyphOffset);
    if (markerGlyph::isMarked(glyph))
      paint = settings_.markAttr;
    else if (glyph == markerGlyph::directory)
      paint = settings_.hiliteAttr;
    else if (glyph == markerGlyph::today)
      paint = settings_.todayAttr;
    else if (glyph == markerGlyph::deleted)
      paint = deletedAttr;
  }
  screen_.hideMouse();
  for (int i = 0; i < cellWidth; ++i) screen_.writeCharAttr(row, col + i, screen_.readCharAt(row, col + i), paint);
  screen_.showMouse();
}

void Browser::moveDown() {
  restoreCell();
  const int col = screen_.CursorPos.col;
  const int row = screen_.CursorPos.row + 1;
  if (row < 24) {
    setCursor(row, col);
    readNameAt(currentName());
    if (nameEmpty()) {
      // A column that ends above row 23 stops the bar.
      setCursor(row - 1, col);
      paintBarHere();
    }
  } else if (col >= 60) {
    setCursor(lastRow, col);
    pageEndReached = true;
  } else {
    setCursor(firstRow, col);
    moveRight();
  }
}

void Browser::moveUp() {
  restoreCell();
  const int col = screen_.CursorPos.col;
  const int row = screen_.CursorPos.row - 1;
  if (row >= firstRow) {
    setCursor(row, col);
    paintBarHere();
  } else if (col == firstCol) {
    setCursor(firstRow, col);
    paintBarHere();
  } else {
    setCursor(lastRow, col);
    moveLeft();
  }
}

void Browser::moveLeft() {
  for (;;) {
    restoreCell();
    const CursorPosition start = screen_.CursorPos;
    int row = start.row;
    int col = start.col - colStep;
    if (col < firstCol) {
      col = lastCol;
      --row;
      if (row <= 4) {
        row = start.row;
        col = start.col;
      }
    }
    setCursor(row, col);
    if (col == firstCol) break;
    readNameAt(currentName());
    if (!nameEmpty()) break;
  }
  paintBarHere();
}

void Browser::moveRight() {
  restoreCell();
  nextCellAcross();
  readNameAt(currentName());
  pageEndReached = false;
  if (screen_.CursorPos.row == 24) {
    pageEndReached = true;
    setCursor(lastRow, lastCol);
    paintBarHere();
  } else if (!nameEmpty()) {
    paintBarHere();
  } else {
    setCursor(screen_.CursorPos.row, firstCol);
    moveDown();
    paintBarHere();
  }
}

}  // namespace kf
