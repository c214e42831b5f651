#pragma once
// How a file's text is read when it is printed as PDF pages.
#include <cstddef>
#include <cstdint>

namespace kf {

// True when the bytes hold at least one multi-byte UTF-8 sequence and no
// byte that breaks the UTF-8 rules (a sequence cut off by the end of the
// bytes is allowed: the rest is in the next block). Plain ASCII is false:
// it reads the same either way, and code page 437 stays the printer's own.
bool looksLikeUtf8(const uint8_t* bytes, size_t count);

}  // namespace kf
