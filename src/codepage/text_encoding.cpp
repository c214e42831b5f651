/*
 * Decodes each multi-byte sequence into a value that is judged at its last byte; one broken rule
 * ends the check for good, as no later feed reads on.
 */
#include "codepage/text_encoding.h"

namespace kf {

void Utf8Check::feed(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count && !broken_; ++i) {
    const uint8_t b = bytes[i];
    if (left_ > 0) {
      if ((b & 0xC0) != 0x80) {
        broken_ = true;
        break;
      }
      value_ = (value_ << 6) | (b & 0x3F);
      if (--left_ == 0) {
        // E0 80 80 gives 0, below its lowest 0x800, and ED A0 80 gives the surrogate 0xD800: both
        // break here, after their lead bytes passed.
        if (value_ < lowest_ || value_ > 0x10FFFF || (value_ >= 0xD800 && value_ <= 0xDFFF)) broken_ = true;
        multiByte_ = true;
      }
      continue;
    }
    if (b < 0x80) continue;
    if (b >= 0xC2 && b <= 0xDF) {
      left_ = 1, lowest_ = 0x80, value_ = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      left_ = 2, lowest_ = 0x800, value_ = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      left_ = 3, lowest_ = 0x10000, value_ = b & 0x07;
    } else {
      broken_ = true;
    }
  }
}

bool looksLikeUtf8(const uint8_t* bytes, size_t count) {
  Utf8Check check;
  check.feed(bytes, count);
  return check.soFar();
}

}  // namespace kf
