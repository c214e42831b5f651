#pragma once
// The 8.3 names of every host folder the program has looked into, kept for
// the whole run and keyed by the folder's device and inode, so that a name
// stays the same however the folder is reached. A folder is read again when
// it may have changed since (its modification time moved, it was changed
// here, or it was being changed when it was read).
#include <sys/stat.h>

#include <map>
#include <string>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/folder_names.h"

namespace kf {

class FolderCache {
 public:
  // The names of the folder at `hostFolder`. Fails with path not found when
  // it is not a folder; gives null when it cannot be listed (then a typed
  // name is taken as typed).
  DosResult<const FolderNames*> names(const std::string& hostFolder);

  // Reads the open folder `dirFd` (described by `st`) afresh and returns its
  // names; null with `err` set when the folder cannot be read.
  const FolderNames* reread(int dirFd, const struct stat& st, int& err);

  // The folder at `hostFolder` was changed by the program itself.
  void invalidate(const std::string& hostFolder);

 private:
  struct Folder {
    FolderNames names;
    struct timespec mtime {};
    bool trusted = false;
  };
  using Key = std::pair<dev_t, ino_t>;
  std::map<Key, Folder> folders_;
};

}  // namespace kf
