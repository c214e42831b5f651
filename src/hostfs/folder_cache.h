#pragma once
// The 8.3 names of the host folders the program has looked into lately,
// keyed by each folder's device and inode, so that a name stays the same
// however the folder is reached. A folder is read again when it may have
// changed since (its modification time moved, it was changed here, or it
// was being changed when it was read).
//
// The cache is bounded: the folders used last (those of the current screen
// and the paths to them) stay, up to a number of folders and of entries in
// all, so that the memory it takes does not grow with every folder visited.
// A folder dropped and read again gets the same names as long as it has not
// changed: they follow from its host names alone.
#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "hostfs/dos.h"
#include "hostfs/folder_names.h"

namespace kf {

using FolderNamesRef = std::shared_ptr<const FolderNames>;

class FolderCache {
 public:
  // At most `folderLimit` folders and `entryLimit` entries in all are kept;
  // the folder being read is kept whatever its size.
  explicit FolderCache(size_t folderLimit = 32, size_t entryLimit = 150000)
      : folderLimit_(folderLimit), entryLimit_(entryLimit) {}

  size_t foldersKept() const { return folders_.size(); }

  // The names of the folder at `hostFolder`. Fails with path not found when
  // it is not a folder; gives null when it cannot be listed (then a typed
  // name is taken as typed).
  DosResult<FolderNamesRef> names(const std::string& hostFolder);

  // The names of the open folder `dirFd` (described by `st`), read afresh
  // unless it is known not to have changed; null with `err` set when the
  // folder cannot be read.
  FolderNamesRef current(int dirFd, const struct stat& st, int& err);

  // The folder at `hostFolder` was changed by the program itself.
  void invalidate(const std::string& hostFolder);

 private:
  using Key = std::pair<dev_t, ino_t>;
  struct Folder {
    FolderNamesRef names;
    struct timespec mtime {};
    bool trusted = false;
    uint64_t lastUse = 0;
  };

  // The cached names when they are known to be those of the folder now.
  Folder* fresh(const struct stat& st);
  FolderNamesRef reread(int dirFd, const struct stat& st, int& err);
  // Drops the folders used longest ago, but never `keep`, while more are
  // kept than the limits allow with the `incoming` entries of `keep`.
  void makeRoom(const Key& keep, size_t incoming);

  size_t folderLimit_;
  size_t entryLimit_;
  std::map<Key, Folder> folders_;
  uint64_t useCount_ = 0;
};

}  // namespace kf
