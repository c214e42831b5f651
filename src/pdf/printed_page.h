#pragma once
// What a character printer put on one sheet: every character struck, where
// the print head stood, and how it was struck. Positions are in points (1/72
// inch) from the top left corner of the print area, which is 8 inches wide
// and 11 inches high (a shorter form length ends the sheet sooner).
#include <cstdint>
#include <vector>

namespace kf {

namespace strikeStyle {
constexpr uint8_t bold = 1, doubleStrike = 2, underline = 4, overstrike = 8;
// Ink of a character struck over by a different one: drawn, but not part
// of the page's text, which holds each cell's character once.
constexpr uint8_t inkOnly = 16;
}

struct StruckGlyph {
  float x = 0;        // left edge of the character cell
  float baseline = 0; // top of the line plus the line's ascent
  float pitch = 7.2f; // width of the cell: 72 / characters per inch
  uint8_t cells = 1;  // 2 for a wide character
  char32_t ch = U' ';
  uint8_t style = 0;
};

struct PrintedPage {
  float lineHeight = 12;  // the spacing in force when the page began
  uint8_t styles = 0;     // every style that some glyph of the page has
  // Lines that ran past the right edge go on below and take room of their
  // own: the sheet then holds more lines than its form, and its lines are
  // set closer, by this factor, so that they fit it.
  float lineSqueeze = 1;
  // In reading order: line by line, left to right.
  std::vector<StruckGlyph> glyphs;
};

// Takes each sheet as the printer finishes it.
class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void page(const PrintedPage& page) = 0;
};

}  // namespace kf
