#pragma once
// What every use of the print rules shares: the bytes the rules treat
// apart, the control-character filter, the blank-line limits, the frame
// translation of a block, and the one fast path: the scan for a run of
// plain bytes, sixteen at a time where SSE2 is there.
#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kf {

namespace printByte {
constexpr uint8_t tab = 9, lineFeed = 10, formFeed = 12, carriageReturn = 13, space = 32;
}

// The control characters the filter drops: below 32 but TAB, LF and CR.
constexpr bool isFilteredControl(uint8_t byte) {
  return byte < printByte::space && byte != printByte::tab && byte != printByte::lineFeed &&
         byte != printByte::carriageReturn;
}

// Print modes 2 and up keep at most this many line ends in a row.
constexpr bool limitsBlankLines(uint8_t mode) { return mode >= 2; }
constexpr uint8_t blankLineLimit(uint8_t mode) { return mode == 2 ? 2 : 1; }

// Bytes that are plain in every print mode: no control byte but TAB. Such a
// byte is one column and kept; only a space leaves a blank-line run as it is.
constexpr bool isPlainByte(uint8_t byte) { return byte >= printByte::space || byte == printByte::tab; }

struct PlainRun {
  size_t length = 0;
  bool endsBlankRun = false;  // a byte of it is not a space
};

// The plain bytes from `from` on: at most `limit` of the `available` there
// (the scan may look at all of `available`, so that it goes sixteen at a
// time up to the limit). With `copy`, they are also written to `to` as they
// are scanned, which must have room for `limit` rounded up to sixteen.
template <bool copy>
inline PlainRun scanPlainRun(const uint8_t* from, size_t available, size_t limit, uint8_t* to) {
  if (limit > available) limit = available;
  size_t n = 0;
  unsigned notSpace = 0;
#if defined(__SSE2__)
  const __m128i controlLimit = _mm_set1_epi8(31), spaces = _mm_set1_epi8(' '), tabs = _mm_set1_epi8(printByte::tab);
  while (n < limit && n + 16 <= available) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + n));
    if constexpr (copy) _mm_storeu_si128(reinterpret_cast<__m128i*>(to + n), v);
    const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, controlLimit), v);
    unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(v, tabs), control)));
    const size_t left = limit - n;
    if (left < 16) stop |= ~((1u << left) - 1u) & 0xFFFFu;
    const unsigned spaceless = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, spaces))) & 0xFFFFu;
    if (stop != 0) {
      const unsigned before = static_cast<unsigned>(__builtin_ctz(stop));
      notSpace |= spaceless & ((1u << before) - 1u);
      return {n + before, notSpace != 0};
    }
    notSpace |= spaceless;
    n += 16;
  }
#endif
  while (n < limit && isPlainByte(from[n])) {
    if constexpr (copy) to[n] = from[n];
    notSpace |= from[n] != printByte::space;
    ++n;
  }
  return {n, notSpace != 0};
}

inline PlainRun scanPlainRun(const uint8_t* from, size_t available, size_t limit) {
  return scanPlainRun<false>(from, available, limit, nullptr);
}

// The frame translation of the user-defined box set over a block, through a
// buffer of its own: bytes() is the block itself when nothing is translated.
class TranslatedBlock {
 public:
  static constexpr size_t capacity = 4096;

  // At most `capacity` bytes of `count` from `bytes`; length() says how many.
  TranslatedBlock(const uint8_t* bytes, size_t count, const std::array<uint8_t, 256>* table) {
    if (!table) {
      bytes_ = bytes;
      length_ = count;
      return;
    }
    length_ = count < capacity ? count : capacity;
    for (size_t i = 0; i < length_; ++i) buffer_[i] = (*table)[bytes[i]];
    bytes_ = buffer_.data();
  }
  const uint8_t* bytes() const { return bytes_; }
  size_t length() const { return length_; }

 private:
  const uint8_t* bytes_;
  size_t length_;
  std::array<uint8_t, capacity> buffer_;
};

}  // namespace kf
