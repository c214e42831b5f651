#pragma once
// The 80x25 text video memory: what is in it is the screen.
#include <array>
#include <cstdint>

namespace kf {

constexpr int screenRows = 25;
constexpr int screenCols = 80;
constexpr int screenCells = screenRows * screenCols;

struct VideoMemory {
  // Character (code page 437) then attribute for every cell, row by row,
  // laid out like the text-mode memory of a PC.
  std::array<uint8_t, screenCells * 2> bytes{};
  int cursorRow = 0;
  int cursorCol = 0;
  bool cursorVisible = true;   // hidden when the start line has bit 5 set
  uint8_t cursorStart = 6;
  uint8_t cursorEnd = 7;
  uint64_t version = 0;        // bumped on every change; lets the console skip unchanged frames

  uint8_t charAt(int cell) const { return bytes[cell * 2]; }
  uint8_t attrAt(int cell) const { return bytes[cell * 2 + 1]; }
};

}  // namespace kf
