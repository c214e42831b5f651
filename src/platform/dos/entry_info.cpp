#include "platform/dos/entry_info.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kf {

namespace {

bool isDotName(const char* name) {
  const char* base = std::strrchr(name, '/');
  base = base ? base + 1 : name;
  return base[0] == '.';
}

// Root may write anything the access check allows, so a file without its
// owner's write bit counts as read-only as well: it is what the user meant.
bool userCanWrite(int dirFd, const char* name, const struct stat& st) {
  if ((st.st_mode & S_IWUSR) == 0) return false;
  return faccessat(dirFd, name, W_OK, AT_EACCESS) == 0;
}

}  // namespace

uint8_t attributesOf(const struct stat& st, bool dotName, bool writable) {
  uint8_t hidden = dotName ? dosAttr::hidden : 0;
  if (S_ISDIR(st.st_mode)) return dosAttr::directory | hidden;
  if (S_ISREG(st.st_mode)) return dosAttr::archive | hidden | (writable ? 0 : dosAttr::readOnly);
  return dosAttr::system | hidden;
}

bool inspectEntry(int dirFd, const char* name, EntryInfo& out, int& err) {
  struct stat st {};
  if (fstatat(dirFd, name, &st, 0) != 0) {
    err = errno;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  }
  bool regular = S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
  out.attr = attributesOf(st, isDotName(name), regular && userCanWrite(dirFd, name, st));
  out.stamp = toDosDateTime(static_cast<int64_t>(st.st_mtim.tv_sec));
  out.size = regular ? static_cast<uint64_t>(st.st_size) : 0;
  err = 0;
  return true;
}

bool inspectPath(const std::string& hostPath, EntryInfo& out, int& err) {
  return inspectEntry(AT_FDCWD, hostPath.c_str(), out, err);
}

}  // namespace kf
