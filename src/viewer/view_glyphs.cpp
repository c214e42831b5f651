#include "viewer/view_glyphs.h"

#include "codepage/cp437_glyphs.h"

namespace kf {

namespace {

struct Range {
  char32_t first, last;
};

constexpr Range zeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x202A, 0x202E}, {0x2060, 0x2064},
    {0x20D0, 0x20FF}, {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

constexpr Range wide[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x2E80, 0x303E},
    {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F},
    {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};

template <size_t N>
bool inRanges(const Range (&ranges)[N], char32_t ch) {
  for (const Range& r : ranges)
    if (ch >= r.first && ch <= r.last) return true;
  return false;
}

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
  if (ch == 0x2302) return 0x7F;
  // Fullwidth forms of ASCII.
  if (ch >= 0xFF01 && ch <= 0xFF5E) return static_cast<uint8_t>(ch - 0xFEE0);
  return lookAlike(ch);
}

int cellWidth(char32_t ch) {
  if (ch < 0x300) return 1;
  if (inRanges(zeroWidth, ch)) return 0;
  if (inRanges(wide, ch)) return 2;
  return 1;
}

Utf8Char decodeUtf8(const uint8_t* bytes, int count) {
  if (count <= 0) return {};
  const uint8_t lead = bytes[0];
  if (lead < 0x80) return {lead, 1};
  int length;
  char32_t lowest;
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
  char32_t ch = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((bytes[k] & 0xC0) != 0x80) return {};
    ch = ch << 6 | (bytes[k] & 0x3F);
  }
  if (ch < lowest || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return {};
  return {ch, length};
}

int encodeUtf8(char32_t ch, uint8_t* out) {
  if (ch < 0x80) {
    out[0] = static_cast<uint8_t>(ch);
    return 1;
  }
  if (ch < 0x800) {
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
