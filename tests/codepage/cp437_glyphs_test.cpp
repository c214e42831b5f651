#include "codepage/cp437_glyphs.h"

#include <gtest/gtest.h>

#include <set>

namespace kf {
namespace {

TEST(Cp437Glyphs, EveryCodeHasItsOwnGlyph) {
  std::set<char32_t> seen;
  // The set drops duplicates, so 255 codes leave 255 entries only when no two share a glyph.
  for (int c = 1; c < 256; ++c) seen.insert(cp437ToUnicode(static_cast<uint8_t>(c)));
  EXPECT_EQ(seen.size(), 255u);  // 0x00 shows as a blank like 0x20
  EXPECT_EQ(cp437ToUnicode(0x00), U' ');
}

TEST(Cp437Glyphs, KnownGlyphs) {
  struct Row {
    uint8_t code;
    char32_t glyph;
  };
  const Row rows[] = {
      {0x01, U'\u263A'}, {0x02, U'\u263B'}, {0x03, U'\u2665'}, {0x07, U'\u2022'}, {0x0F, U'\u263C'},
      {0x10, U'\u25BA'}, {0x13, U'\u203C'}, {0x14, U'\u00B6'}, {0x15, U'\u00A7'}, {0x18, U'\u2191'},
      {0x1B, U'\u2190'}, {0x1C, U'\u221F'}, {0x1F, U'\u25BC'}, {0x20, U' '},     {0x41, U'A'},
      {0x7E, U'~'},      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x9E, U'\u20A7'}, {0xB0, U'\u2591'},
      {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xCD, U'\u2550'},
      {0xDB, U'\u2588'}, {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF9, U'\u2219'}, {0xFA, U'\u00B7'},
      {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  // Without the int cast a uint8_t would be streamed as a character, not as a hex number.
  for (const Row& r : rows) EXPECT_EQ(cp437ToUnicode(r.code), r.glyph) << std::hex << int(r.code);
}

TEST(Cp437Glyphs, UpperHalfGoesBackToItsCode) {
  for (int c = 0x80; c < 256; ++c) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<uint8_t>(c))), c);
  // Only the upper half has a way back: 0x01 and 'A' have glyphs too, yet those give no code.
  EXPECT_FALSE(unicodeToCp437(U'\u263A'));  // glyph of 0x01
  EXPECT_FALSE(unicodeToCp437(U'A'));
  EXPECT_FALSE(unicodeToCp437(U'\u20AC'));  // not in the code page
}

TEST(Cp437Glyphs, AsciiStandInsArePrintableAndKeepAscii) {
  for (int c = 0; c < 256; ++c) {
    char a = cp437ToAscii(static_cast<uint8_t>(c));
    EXPECT_TRUE(a >= 0x20 && a <= 0x7E) << c;
    if (c >= 0x20 && c < 0x7F) {
      EXPECT_EQ(a, c);
    }
  }
  struct Row {
    uint8_t code;
    char standIn;
  };
  const Row rows[] = {{0x00, ' '}, {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'}, {0xCD, '='}, {0xC9, '+'},
                      {0xDA, '+'}, {0xB2, '#'}, {0x82, 'e'}, {0x18, '^'}, {0x19, 'v'}, {0xFF, ' '}};
  for (const Row& r : rows) EXPECT_EQ(cp437ToAscii(r.code), r.standIn) << std::hex << int(r.code);
}

}  // namespace
}  // namespace kf
