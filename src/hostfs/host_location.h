#pragma once
// Host paths of any length. The system calls refuse a path of PATH_MAX bytes
// or more; such a path is reached in pieces, each folder opened below the
// one before, so that the call gets an open folder and a short rest.
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <string>

namespace kf {

class HostLocation {
 public:
  explicit HostLocation(const std::string& path);
  ~HostLocation();
  HostLocation(HostLocation&& other) noexcept;
  HostLocation& operator=(HostLocation&&) = delete;
  HostLocation(const HostLocation&) = delete;
  HostLocation& operator=(const HostLocation&) = delete;

  // 0, or the errno of the folder on the way that could not be opened.
  int error() const { return error_; }
  bool ok() const { return error_ == 0; }
  // The folder the rest is relative to (AT_FDCWD for a short path) and the
  // rest: together they name the path for the *at calls.
  int dir() const;
  const char* name() const { return rest_.c_str(); }

 private:
  int fd_ = -1;
  std::string rest_;
  int error_ = 0;
};

// The plain calls on a host path of any length; each sets errno as the call
// it stands for.
int hostOpen(const std::string& path, int flags, unsigned mode = 0);
int hostStat(const std::string& path, struct stat& st);   // follows links
int hostLstat(const std::string& path, struct stat& st);  // does not
int hostStatvfs(const std::string& path, struct statvfs& vfs);
int hostAccess(const std::string& path, int how);         // effective ids
int hostRename(const std::string& from, const std::string& to);
int hostUnlink(const std::string& path);
int hostRmdir(const std::string& path);
int hostMkdir(const std::string& path, unsigned mode);
int hostChmod(const std::string& path, unsigned mode);  // follows links

// The process umask (read without leaving it changed).
unsigned processUmask();

}  // namespace kf
