/*
 * Maps Unicode characters to code page 437 codes for the screen, and converts between code points
 * and UTF-8 bytes. viewGlyph() goes from exact codes down to similar-looking ones and ends in
 * missingGlyph. The functions keep no state, so they can be called in any order.
 */
#include "viewer/view_glyphs.h"

#include "codepage/cp437_glyphs.h"

namespace kf {

namespace {

// Characters without a glyph of their own that read well as one the code
// page has: typographic quotes and dashes.
uint8_t lookAlike(char32_t ch) {
  switch (ch) {
    case 0x2018: case 0x2019: case 0x201A: case 0x2032: return '\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return '"';
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return '-';
    default: return missingGlyph;
  }
}

}  // namespace

uint8_t viewGlyph(char32_t ch) {
  if (ch < 0x80) return static_cast<uint8_t>(ch);
  if (const std::optional<uint8_t> code = unicodeToCp437(ch)) return *code;
  // The glyphs a PC shows for the control codes (smileys, arrows, suits).
  for (uint8_t code = 1; code < 0x20; ++code)
    if (cp437ToUnicode(code) == ch) return code;
  // The house sign has code 0x7F, outside the range the loop above tries.
  if (ch == 0x2302) return 0x7F;
  // Fullwidth forms of ASCII.
  if (ch >= 0xFF01 && ch <= 0xFF5E) return static_cast<uint8_t>(ch - 0xFEE0);
  return lookAlike(ch);
}

Utf8Char decodeUtf8(const uint8_t* bytes, int count) {
  if (count <= 0) return {};
  const uint8_t lead = bytes[0];
  if (lead < 0x80) return {lead, 1};
  int length;
  char32_t lowest;
  // C0 and C1 could only begin overlong forms, and F5 upward would pass U+10FFFF, so neither range
  // counts as a lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, lowest = 0x10000;
  } else {
    return {};
  }
  if (count < length) return {};
  // The mask is 0x1F, 0x0F or 0x07 for length 2, 3 or 4. E2 82 AC gives 2, then 0x82, then 0x20AC.
  char32_t ch = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((bytes[k] & 0xC0) != 0x80) return {};
    ch = ch << 6 | (bytes[k] & 0x3F);
  }
  // E0 80 80 has well-formed bytes but yields 0, below 0x800: overlong forms and surrogates are
  // refused here.
  if (ch < lowest || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return {};
  return {ch, length};
}

int encodeUtf8(char32_t ch, uint8_t* out) {
  if (ch < 0x80) {
    out[0] = static_cast<uint8_t>(ch);
    return 1;
  }
  if (ch < 0x800) {
    // U+00E9 becomes C3 A9: the top bits 3 go in the lead, the low six bits 0x29 in the
    // continuation byte.
    out[0] = static_cast<uint8_t>(0xC0 | ch >> 6);
    out[1] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
    return 2;
  }
  if (ch < 0x10000) {
    out[0] = static_cast<uint8_t>(0xE0 | ch >> 12);
    out[1] = static_cast<uint8_t>(0x80 | ((ch >> 6) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
    return 3;
  }
  out[0] = static_cast<uint8_t>(0xF0 | ch >> 18);
  out[1] = static_cast<uint8_t>(0x80 | ((ch >> 12) & 0x3F));
  out[2] = static_cast<uint8_t>(0x80 | ((ch >> 6) & 0x3F));
  out[3] = static_cast<uint8_t>(0x80 | (ch & 0x3F));
  return 4;
}

}  // namespace kf
