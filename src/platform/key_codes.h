#pragma once
// BIOS key codes: ASCII byte in the low half, scan code in the high half,
// as INT 16h delivers them.
#include <cstdint>

namespace kf {

using KeyCode = uint16_t;

constexpr KeyCode makeKey(uint8_t ascii, uint8_t scan) { return static_cast<KeyCode>(scan << 8 | ascii); }
constexpr uint8_t keyAscii(KeyCode k) { return k & 0xFF; }
constexpr uint8_t keyScan(KeyCode k) { return k >> 8; }

namespace scan {
constexpr uint8_t esc = 0x01, backspace = 0x0E, tab = 0x0F, enter = 0x1C, space = 0x39;
constexpr uint8_t f1 = 0x3B, f10 = 0x44, f11 = 0x85, f12 = 0x86;
constexpr uint8_t home = 0x47, up = 0x48, pgUp = 0x49, left = 0x4B, right = 0x4D, end = 0x4F,
                  down = 0x50, pgDn = 0x51, ins = 0x52, del = 0x53;
}  // namespace scan

namespace keys {
constexpr KeyCode esc = makeKey(0x1B, scan::esc);
constexpr KeyCode enter = makeKey(0x0D, scan::enter);
constexpr KeyCode tab = makeKey(0x09, scan::tab);
constexpr KeyCode backspace = makeKey(0x08, scan::backspace);
constexpr KeyCode space = makeKey(0x20, scan::space);
constexpr KeyCode up = makeKey(0, scan::up);
constexpr KeyCode down = makeKey(0, scan::down);
constexpr KeyCode left = makeKey(0, scan::left);
constexpr KeyCode right = makeKey(0, scan::right);
constexpr KeyCode home = makeKey(0, scan::home);
constexpr KeyCode end = makeKey(0, scan::end);
constexpr KeyCode pgUp = makeKey(0, scan::pgUp);
constexpr KeyCode pgDn = makeKey(0, scan::pgDn);
constexpr KeyCode ins = makeKey(0, scan::ins);
constexpr KeyCode del = makeKey(0, scan::del);
constexpr KeyCode function(int n) {  // F1..F10
  return makeKey(0, static_cast<uint8_t>(scan::f1 + n - 1));
}
}  // namespace keys

// Scan code of a letter or digit key of a PC keyboard (0 when it has none).
uint8_t scanCodeOf(char c);
// The key a PC keyboard gives for a printable ASCII character.
KeyCode asciiKey(char c);
// Alt-letter: ASCII 0 with the letter's scan code.
KeyCode altKey(char letter);
// Ctrl-letter: ASCII 1..26 with the letter's scan code.
KeyCode ctrlKey(char letter);

}  // namespace kf
