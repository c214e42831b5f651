#include "hostfs/folder_cache.h"
#include "hostfs/host_location.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace kf {

namespace {

// A folder modified shortly before it was read may change again within the
// same tick of the file system's clock, where its modification time would
// not show it. A file system that keeps times to the second or coarser
// (FAT keeps two seconds) shows it by times without a fraction; the others
// stamp changes from a clock of a few milliseconds.
constexpr int64_t coarseSettleNs = 2'000'000'000;
constexpr int64_t fineSettleNs = 50'000'000;

int64_t nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// Whether a read that began at `readStart` saw every change up to the
// modification time `mtime`, so that any later change moves that time.
bool settledBefore(const struct timespec& mtime, const struct timespec& readStart) {
  const int64_t settle = mtime.tv_nsec == 0 ? coarseSettleNs : fineSettleNs;
  return nanoseconds(readStart) - nanoseconds(mtime) > settle;
}

bool sameTime(const struct timespec& a, const struct timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The entries of the folder with the kind the read tells of each.
bool readFolder(int dirFd, FolderListing& listing, int& err) {
  int copy = dup(dirFd);
  if (copy < 0) {
    err = errno;
    return false;
  }
  DIR* dir = fdopendir(copy);
  if (!dir) {
    err = errno;
    close(copy);
    return false;
  }
  rewinddir(dir);
  for (;;) {
    errno = 0;
    dirent* entry = readdir(dir);
    if (!entry) break;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    listing.add(entry->d_name, entry->d_type);
  }
  err = errno;
  closedir(dir);
  return err == 0;
}

}  // namespace

FolderCache::Folder* FolderCache::fresh(const struct stat& st) {
  auto it = folders_.find(Key{st.st_dev, st.st_ino});
  if (it == folders_.end() || !it->second.trusted || !sameTime(it->second.mtime, st.st_mtim)) return nullptr;
  it->second.lastUse = ++useCount_;
  return &it->second;
}

void FolderCache::makeRoom(const Key& keep, size_t incoming) {
  for (;;) {
    size_t entries = incoming;
    size_t count = 1;
    auto oldest = folders_.end();
    for (auto it = folders_.begin(); it != folders_.end(); ++it) {
      if (it->first == keep) continue;
      entries += it->second.names ? it->second.names->size() : 0;
      ++count;
      if (oldest == folders_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
    }
    if (oldest == folders_.end() || (count <= folderLimit_ && entries <= entryLimit_)) return;
    folders_.erase(oldest);
  }
}

FolderNamesRef FolderCache::reread(int dirFd, const struct stat& st, int& err) {
  struct timespec readStart {};
  clock_gettime(CLOCK_REALTIME, &readStart);
  const Key key{st.st_dev, st.st_ino};
  // Room first, as far as the folder's size in bytes tells how many entries
  // it holds (generously: every file system keeps some 20 bytes or more per
  // entry), so that the folders dropped are gone before the new one is read.
  const auto bytes = static_cast<size_t>(std::max<off_t>(st.st_size, 0));
  makeRoom(key, bytes / 20);
  FolderListing listing;
  listing.reserve(bytes);
  if (!readFolder(dirFd, listing, err)) return nullptr;
  makeRoom(key, listing.size());
  Folder& folder = folders_[key];
  folder.names = std::make_shared<const FolderNames>(std::move(listing), folder.names.get());
  folder.mtime = st.st_mtim;
  folder.trusted = settledBefore(st.st_mtim, readStart);
  folder.lastUse = ++useCount_;
  return folder.names;
}

FolderNamesRef FolderCache::current(int dirFd, const struct stat& st, int& err) {
  if (Folder* folder = fresh(st)) return folder->names;
  return reread(dirFd, st, err);
}

DosResult<FolderNamesRef> FolderCache::names(const std::string& hostFolder) {
  struct stat st {};
  if (hostStat(hostFolder, st) != 0 || !S_ISDIR(st.st_mode)) return {nullptr, dosError::pathNotFound};
  if (Folder* folder = fresh(st)) return {folder->names};
  int fd = hostOpen(hostFolder, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {nullptr};
  int err = 0;
  FolderNamesRef names = reread(fd, st, err);
  close(fd);
  return {names};
}

void FolderCache::invalidate(const std::string& hostFolder) {
  struct stat st {};
  if (hostStat(hostFolder, st) != 0) return;
  auto it = folders_.find(Key{st.st_dev, st.st_ino});
  if (it != folders_.end()) it->second.trusted = false;
}

}  // namespace kf
