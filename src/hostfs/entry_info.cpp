#include "hostfs/entry_info.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "hostfs/host_location.h"

namespace kf {

namespace {

bool isDotName(const char* name) {
  const char* base = std::strrchr(name, '/');
  base = base ? base + 1 : name;
  return base[0] == '.';
}

// A file without its owner's write bit is read-only for everyone, root
// included, whom the host would let write it: that is what its owner meant.
// Otherwise the owner and root may write it unless the mount is read-only;
// for anyone else the host decides (groups, ACLs).
bool userCanWrite(int dirFd, const char* name, const struct stat& st, const WriteRules& rules) {
  if ((st.st_mode & S_IWUSR) == 0 || rules.readOnlyMount) return false;
  if (rules.user == 0 || rules.user == st.st_uid) return true;
  return faccessat(dirFd, name, W_OK, AT_EACCESS) == 0;
}

}  // namespace

uint8_t attributesOf(const struct stat& st, bool dotName, bool writable) {
  uint8_t hidden = dotName ? dosAttr::hidden : 0;
  if (S_ISDIR(st.st_mode)) return dosAttr::directory | hidden;
  if (S_ISREG(st.st_mode)) return dosAttr::archive | hidden | (writable ? 0 : dosAttr::readOnly);
  return dosAttr::system | hidden;
}

WriteRules WriteRules::ofFolder(int dirFd) {
  WriteRules rules;
  rules.user = geteuid();
  struct statvfs vfs {};
  rules.readOnlyMount = fstatvfs(dirFd, &vfs) == 0 && (vfs.f_flag & ST_RDONLY);
  return rules;
}

bool inspectEntry(int dirFd, const char* name, const WriteRules& rules, EntryInfo& out, int& err) {
  struct stat st {};
  if (fstatat(dirFd, name, &st, 0) != 0) {
    err = errno;
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  }
  bool regular = S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
  out.attr = attributesOf(st, isDotName(name), regular && userCanWrite(dirFd, name, st, rules));
  out.stamp = toDosDateTime(static_cast<int64_t>(st.st_mtim.tv_sec));
  out.size = regular ? static_cast<uint64_t>(st.st_size) : 0;
  err = 0;
  return true;
}

bool inspectPath(const std::string& hostPath, EntryInfo& out, int& err) {
  WriteRules rules;
  rules.user = geteuid();
  struct statvfs vfs {};
  rules.readOnlyMount = hostStatvfs(hostPath, vfs) == 0 && (vfs.f_flag & ST_RDONLY);
  HostLocation where(hostPath);
  if (!where.ok()) {
    err = where.error();
    return false;
  }
  return inspectEntry(where.dir(), where.name(), rules, out, err);
}

}  // namespace kf
