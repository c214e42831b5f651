#pragma once
// Code page 437 as a terminal can show it: the Unicode glyph of every one of
// the 256 codes (the control codes and 0x7F have glyphs on a PC screen too),
// a plain ASCII stand-in for terminals without UTF-8, and the way back from
// a typed Unicode character.
#include <cstdint>
#include <optional>

namespace kf {

// The glyph a PC shows for the code; 0x00 shows as a blank (U+0020).
char32_t cp437ToUnicode(uint8_t code);

// A printable ASCII character (0x20..0x7E) that looks like the glyph.
char cp437ToAscii(uint8_t code);

// The code of a typed character in the upper half (0x80..0xFF) of the code
// page. Characters below 0x80 are not looked up: a glyph of a control code
// must not turn into a control key.
std::optional<uint8_t> unicodeToCp437(char32_t ch);

}  // namespace kf
