/*
 * Lets file calls work on paths longer than the kernel takes by walking them folder by folder,
 * which leaves an open folder and a short remainder for the matching *at call. An error on the way
 * is kept in the location, and the wrappers copy it to errno before they return -1. The location
 * owns the folder descriptor, so the system call has to run while the location is still alive.
 */
#include "hostfs/host_location.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace kf {

namespace {

// Each piece stays well below PATH_MAX.
constexpr size_t pieceLimit = PATH_MAX / 2;

}  // namespace

HostLocation::HostLocation(const std::string& path) {
  // A short path opens nothing: dir() then gives AT_FDCWD and the kernel resolves the path as
  // usual, absolute or relative.
  if (path.size() < pieceLimit) {
    rest_ = path;
    return;
  }
  size_t at = 0;
  if (path[0] == '/') {
    fd_ = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    at = 1;
  }
  while (path.size() - at >= pieceLimit) {
    // The longest run of whole components that fits in a piece.
    size_t end = path.rfind('/', at + pieceLimit);
    // The search runs backwards and can land on a slash at or before the start of this piece,
    // which means no component ends within the limit.
    if (end == std::string::npos || end <= at) {
      error_ = ENAMETOOLONG;  // one component longer than any file system allows
      return;
    }
    const std::string piece = path.substr(at, end - at);
    // O_PATH asks for no read permission on the folder, so folders that can be searched but not
    // listed still work.
    int next = ::openat(dir(), piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (next < 0) {
      error_ = errno;
      return;
    }
    // The next folder was opened relative to this one, so it can be closed only now.
    if (fd_ >= 0) ::close(fd_);
    fd_ = next;
    at = end + 1;
    while (at < path.size() && path[at] == '/') ++at;
  }
  // A path that ended in slashes leaves nothing over; "." then names the folder just opened.
  rest_ = at < path.size() ? path.substr(at) : std::string(".");
}

HostLocation::~HostLocation() {
  if (fd_ >= 0) ::close(fd_);
}

HostLocation::HostLocation(HostLocation&& other) noexcept
    : fd_(other.fd_), rest_(std::move(other.rest_)), error_(other.error_) {
  // Otherwise both objects would close the same descriptor.
  other.fd_ = -1;
}

int HostLocation::dir() const { return fd_ >= 0 ? fd_ : AT_FDCWD; }

namespace {

template <class Call>
int onLocation(const std::string& path, Call call) {
  HostLocation where(path);
  if (!where.ok()) {
    errno = where.error();
    return -1;
  }
  return call(where);
}

}  // namespace

int hostOpen(const std::string& path, int flags, unsigned mode) {
  return onLocation(path, [&](const HostLocation& w) { return ::openat(w.dir(), w.name(), flags, mode); });
}

int hostStat(const std::string& path, struct stat& st) {
  return onLocation(path, [&](const HostLocation& w) { return ::fstatat(w.dir(), w.name(), &st, 0); });
}

int hostLstat(const std::string& path, struct stat& st) {
  return onLocation(path, [&](const HostLocation& w) {
    return ::fstatat(w.dir(), w.name(), &st, AT_SYMLINK_NOFOLLOW);
  });
}

int hostStatvfs(const std::string& path, struct statvfs& vfs) {
  // There is no *at form of statvfs, so a long path is opened first and asked through its
  // descriptor.
  if (path.size() < pieceLimit) return ::statvfs(path.c_str(), &vfs);
  int fd = hostOpen(path, O_PATH | O_CLOEXEC);
  if (fd < 0) return -1;
  int r = ::fstatvfs(fd, &vfs);
  int err = errno;
  ::close(fd);
  // The close may overwrite the errno of a failed fstatvfs.
  errno = err;
  return r;
}

int hostAccess(const std::string& path, int how) {
  return onLocation(path, [&](const HostLocation& w) { return ::faccessat(w.dir(), w.name(), how, AT_EACCESS); });
}

int hostRename(const std::string& from, const std::string& to) {
  HostLocation a(from);
  HostLocation b(to);
  if (!a.ok() || !b.ok()) {
    // When both paths fail, the error of `from` is the one reported.
    errno = a.ok() ? b.error() : a.error();
    return -1;
  }
  return ::renameat(a.dir(), a.name(), b.dir(), b.name());
}

int hostUnlink(const std::string& path) {
  return onLocation(path, [&](const HostLocation& w) { return ::unlinkat(w.dir(), w.name(), 0); });
}

int hostRmdir(const std::string& path) {
  return onLocation(path, [&](const HostLocation& w) { return ::unlinkat(w.dir(), w.name(), AT_REMOVEDIR); });
}

int hostMkdir(const std::string& path, unsigned mode) {
  return onLocation(path, [&](const HostLocation& w) { return ::mkdirat(w.dir(), w.name(), mode); });
}

int hostChmod(const std::string& path, unsigned mode) {
  return onLocation(path, [&](const HostLocation& w) { return ::fchmodat(w.dir(), w.name(), mode, 0); });
}

unsigned processUmask() {
  // The mask can be read only by setting it, hence the second call that puts it back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace kf
