#include "codepage/text_encoding.h"

namespace kf {

bool looksLikeUtf8(const uint8_t* bytes, size_t count) {
  bool multiByte = false;
  size_t i = 0;
  while (i < count) {
    const uint8_t b = bytes[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    int length;
    uint32_t lowest;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2, lowest = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3, lowest = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4, lowest = 0x10000;
    } else {
      return false;
    }
    uint32_t value = b & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      if (i + k >= count) return multiByte;  // cut off at the end of the block
      const uint8_t c = bytes[i + k];
      if ((c & 0xC0) != 0x80) return false;
      value = (value << 6) | (c & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    multiByte = true;
    i += static_cast<size_t>(length);
  }
  return multiByte;
}

}  // namespace kf
