#include "printcore/box_translation.h"

namespace kf {

namespace {
// Which boxChars entry (0-based) replaces a byte 0xB3..0xDA; 11 = "other".
constexpr uint8_t entryOf(uint8_t b) {
  switch (b) {
    case 0xDA: case 0xD5: case 0xC9: case 0xD6: return 0;   // top-left corners
    case 0xBF: case 0xB8: case 0xBB: case 0xB7: return 1;   // top-right corners
    case 0xC0: case 0xD4: case 0xC8: case 0xD3: return 2;   // bottom-left corners
    case 0xD9: case 0xBE: case 0xBC: case 0xBD: return 3;   // bottom-right corners
    case 0xC5: case 0xD8: case 0xCE: case 0xD7: return 4;   // crosses
    case 0xB3: case 0xBA: return 5;                         // vertical lines
    case 0xC4: case 0xCD: return 6;                         // horizontal lines
    case 0xC3: case 0xC6: case 0xCC: case 0xC7: return 7;   // left tees
    case 0xB4: case 0xB5: case 0xB9: case 0xB6: return 8;   // right tees
    case 0xC2: case 0xD1: case 0xCB: case 0xD2: return 9;   // top tees
    case 0xC1: case 0xCF: case 0xCA: case 0xD0: return 10;  // bottom tees
    default: return 11;
  }
}
}  // namespace

uint8_t translateBoxChar(uint8_t byte, const uint8_t* boxChars) {
  if (byte < 0x7F) return byte;
  return boxChars[entryOf(byte)];
}

std::array<uint8_t, 256> boxTranslationTable(const uint8_t* boxChars) {
  std::array<uint8_t, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = translateBoxChar(static_cast<uint8_t>(b), boxChars);
  return table;
}

}  // namespace kf
