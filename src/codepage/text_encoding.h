#pragma once
// How a file's text is read when it is printed as PDF pages.
#include <cstddef>
#include <cstdint>

namespace kf {

// Follows the UTF-8 rules through a text given block by block: a sequence
// may be cut between two blocks.
class Utf8Check {
 public:
  void feed(const uint8_t* bytes, size_t count);
  // Nothing so far broke the rules, and a multi-byte sequence was seen.
  bool soFar() const { return !broken_ && multiByte_; }
  // The whole text is UTF-8: as soFar, with no sequence cut off at its end.
  bool whole() const { return soFar() && left_ == 0; }
  bool broken() const { return broken_; }

 private:
  bool broken_ = false, multiByte_ = false;
  int left_ = 0;  // continuation bytes still to come
  uint32_t value_ = 0, lowest_ = 0;
};

// True when the bytes hold at least one multi-byte UTF-8 sequence and no
// byte that breaks the UTF-8 rules (a sequence cut off by the end of the
// bytes is allowed: the rest is in the next block). Plain ASCII is false:
// it reads the same either way, and code page 437 stays the printer's own.
bool looksLikeUtf8(const uint8_t* bytes, size_t count);

}  // namespace kf
