#pragma once
// Replacing a whole file so that it is never seen half written, never left
// behind as a stray temporary, and never replaced where its owner said no.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kf {

enum class ReplaceResult : uint8_t {
  written,
  refused,  // the file is read-only, not a regular file, or a link loop
  failed,   // writing failed (full disk, no room in the folder): the old file stays
};

// Writes the bytes in place of the file at `hostPath`:
// - a symbolic link of the user's own is followed, and the file it names is
//   replaced; a link another user owns is refused, as is a loop;
// - an existing file that is not a regular file, or that its user may not
//   write (no owner write bit, or the host says no), is refused: nothing is
//   written;
// - the new file keeps the old one's permission bits (and owner, where the
//   host allows); a new file gets 0666 less the umask;
// - the bytes go to an unnamed file in the same folder (a PendingFile),
//   named under a fresh hidden name only for the moment of the rename over
//   the old one; what killed saves left there is removed first.
// When it fails, errno says why.
ReplaceResult replaceFile(const std::string& hostPath, const uint8_t* data, size_t size);

}  // namespace kf
