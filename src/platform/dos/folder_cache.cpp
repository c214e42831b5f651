/*
 * Lists host folders and decides when names read earlier can be used again. A lookup by path
 * compares the folder's modification time with the stored one and reads the folder again if they
 * differ or the entry is not trusted. Each reading updates the existing name table instead of
 * replacing it, so aliases survive.
 */
#include "platform/dos/folder_cache.h"
#include "platform/host_location.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace kf {

namespace {

// A folder modified this recently may change again within the same tick of
// the file system's clock, where its modification time would not show it.
constexpr time_t settleSeconds = 2;

bool sameTime(const struct timespec& a, const struct timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool readFolder(int dirFd, std::vector<std::string>& names, int& err) {
  // closedir closes the descriptor it was given, so the stream gets a copy and the caller keeps
  // its own.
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
  // The copy shares its read position with `dirFd`; without the rewind, a second listing could
  // start at the end.
  rewinddir(dir);
  for (;;) {
    // readdir returns null both at the end and on an error; only errno tells them apart.
    errno = 0;
    dirent* entry = readdir(dir);
    if (!entry) break;
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  err = errno;
  closedir(dir);
  return err == 0;
}

}  // namespace

const FolderNames* FolderCache::reread(int dirFd, const struct stat& st, int& err) {
  std::vector<std::string> hostNames;
  if (!readFolder(dirFd, hostNames, err)) return nullptr;
  // Reached only after a complete listing, so a failed read leaves the stored names as they were.
  Folder& folder = folders_[Key{st.st_dev, st.st_ino}];
  folder.names.update(std::move(hostNames));
  folder.mtime = st.st_mtim;
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  // With a modification time of 100 s, a reading at 102 s is not trusted yet, but one at 103 s is.
  folder.trusted = st.st_mtim.tv_sec + settleSeconds < now.tv_sec;
  return &folder.names;
}

DosResult<const FolderNames*> FolderCache::names(const std::string& hostFolder) {
  struct stat st {};
  if (hostStat(hostFolder, st) != 0 || !S_ISDIR(st.st_mode)) return {nullptr, dosError::pathNotFound};
  auto it = folders_.find(Key{st.st_dev, st.st_ino});
  if (it != folders_.end() && it->second.trusted && sameTime(it->second.mtime, st.st_mtim)) return {&it->second.names};
  int fd = hostOpen(hostFolder, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return {nullptr};
  int err = 0;
  const FolderNames* names = reread(fd, st, err);
  close(fd);
  return {names};
}

void FolderCache::invalidate(const std::string& hostFolder) {
  struct stat st {};
  if (hostStat(hostFolder, st) != 0) return;
  auto it = folders_.find(Key{st.st_dev, st.st_ino});
  // Only the trust is withdrawn; the entry stays, so the next reading keeps the aliases already
  // given.
  if (it != folders_.end()) it->second.trusted = false;
}

}  // namespace kf
