#pragma once
// The file handles of the program: host descriptors behind DOS handle
// numbers, closed when the table goes away.
#include <array>
#include <cstdint>

#include "hostfs/dos.h"

namespace kf {

struct OpenFile {
  int fd = -1;
  OpenMode mode = OpenMode::read;
  bool canRead() const { return mode != OpenMode::write; }
  bool canWrite() const { return mode != OpenMode::read; }
};

class HandleTable {
 public:
  HandleTable() = default;
  ~HandleTable();
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  bool full() const;
  // The handle now owning `fd`; the caller checked `full()` first.
  uint16_t add(int fd, OpenMode mode);
  // Null for a handle that is not an open file.
  OpenFile* find(uint16_t handle);
  // Closes the host descriptor; its close error (or 0).
  int remove(uint16_t handle);

 private:
  std::array<OpenFile, Dos::handleTableSize> files_{};
};

}  // namespace kf
