#pragma once
// The names of the current directory as Find First/Next returned them:
// directories first, then files, each group sorted by itself. Every entry
// of the folder is kept, 12 bytes each.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kf {

struct FileEntry {
  std::array<uint8_t, 12> name;  // NAME.EXT, NUL after a short name, spaces after that
};
static_assert(sizeof(FileEntry) == 12);

enum class GroupKind : uint8_t { directories, files };

struct FileList {
  // Kept between reads, so that reading the same folder again allocates
  // nothing.
  std::vector<FileEntry> entries;
  int directoryCount = 0;  // the first entries are the directories

  const FileEntry& entry(int oneBased) const { return entries[static_cast<size_t>(oneBased - 1)]; }
};

}  // namespace kf
