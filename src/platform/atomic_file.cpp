#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/host_location.h"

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
// or empty for a loop or a link that cannot be read.
std::string followLinks(std::string path) {
  for (int hop = 0; hop < maxLinkHops; ++hop) {
    struct stat st {};
    if (hostLstat(path, st) != 0 || !S_ISLNK(st.st_mode)) return path;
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
  // Closes it and tells whether the close reported a failed write.
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

std::string temporaryNameFor(const std::string& fileName) { return "." + fileName + ".saving"; }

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
  const std::string temp = temporaryNameFor(name);

  // What an earlier save left when it was killed between its two steps.
  ::unlinkat(folder.get(), temp.c_str(), 0);

  mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~mask);

  // An unnamed file vanishes by itself if the save is killed; where the file
  // system cannot make one, a named one is used and removed on failure.
  int fd = ::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  bool named = fd < 0;
  if (named) fd = ::openat(folder.get(), temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return ReplaceResult::failed;
  Fd file(fd);
  auto fail = [&] {
    const int cause = errno;  // the failed step's, not the clean-up's
    if (named) ::unlinkat(folder.get(), temp.c_str(), 0);
    errno = cause;
    return ReplaceResult::failed;
  };
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
    (void)::fchown(file.get(), old.st_uid, old.st_gid);  // only root may; others keep their own
  if (::fchmod(file.get(), mode) != 0) return fail();
  if (!writeAll(file.get(), data, size) || ::fsync(file.get()) != 0) return fail();
  if (!named) {
    // Linking an unnamed file by its descriptor: the /proc form needs no
    // privilege, unlike AT_EMPTY_PATH.
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    if (::linkat(AT_FDCWD, self.c_str(), folder.get(), temp.c_str(), AT_SYMLINK_FOLLOW) != 0) return fail();
    named = true;
  }
  if (!file.close()) return fail();
  if (::renameat(folder.get(), temp.c_str(), folder.get(), name.c_str()) != 0) return fail();
  ::fsync(folder.get());
  return ReplaceResult::written;
}

}  // namespace kf
