// What a copy or move leaves on the disk beyond the data: the permission
// bits, the holes of a sparse file, a link moved as a link, and the
// temporaries of killed runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileops_test_support.h"
#include "hostfs/temporary_files.h"

namespace kf::test {
namespace {

class CopySafety : public FileOpsTest {
 protected:
  // Prepares the source folder, where the program starts, and an empty target. Tests add their
  // source files after this and before run(), so that the list shows them.
  void makeWork() {
    make(startingIn("WORK"));
    t().makeFolder("DIR");
  }
  struct stat statOf(const std::string& relative) {
    struct stat st {};
    // lstat describes a link itself, not the file it leads to. On failure the test is marked
    // failed and a zeroed struct is returned.
    EXPECT_EQ(::lstat(t().hostPath(relative).c_str(), &st), 0) << relative;
    return st;
  }
  void setAge(const std::string& relative, int seconds) {
    // Sets both access and modification time, to the given number of seconds ago. The flag below
    // makes it act on a link itself rather than on its target.
    const timespec when[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, t().hostPath(relative).c_str(), when, AT_SYMLINK_NOFOLLOW), 0);
  }
};

struct ModeCase {
  const char* name;
  mode_t source;
  char item;  // c copy, m move
};

class CopyKeepsMode : public CopySafety, public ::testing::WithParamInterface<ModeCase> {};

// As cp and mv do: the source's bits, less the umask (022 here).
TEST_P(CopyKeepsMode, TheNewFileHasTheSourcesBitsWithinTheUmask) {
  // The mask belongs to the whole process, so it is put back right after the copy, before the
  // checks.
  const mode_t savedMask = ::umask(022);
  makeWork();
  writeOldFile(t(), "WORK/PRIVATE.TXT", "secret\r\n");
  // chmod is not limited by the umask, so the source really gets bits such as 0666.
  ASSERT_EQ(::chmod(t().hostPath("WORK/PRIVATE.TXT").c_str(), GetParam().source), 0);
  run();
  mark("PRIVATE.TXT");
  copyTo("\\DIR", GetParam().item);
  ::umask(savedMask);
  EXPECT_EQ(content("DIR/PRIVATE.TXT"), "secret\r\n");
  // 0755 is what a umask of 022 leaves of 0777. A source of 0666 gives 0644, while 0600, 0640 and
  // 0755 come through unchanged.
  EXPECT_EQ(statOf("DIR/PRIVATE.TXT").st_mode & 07777, GetParam().source & 0755);
  EXPECT_EQ(folderNames("DIR"), std::vector<std::string>{"PRIVATE.TXT"});
}

INSTANTIATE_TEST_SUITE_P(Modes, CopyKeepsMode,
                         ::testing::Values(ModeCase{"CopyOfAPrivateFile", 0600, 'c'},
                                           ModeCase{"MoveOfAPrivateFile", 0600, 'm'},
                                           ModeCase{"CopyOfAGroupFile", 0640, 'c'},
                                           ModeCase{"CopyOfAScript", 0755, 'c'},
                                           ModeCase{"CopyOfAGroupWritableFileLosesWhatTheUmaskTakes", 0666, 'c'}),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(CopySafety, ASparseFileStaysSparse) {
  makeWork();
  const std::string source = t().hostPath("WORK/SPARSE.BIN");
  // 256 MiB, of which only nine bytes are written. Writing beyond the end with pwrite leaves the
  // space before it as a hole, and "end" finishes exactly at the file size.
  constexpr off_t size = 256 << 20;
  {
    const int fd = ::open(source.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "middle", 6, size / 2), 6);
    ASSERT_EQ(::pwrite(fd, "end", 3, size - 3), 3);
    ::close(fd);
  }
  // st_blocks counts units of 512 bytes. If the source itself is fully allocated, the copy can't
  // show anything about holes.
  if (statOf("WORK/SPARSE.BIN").st_blocks * 512 >= size) GTEST_SKIP() << "this file system makes no holes";
  run();
  mark("SPARSE.BIN");
  copyTo("\\DIR");
  const struct stat copy = statOf("DIR/SPARSE.BIN");
  EXPECT_EQ(copy.st_size, size);
  // The limit of 4 MiB leaves the file system room to allocate more than the few blocks that hold
  // data.
  EXPECT_LT(copy.st_blocks * 512, 4 << 20) << "allocated " << copy.st_blocks * 512;
  const int fd = ::open(t().hostPath("DIR/SPARSE.BIN").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // hole starts with ones, so the zeros checked below must come from the read. The other two have
  // room for a terminating null after 6 and 3 bytes.
  char middle[8] = {}, end[4] = {}, hole[4] = {1, 1, 1, 1};
  EXPECT_EQ(::pread(fd, middle, 6, size / 2), 6);
  EXPECT_EQ(::pread(fd, end, 3, size - 3), 3);
  EXPECT_EQ(::pread(fd, hole, 4, 4096), 4);
  ::close(fd);
  EXPECT_STREQ(middle, "middle");
  EXPECT_STREQ(end, "end");
  EXPECT_EQ(std::string(hole, 4), std::string(4, '\0'));
}

TEST_F(CopySafety, AMoveOfALinkMovesTheLinkAndACopyCopiesItsFile) {
  makeWork();
  writeOldFile(t(), "WORK/REAL.TXT", "real\r\n");
  // This link goes through the parent folder, so it leads to the same file from DIR as from WORK.
  // The next one resolves only inside WORK, so its copy must be made from the file behind it.
  ASSERT_EQ(::symlink("../WORK/REAL.TXT", t().hostPath("WORK/LINK.TXT").c_str()), 0);
  ASSERT_EQ(::symlink("REAL.TXT", t().hostPath("WORK/COPIED.TXT").c_str()), 0);
  run();
  mark("LINK.TXT");
  moveTo("\\DIR");
  EXPECT_TRUE(S_ISLNK(statOf("DIR/LINK.TXT").st_mode));
  // readlink writes no terminating null; the zeroed array, read one byte short, supplies it.
  char text[64] = {};
  EXPECT_GT(::readlink(t().hostPath("DIR/LINK.TXT").c_str(), text, sizeof text - 1), 0);
  EXPECT_STREQ(text, "../WORK/REAL.TXT");
  EXPECT_FALSE(t().exists("WORK/LINK.TXT"));
  EXPECT_EQ(content("WORK/REAL.TXT"), "real\r\n");

  mark("COPIED.TXT");
  copyTo("\\DIR");
  EXPECT_TRUE(S_ISREG(statOf("DIR/COPIED.TXT").st_mode));
  EXPECT_EQ(content("DIR/COPIED.TXT"), "real\r\n");
}

// What a killed copy left: the user's own old temporaries go at the next
// copy into that folder; one still being written, or another user's, stays.
// The list never shows any of them.
TEST_F(CopySafety, TheNextCopyRemovesTheStaleTemporariesOfTheUser) {
  makeWork();
  writeOldFile(t(), "WORK/ONE.TXT", "one\r\n");
  t().writeFile("DIR/.kestrafon-0000000A.part", "killed");
  // One minute past the limit, so the file counts as stale however long the test takes.
  setAge("DIR/.kestrafon-0000000A.part", staleTemporarySeconds + 60);
  t().writeFile("DIR/.kestrafon-0000000B.part", "growing");
  ASSERT_TRUE(stampNow(t().hostPath("DIR/.kestrafon-0000000B.part")));
  t().writeFile("DIR/.kestrafon-0000000C.part", "theirs");
  setAge("DIR/.kestrafon-0000000C.part", staleTemporarySeconds + 60);
  // Only root can give a file to another user. Otherwise C stays the user's own, is stale like A
  // and must go as well.
  const bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(::chown(t().hostPath("DIR/.kestrafon-0000000C.part").c_str(), 12345, 12345), 0);
  }
  // Lies in the folder on show, for the check that the list leaves temporaries out.
  t().writeFile("WORK/.kestrafon-0000000D.part", "hidden");
  run();
  EXPECT_EQ(pageNames(t()), (std::vector<std::string>{".", "..", "ONE.TXT"}));
  mark("ONE.TXT");
  copyTo("\\DIR");
  std::vector<std::string> expected{".kestrafon-0000000B.part", "ONE.TXT"};
  // Inserted after B to keep the order of names, in which the dot comes before the letters.
  if (asRoot) expected.insert(expected.begin() + 1, ".kestrafon-0000000C.part");
  EXPECT_EQ(folderNames("DIR"), expected);
}

}  // namespace
}  // namespace kf::test
