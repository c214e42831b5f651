#include "hostfs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "hostfs/host_location.h"
#include "hostfs/pending_file.h"
#include "hostfs/temporary_files.h"

namespace kf {

namespace {

constexpr int maxLinkHops = 40;  // as the kernel allows

std::string parentOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string readLink(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    HostLocation where(path);
    if (!where.ok()) return {};
    ssize_t n = ::readlinkat(where.dir(), where.name(), target.data(), target.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return target;
    }
    target.resize(target.size() * 2);
  }
}

// The file a chain of symbolic links ends at (which need not exist yet),
// or empty for a loop, a link that cannot be read, or a link of another
// user: someone else's link may lead anywhere the user can write.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < maxLinkHops; ++hop) {
    struct stat st {};
    if (hostLstat(path, st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (st.st_uid != ::geteuid()) return {};
    std::string target = readLink(path);
    if (target.empty()) return {};
    path = target[0] == '/' ? target : parentOf(path) + "/" + target;
  }
  return {};
}

// The owner's write bit says whether the owner wants the file changed, for
// root too; beyond it the host decides (groups, ACLs, a read-only mount).
bool userMayWrite(const std::string& path, const struct stat& st) {
  return (st.st_mode & S_IWUSR) != 0 && hostAccess(path, W_OK) == 0;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// The fixed name earlier saves used for their temporary: removed when it is
// this user's own file, never followed or removed for anyone else.
void removeOldSavingName(int folder, const std::string& name) {
  const std::string old = "." + name + ".saving";
  struct stat st {};
  if (::fstatat(folder, old.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
    ::unlinkat(folder, old.c_str(), 0);
}

}  // namespace

ReplaceResult replaceFile(const std::string& hostPath, const uint8_t* data, size_t size) {
  const std::string target = followLinks(hostPath);
  if (target.empty()) return ReplaceResult::refused;

  struct stat old {};
  const bool exists = hostLstat(target, old) == 0;
  if (exists && (!S_ISREG(old.st_mode) || !userMayWrite(target, old))) return ReplaceResult::refused;
  if (!exists && errno != ENOENT) return ReplaceResult::failed;

  HostLocation folderPath(parentOf(target));
  if (!folderPath.ok()) {
    errno = folderPath.error();
    return ReplaceResult::failed;
  }
  Fd folder(::openat(folderPath.dir(), folderPath.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return ReplaceResult::failed;
  const std::string name = baseOf(target);

  // What earlier saves left when they were killed.
  removeOldSavingName(folder.get(), name);
  removeStaleTemporaries(folder.get());

  const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~processUmask());
  PendingFile file;
  if (!file.open(folder.get(), name)) return ReplaceResult::failed;
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
    (void)::fchown(file.fd(), old.st_uid, old.st_gid);  // only root may; others keep their own
  if (!writeAll(file.fd(), data, size) || !file.commit(mode)) return ReplaceResult::failed;
  return ReplaceResult::written;
}

}  // namespace kf
