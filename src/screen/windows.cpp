// Clearing, framing, scrolling and recolouring the output window, and the
// save stack that keeps what lay under a pop-up window.
#include <cstring>

#include "screen/screen.h"

namespace kf {

// A line count of 0 blanks the whole rectangle, as in INT 10h. CursorPos and outputCell keep their
// values.
void Screen::clearWindow() {
  hideMouse();
  machine_.scrollUp(TextWindow.top, TextWindow.left, TextWindow.bottom, TextWindow.right, 0, CurrentAttr);
  showMouse();
}

void Screen::clearScreen() { machine_.scrollUp(0, 0, screenRows - 1, screenCols - 1, 0, 0x07); }

// The window's rightmost column is left out of the scroll, so whatever stands there, such as a
// frame edge, stays in place.
void Screen::scrollWindowUp() {
  hideMouse();
  machine_.scrollUp(TextWindow.top, TextWindow.left, TextWindow.bottom, TextWindow.right - 1, 1, CurrentAttr);
  showMouse();
}

void Screen::scrollWindowDown() {
  hideMouse();
  machine_.scrollDown(TextWindow.top, TextWindow.left, TextWindow.bottom, TextWindow.right - 1, 1, CurrentAttr);
  showMouse();
}

void Screen::scrollRectUp(int top, int left, int bottom, int right, int lines) {
  hideMouse();
  machine_.scrollUp(top, left, bottom, right, lines, CurrentAttr);
  showMouse();
}

void Screen::scrollRectDown(int top, int left, int bottom, int right, int lines) {
  hideMouse();
  machine_.scrollDown(top, left, bottom, right, lines, CurrentAttr);
  showMouse();
}

void Screen::drawFrame() {
  hideMouse();
  const WindowRect w = TextWindow;
  const uint8_t topRight = frameChars[0], bottomLeft = frameChars[1], topLeft = frameChars[2],
                bottomRight = frameChars[3], vertical = frameChars[4], horizontal = frameChars[5];
  for (int r = w.top + 1; r < w.bottom; ++r) {
    machine_.writeCell(r, w.left, vertical, CurrentAttr);
    machine_.writeCell(r, w.right, vertical, CurrentAttr);
  }
  for (int c = w.left + 1; c < w.right; ++c) {
    machine_.writeCell(w.top, c, horizontal, CurrentAttr);
    machine_.writeCell(w.bottom, c, horizontal, CurrentAttr);
  }
  machine_.writeCell(w.top, w.left, topLeft, CurrentAttr);
  machine_.writeCell(w.bottom, w.right, bottomRight, CurrentAttr);
  machine_.writeCell(w.top, w.right, topRight, CurrentAttr);
  machine_.writeCell(w.bottom, w.left, bottomLeft, CurrentAttr);
  // The cursor ends at the bottom-left corner, the same place where pushWindow and popWindow leave
  // it.
  CursorPos = {static_cast<int8_t>(w.bottom), w.left};
  showMouse();
}

// A record is the rectangle (4 bytes), the offset where the record after it
// begins (2 bytes), then the cells row by row, character then attribute.
bool Screen::pushWindow() {
  const WindowRect w = TextWindow;
  // An inverted rectangle counts as zero cells, which agrees with the copy loops below: they do
  // not run for it either.
  const size_t width = w.right >= w.left ? w.right - w.left + 1u : 0u;
  const size_t height = w.bottom >= w.top ? w.bottom - w.top + 1u : 0u;
  const size_t cellBytes = 2 * width * height;
  // The 12 covers the 6-byte header and keeps 6 more bytes free. A full 80 by 25 screen has 4000
  // cell bytes: the first push needs 4012 and fits, and the next record begins at 4006. A second
  // full screen would reach 8018, beyond 7470, and is refused.
  const bool refused = stackTop_ + 12 + cellBytes >= windowStoreSize;
  // Every push, refused or not, takes a level, so that the pop belonging to a
  // refused push knows it has nothing to restore.
  if (static_cast<size_t>(depth_) < pushRefused_.size()) pushRefused_[depth_] = refused ? 1 : 0;
  ++depth_;
  // Levels beyond the 64 tracked ones are refused too, yet still counted in depth_, so pushes and
  // pops stay paired.
  if (refused || static_cast<size_t>(depth_) > pushRefused_.size()) return false;

  // The pointer is hidden before the cells are read, so that it does not end up in the saved copy.
  hideMouse();
  uint8_t* record = &store_[stackTop_];
  const size_t next = stackTop_ + 6 + cellBytes;
  record[0] = w.left;
  record[1] = w.top;
  record[2] = w.right;
  record[3] = w.bottom;
  record[4] = static_cast<uint8_t>(next & 0xFF);
  record[5] = static_cast<uint8_t>(next >> 8);
  uint8_t* cells = record + 6;
  for (int r = w.top; r <= w.bottom; ++r) {
    for (int c = w.left; c <= w.right; ++c) {
      *cells++ = machine_.readChar(r, c);
      *cells++ = machine_.readAttr(r, c);
    }
  }
  recordStarts_[depth_ - 1] = static_cast<uint16_t>(stackTop_);
  stackTop_ = next;
  // The window may be blanked only now that its cells are in the store.
  machine_.scrollUp(w.top, w.left, w.bottom, w.right, 0, CurrentAttr);
  CursorPos = {static_cast<int8_t>(w.bottom), w.left};
  showMouse();
  return true;
}

// Each pop undoes the latest push, so callers pop once per push even when pushWindow returned
// false. For a refused level only depth_ changes; the screen, TextWindow and CursorPos stay as
// they are.
void Screen::popWindow() {
  if (depth_ == 0) return;
  --depth_;
  if (static_cast<size_t>(depth_) >= pushRefused_.size() || pushRefused_[depth_]) return;

  hideMouse();
  const size_t start = recordStarts_[depth_];
  const uint8_t* record = &store_[start];
  const WindowRect w{record[0], record[1], record[2], record[3]};
  // The window comes from the record, because the caller may have changed TextWindow since the
  // push.
  TextWindow = w;
  const uint8_t* cells = record + 6;
  for (int r = w.top; r <= w.bottom; ++r) {
    for (int c = w.left; c <= w.right; ++c) {
      machine_.writeCell(r, c, cells[0], cells[1]);
      cells += 2;
    }
  }
  // Moving the top back to the start of this record frees its bytes for the next push.
  stackTop_ = start;
  CursorPos = {static_cast<int8_t>(w.bottom), w.left};
  showMouse();
}

// Gives two cells from the cursor on the current colour, keeping their characters, and leaves the
// cursor two columns further right. setCursor comes first because it raises a negative row to 0
// before the row is used to address a cell.
void Screen::recolourCells() {
  for (int i = 0; i < 2; ++i) {
    setCursor();
    machine_.writeCell(CursorPos.row, CursorPos.col, machine_.readChar(CursorPos.row, CursorPos.col), CurrentAttr);
    ++CursorPos.col;
  }
  setCursor();
}

// Rows 0 to 3 are never recoloured. The right edge column keeps its colour, and CursorPos.col is
// left on it without moving the visible cursor.
void Screen::recolourRow(uint8_t attr) {
  if (CursorPos.row <= 3) return;
  for (int c = TextWindow.left; c < TextWindow.right; ++c)
    machine_.writeCell(CursorPos.row, c, machine_.readChar(CursorPos.row, c), attr);
  CursorPos.col = TextWindow.right;
}

}  // namespace kf
