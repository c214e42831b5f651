#pragma once
// The geometry of the name cells on the file list screen and the glyphs that
// keep the state of each cell.
#include <cstdint>

#include "screen/screen.h"

namespace kf {

namespace listGrid {
constexpr int firstRow = 5, lastRow = 23;
constexpr int firstCol = 1, lastCol = 66, colStep = 13;
constexpr int rows = lastRow - firstRow + 1;  // 19
constexpr int cellsPerPage = 114;
constexpr int nameLength = 12;
constexpr int glyphOffset = 12;  // the glyph follows the 12 name characters
constexpr int cellWidth = 13;

// The start column of the list column that a screen column falls in.
constexpr int bandStart(int screenCol) {
  return screenCol < 14 ? 1 : screenCol < 27 ? 14 : screenCol < 40 ? 27 : screenCol < 53 ? 40 : screenCol < 66 ? 53 : 66;
}
}  // namespace listGrid

namespace markerGlyph {
constexpr uint8_t plainFile = 0xB3;    // │
constexpr uint8_t marked = 0x11;       // ◄
constexpr uint8_t today = 0xFE;        // ■
constexpr uint8_t markedToday = 0x1B;  // ←
constexpr uint8_t directory = 0xBA;    // ║
constexpr uint8_t deleted = 0xB1;      // ▒
constexpr bool isMarked(uint8_t g) { return g == marked || g == markedToday; }
}  // namespace markerGlyph

// The attribute of deleted files: yellow on red.
constexpr uint8_t deletedAttr = 0x4E;

// Reads the 12 characters from CursorPos back from the screen into a 13-byte
// ASCIIZ name: spaces become NULs and a NUL is appended.
void readNameAt(Screen& screen, uint8_t* buffer);

}  // namespace kf
