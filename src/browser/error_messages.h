#pragma once
// The messages of the DOS extended error codes that the commands writing
// files (copy, move, redirect) show when a call fails.
#include <cstdint>

namespace kf {

// The message for the code Get Extended Error returned after a failed
// call, or null when the code has none.
const char* extendedErrorMessage(uint16_t extendedError);

}  // namespace kf
