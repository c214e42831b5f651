/*
 * Keeps open host descriptors in a fixed array indexed by the DOS handle number itself. A slot is
 * free exactly when its descriptor is negative, and the search for one starts at the first file
 * handle, so lower numbers are never given out.
 */
#include "hostfs/handle_table.h"

#include <unistd.h>

#include <cerrno>

namespace kf {

HandleTable::~HandleTable() {
  for (OpenFile& f : files_)
    if (f.fd >= 0) ::close(f.fd);
}

bool HandleTable::full() const {
  for (int h = Dos::firstFileHandle; h < Dos::handleTableSize; ++h)
    if (files_[h].fd < 0) return false;
  return true;
}

uint16_t HandleTable::add(int fd, OpenMode mode) {
  for (int h = Dos::firstFileHandle; h < Dos::handleTableSize; ++h) {
    if (files_[h].fd >= 0) continue;
    files_[h] = OpenFile{fd, mode};
    return static_cast<uint16_t>(h);
  }
  // No slot was free: the descriptor still belongs to the caller.
  return 0;
}

OpenFile* HandleTable::find(uint16_t handle) {
  if (handle < Dos::firstFileHandle || handle >= Dos::handleTableSize || files_[handle].fd < 0) return nullptr;
  return &files_[handle];
}

int HandleTable::remove(uint16_t handle) {
  OpenFile* f = find(handle);
  if (!f) return EBADF;
  int err = ::close(f->fd) == 0 ? 0 : errno;
  *f = OpenFile{};
  // Linux has released the descriptor even when close is interrupted, so EINTR counts as closed.
  return err == EINTR ? 0 : err;
}

}  // namespace kf
