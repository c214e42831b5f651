// Writing characters and markup strings at the output cell.
#include "screen/screen.h"

namespace kf {

// A negative row gives a negative cell here, which putChar discards; only setCursor clamps the
// row. With 80 columns, row 2 and column 5 give cell 165.
void Screen::locateOutput() { outputCell = CursorPos.row * screenCols + CursorPos.col; }

void Screen::setCursor() {
  if (CursorPos.row < 0) CursorPos.row = 0;
  machine_.setCursorPosition(CursorPos.row, CursorPos.col);
}

void Screen::hideCursor() { machine_.setCursorShape(0x20, 0); }

void Screen::showUnderlineCursor() { machine_.setCursorShape(6, 7); }

void Screen::putChar(uint8_t ch) {
  // Writes past the last cell are discarded; the output cell still advances.
  if (outputCell >= 0 && outputCell < screenCells) machine_.writeCellAt(outputCell, ch, CurrentAttr);
  ++outputCell;
}

// Characters land at outputCell while CursorPos follows for the visible cursor, so locateOutput
// has to run before the first character. CursorPos.col does not wrap at the window edge; text that
// is too long runs on into the next screen row.
void Screen::writeMarkup(const uint8_t* text, bool logo) {
  for (const uint8_t* p = text; *p != 0; ++p) {
    uint8_t ch = *p;
    if (ch == 0x0D) {
      CursorPos.col = TextWindow.left;
      ++CursorPos.row;
      locateOutput();
      setCursor();
      continue;
    }
    // 0x01 highlights just the one character after it, even a 0x0D, which is then printed instead
    // of breaking the line. As the last byte of the text it is printed itself, which keeps the
    // loop from stepping over the terminating zero.
    if (ch == 0x01 && p[1] != 0) {
      ch = *++p;
      if (logo && ch == 0xB0) ch = logoFill;
      uint8_t saved = CurrentAttr;
      CurrentAttr = settings_.hiliteAttr;
      putChar(ch);
      CurrentAttr = saved;
    } else {
      if (logo && ch == 0xB0) ch = logoFill;
      // A skipped space leaves the cell below it as it was. Highlighted spaces take the other
      // branch and are written.
      if (ch == ' ' && skipSpaces)
        ++outputCell;
      else
        putChar(ch);
    }
    ++CursorPos.col;
    setCursor();
  }
}

void Screen::printMarkupString(const uint8_t* text) { writeMarkup(text, false); }

void Screen::printLogoMarkup(const uint8_t* text) { writeMarkup(text, true); }

void Screen::fillScreen() {
  for (int cell = 0; cell < screenCells; ++cell) machine_.writeCellAt(cell, 0xB2, CurrentAttr);
}

void Screen::printAt(int row, int col, const char* markup) {
  CursorPos = {static_cast<int8_t>(row), static_cast<uint8_t>(col)};
  locateOutput();
  printMarkupString(markup);
}

void Screen::setWindow(int top, int left, int bottom, int right) {
  TextWindow = {static_cast<uint8_t>(left), static_cast<uint8_t>(top), static_cast<uint8_t>(right),
                static_cast<uint8_t>(bottom)};
}

}  // namespace kf
