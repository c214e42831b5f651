#pragma once
// Replacing a whole file so that a failed write never destroys the old one.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kf {

// Writes the bytes to a temporary file in the same folder, flushes it, and
// renames it over `hostPath` only when every byte was written. On any
// failure the old file stays as it was and the temporary file is removed.
bool writeFileAtomically(const std::string& hostPath, const uint8_t* data, size_t size);

}  // namespace kf
