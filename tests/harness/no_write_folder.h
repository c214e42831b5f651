#pragma once
// A folder on a file system whose files refuse write(2) (hugetlbfs: its
// files are filled through memory maps only). Creating a file there works;
// the first write fails with an error that is not a full disk. Mounting
// needs root with the right to mount; without it the folder stays plain.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace kf::test {

class NoWriteFolder {
 public:
  explicit NoWriteFolder(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directory(folder);
    mounted_ = geteuid() == 0 && mount("none", folder.c_str(), "hugetlbfs", MS_NOSUID | MS_NODEV, nullptr) == 0;
  }
  ~NoWriteFolder() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  NoWriteFolder(const NoWriteFolder&) = delete;
  NoWriteFolder& operator=(const NoWriteFolder&) = delete;
  // Whether the folder is mounted and really refuses a write.
  bool refusesWrites() const {
    if (!mounted_) return false;
    const std::filesystem::path probe = folder_ / "PROBE";
    const int fd = ::open(probe.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool refused = ::write(fd, "x", 1) < 0 && errno != ENOSPC && errno != EDQUOT && errno != EFBIG;
    ::close(fd);
    std::filesystem::remove(probe);
    return refused;
  }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

}  // namespace kf::test
