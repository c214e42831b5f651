/*
 * Writes a replacement file without a name, or under a temporary one, and renames it over the
 * target. After open, the caller writes through fd(), and commit syncs, names and renames the
 * file. An empty temporary_ means there is no name to unlink, and discard, which clears whatever
 * state is left, also ends every commit that had an open file.
 */
#include "hostfs/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "hostfs/temporary_files.h"

namespace kf {

bool PendingFile::open(int folderFd, const std::string& name) {
  discard();
  // An own duplicate, so the caller may close its folder descriptor before commit.
  folderFd_ = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (folderFd_ < 0) return false;
  name_ = name;
  // An unnamed file vanishes by itself whatever ends the program.
  fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0) return true;
  fd_ = createTemporaryIn(folderFd_, temporary_);
  if (fd_ < 0) {
    const int err = errno;
    ::close(folderFd_);
    folderFd_ = -1;
    temporary_.clear();
    errno = err;
    return false;
  }
  slot_ = TemporaryFiles::hold(folderFd_, temporary_);
  return true;
}

bool PendingFile::commit(unsigned mode) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  auto failed = [this](int err) {
    discard();
    errno = err;
    return false;
  };
  // The data must reach the disk before the rename, or a crash could leave the name on an
  // incomplete file.
  if (::fchmod(fd_, mode & 07777) != 0 || ::fsync(fd_) != 0) return failed(errno);
  if (temporary_.empty()) {
    // Named only for the moment of the rename, under a fresh name: a name
    // planted in the folder is never used.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 64 && temporary_.empty(); ++attempt) {
      const std::string candidate = newTemporaryName();
      // The first form needs /proc; the second does without it but can need a privilege. Only
      // EEXIST leads to another candidate.
      if (::linkat(AT_FDCWD, self.c_str(), folderFd_, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
          ::linkat(fd_, "", folderFd_, candidate.c_str(), AT_EMPTY_PATH) == 0)
        temporary_ = candidate;
      else if (errno != EEXIST)
        return failed(errno);
    }
    if (temporary_.empty()) return failed(EEXIST);
  }
  const int fd = fd_;
  // Cleared first, so that discard does not close the same number again when close fails.
  fd_ = -1;
  if (::close(fd) != 0) return failed(errno);
  if (::renameat(folderFd_, temporary_.c_str(), folderFd_, name_.c_str()) != 0) return failed(errno);
  // The temporary name no longer exists, so discard has nothing to unlink.
  temporary_.clear();
  ::fsync(folderFd_);
  discard();
  return true;
}

void PendingFile::discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty() && folderFd_ >= 0) ::unlinkat(folderFd_, temporary_.c_str(), 0);
  temporary_.clear();
  TemporaryFiles::release(slot_);
  slot_ = -1;
  if (folderFd_ >= 0) ::close(folderFd_);
  folderFd_ = -1;
}

}  // namespace kf
