#pragma once
// How a character of a UTF-8 text takes its cells on the code page 437
// screen: its glyph where the code page has one, a stand-in where it has
// none, and its width (combining marks take no cell, wide characters two).
#include <cstdint>

#include "codepage/cell_width.h"

namespace kf {

// Shown for a character the code page lacks and for a byte that is not UTF-8.
constexpr uint8_t missingGlyph = 0xFE;

// The code page 437 code that shows `ch`; missingGlyph when there is none.
uint8_t viewGlyph(char32_t ch);

// One UTF-8 sequence: its character and length, or length 0 when the bytes
// (`count` of them available) do not start a whole, valid sequence.
struct Utf8Char {
  char32_t ch = 0;
  int length = 0;
};
Utf8Char decodeUtf8(const uint8_t* bytes, int count);

// The UTF-8 bytes of a character (1 to 4 bytes written to `out`).
int encodeUtf8(char32_t ch, uint8_t* out);

}  // namespace kf
