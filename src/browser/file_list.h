#pragma once
// The names of the current directory as Find First/Next returned them:
// directories first, then files, each group sorted by itself.
#include <array>
#include <cstddef>
#include <cstdint>

namespace kf {

struct FileEntry {
  std::array<uint8_t, 12> name;  // NAME.EXT, NUL after a short name, spaces after that
};
static_assert(sizeof(FileEntry) == 12);

enum class GroupKind : uint8_t { directories, files };

struct FileList {
  static constexpr int capacity = 1900;
  std::array<FileEntry, capacity> entries{};
  uint16_t directoryCount = 0;  // the first entries are the directories
  // Set when the folder held more listable entries than the list has room
  // for: the list keeps the first ones and the screen says it was cut.
  bool truncated = false;

  const FileEntry& entry(int oneBased) const { return entries[static_cast<size_t>(oneBased - 1)]; }
};

}  // namespace kf
