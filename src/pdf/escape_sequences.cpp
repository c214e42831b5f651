#include "pdf/escape_sequences.h"

namespace kf {

EscapeShape escapeShape(uint8_t command) {
  switch (command) {
    // One parameter byte.
    case '-': case 'x': case 'C': case '!': case '3': case 'A': case 'J': case 'Q': case 'l':
    case 'N': case 'W': case 'w': case 'S': case 'p': case 'k': case 't': case 'R': case 'U':
    case 'a': case 'j': case 'I': case '/': case 'm': case 'r': case 's': case 'i': case 'q':
    case '%': case '+': case ' ': case 0x19: case 'n': case 'y':
      return {EscapeShape::fixed, 1};
    // Two parameter bytes.
    case '$': case '\\': case 'c': case 'e': case 'f': case '?':
      return {EscapeShape::fixed, 2};
    // Three parameter bytes.
    case ':': case 'X':
      return {EscapeShape::fixed, 3};
    // Tab stops and the like, ended by a zero.
    case 'D': case 'B': case 'b':
      return {EscapeShape::untilNul, 0};
    // Graphics: nL nH and that many columns of data.
    case 'K': case 'L': case 'Y': case 'Z':
      return {EscapeShape::counted, 2};
    // Bit image with a density byte first; extended commands ESC ( c nL nH.
    case '*': case '^': case '(':
      return {EscapeShape::counted, 3};
    default:
      return {EscapeShape::plain, 0};
  }
}

uint32_t countedDataLength(uint8_t command, const uint8_t* p) {
  switch (command) {
    case 'K': case 'L': case 'Y': case 'Z':
      return p[0] + 256u * p[1];
    case '*': {
      const uint32_t columns = p[1] + 256u * p[2];
      const uint8_t m = p[0];
      // 8-dot modes take one byte a column, 24-dot modes three, 48-dot six.
      const uint32_t bytesPerColumn = m >= 64 ? 6 : m >= 32 ? 3 : 1;
      return columns * bytesPerColumn;
    }
    case '^': {
      const uint32_t columns = p[1] + 256u * p[2];
      return columns * (p[0] == 0 ? 1 : 2);
    }
    case '(':
      // p[0] is the letter of the extended command.
      return p[1] + 256u * p[2];
    default:
      return 0;
  }
}

}  // namespace kf
