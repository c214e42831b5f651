/*
 * Builds key codes from characters by pairing an ASCII byte with the scan code of the physical
 * key. All three builders use the same lookup, which ignores case and shift, so 'a' and 'A' share
 * a scan code and differ only in the low byte.
 */
#include "platform/key_codes.h"

#include <cctype>

namespace kf {

uint8_t scanCodeOf(char c) {
  static constexpr uint8_t letterScan[26] = {
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  // The ctype functions need an unsigned value; a negative char would be undefined behaviour.
  unsigned char u = static_cast<unsigned char>(c);
  if (std::isalpha(u)) return letterScan[std::tolower(u) - 'a'];
  // '1' gives 0x02 and '9' gives 0x0A; '0' follows the 9 on the keyboard and is handled below.
  if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x02 + (c - '1'));
  switch (c) {
    case '0': case ')': return 0x0B;
    case '!': return 0x02; case '@': return 0x03; case '#': return 0x04; case '$': return 0x05;
    case '%': return 0x06; case '^': return 0x07; case '&': return 0x08; case '*': return 0x09;
    case '(': return 0x0A;
    case '-': case '_': return 0x0C;
    case '=': case '+': return 0x0D;
    case '[': case '{': return 0x1A;
    case ']': case '}': return 0x1B;
    case ';': case ':': return 0x27;
    case '\'': case '"': return 0x28;
    case '`': case '~': return 0x29;
    case '\\': case '|': return 0x2B;
    case ',': case '<': return 0x33;
    case '.': case '>': return 0x34;
    case '/': case '?': return 0x35;
    case ' ': return scan::space;
    case '\r': return scan::enter;
    case '\t': return scan::tab;
    case 0x1B: return scan::esc;
    case 0x08: return scan::backspace;
    default: return 0;
  }
}

KeyCode asciiKey(char c) { return makeKey(static_cast<uint8_t>(c), scanCodeOf(c)); }

KeyCode altKey(char letter) { return makeKey(0, scanCodeOf(letter)); }

KeyCode ctrlKey(char letter) {
  unsigned char u = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(letter)));
  // Needs a letter: 'C' gives ASCII 3 and scan code 0x2E, so the key is 0x2E03.
  return makeKey(static_cast<uint8_t>(u - 'a' + 1), scanCodeOf(letter));
}

}  // namespace kf
