/*
 * Recovers a file name from the screen cell at the cursor, so the screen itself stores the names
 * being shown.
 */
#include "browser/list_grid.h"

namespace kf {

void readNameAt(Screen& screen, uint8_t* buffer) {
  const int row = screen.CursorPos.row;
  const int col = screen.CursorPos.col;
  for (int i = 0; i < listGrid::nameLength; ++i) {
    const uint8_t ch = screen.readCharAt(row, col + i);
    buffer[i] = ch == ' ' ? 0 : ch;
  }
  buffer[listGrid::nameLength] = 0;
}

}  // namespace kf
