#pragma once
// Replaces the code page 437 line-drawing characters, and every other byte
// from 0x7F up, by the twelve user-defined frame characters, for printers
// that cannot print them.
#include <array>
#include <cstdint>

namespace kf {

// boxChars order: top-left, top-right, bottom-left, bottom-right, cross,
// vertical, horizontal, left tee, right tee, top tee, bottom tee, other.
uint8_t translateBoxChar(uint8_t byte, const uint8_t* boxChars);

// The whole translation as a table (bytes below 0x7F map to themselves).
std::array<uint8_t, 256> boxTranslationTable(const uint8_t* boxChars);

}  // namespace kf
