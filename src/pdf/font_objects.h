#pragma once
// A used font as the objects of a PDF file: a composite font whose codes
// are the glyph numbers, the subset of its program embedded, the widths of
// its glyphs, and the map from each glyph to its character, so that the
// text can be searched and copied.
#include <bitset>
#include <cstdint>

#include "pdf/font_program.h"
#include "pdf/pdf_file.h"

namespace kf {

// The codes the page text gives a font's glyphs. Printable ASCII, the bulk
// of most text, takes one byte, its own; every other glyph two bytes,
// 0x8000 and its number. A font of more glyphs than that leaves room for
// gives every glyph its number in two bytes.
class FontCodes {
 public:
  explicit FontCodes(unsigned glyphCount) : oneByte_(glyphCount <= 0x8000) {}
  bool oneByte() const { return oneByte_; }
  // The code of `glyph` drawn for `ch`, written as `size` bytes.
  uint32_t code(char32_t ch, uint32_t glyph, int& size) {
    if (oneByte_ && ch >= 0x20 && ch < 0x7F) {
      singles_.set(ch);
      size = 1;
      return ch;
    }
    size = 2;
    return oneByte_ ? 0x8000 | glyph : glyph;
  }
  const std::bitset<128>& singles() const { return singles_; }

 private:
  bool oneByte_;
  std::bitset<128> singles_;
};

// Writes the font as object `number` (the one the pages name) and the
// objects it refers to.
void writeFontObjects(PdfFile& file, uint32_t number, FontProgram& font, const FontCodes& codes);

}  // namespace kf
