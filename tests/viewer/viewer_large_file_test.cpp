// A file larger than 4 GB: the viewer's offsets are 64-bit, so it pages
// through it and reaches its end. The file is sparse: 30 lines, a hole of
// 4.3 GB (NUL bytes without a line feed: one long line), then 30 lines.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "viewer/viewer_test_support.h"

namespace kf::test {
namespace {

constexpr off_t holeEnd = (off_t{1} << 32) + 300'000'000;

std::string tailLines() {
  std::string s;
  for (int i = 1; i <= 30; ++i) s += "tail " + std::to_string(i) + "\r\n";
  return s;
}

// Makes the sparse file at `path`; false when the file system cannot.
bool makeSparseFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::string head = viewerLines(30), tail = "\r\n" + tailLines();
  bool ok = ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
            ::pwrite(fd, tail.data(), tail.size(), holeEnd) == static_cast<ssize_t>(tail.size());
  ::close(fd);
  // The hole must not take up the disk.
  ok = ok && std::filesystem::file_size(path) > (uintmax_t{1} << 32);
  if (!ok) std::filesystem::remove(path);
  return ok;
}

class LargeFile : public ViewerTest {
 protected:
  void SetUp() override {
    // tmpfs reads a hole several times faster than a disk file system.
    const std::filesystem::path shm = "/dev/shm";
    std::error_code ignored;
    if (std::filesystem::is_directory(shm, ignored) && ::access(shm.c_str(), W_OK) == 0)
      hostFile = shm / ("kestrafon-large-" + std::to_string(::getpid()) + ".txt");
    else
      hostFile = t.hostPath("BIG.TXT");
    if (!makeSparseFile(hostFile)) GTEST_SKIP() << "the file system cannot hold a sparse file of 4.3 GB";
    if (hostFile.parent_path() != t.root()) std::filesystem::create_symlink(hostFile, t.hostPath("BIG.TXT"));
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove(hostFile, ignored);
  }
  std::filesystem::path hostFile;
};

TEST_F(LargeFile, PagesThroughAndReachesTheEndPast4GB) {
  t.startToMainScreen();
  openViewer();
  ASSERT_TRUE(viewerOpen());
  EXPECT_EQ(top(), "line 1");
  t.key(keys::end);
  EXPECT_EQ(top(), "tail 8");
  EXPECT_EQ(shownRow(t, 22), "tail 30");
  t.key(keys::up);
  EXPECT_EQ(top(), "tail 7");
  t.key(keys::home);
  EXPECT_EQ(top(), "line 1");
  EXPECT_EQ(shownRow(t, 23), "line 24");
  // A page down: six lines, the long line of NULs on row 6, and the tail
  // from past 4 GB below it.
  t.key(keys::pgDn);
  EXPECT_EQ(top(), "line 25");
  EXPECT_EQ(shownRow(t, 5), "line 30");
  EXPECT_EQ(t.row(6), std::string(80, '\0'));
  // The tail lines write over the rest of the long line.
  EXPECT_EQ(t.row(7), "tail 1" + std::string(74, '\0'));
  EXPECT_EQ(t.row(23), "tail 17" + std::string(73, '\0'));
}

}  // namespace
}  // namespace kf::test
