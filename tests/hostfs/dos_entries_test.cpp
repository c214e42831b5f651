/*
 * Runs deletes, renames, directory calls, attribute queries, file comparison and the free space
 * query through `dos`, with `tree` as the host folder behind it. A typical case prepares the host
 * side through `tree`, makes the call with a DOS path, then checks the error code and what is left
 * on the host, so a refusal that still changed something fails. The DOS paths are mostly 8.3 names
 * in upper case while `tree` takes the host's own spelling, which puts name lookup under test
 * along the way.
 */
#include <sys/stat.h>
#include <sys/statvfs.h>

#include "dos_test_support.h"

namespace kf::test {
namespace {

using DosEntries = DosTest;

TEST_F(DosEntries, RefusesToDeleteAReadOnlyFile) {
  tree.file("keep.txt", "precious");
  // No write bit for anyone: read-only for root as well, whom the access
  // check would let write.
  chmod(tree.path("keep.txt").c_str(), 0444);
  EXPECT_EQ(dos->getAttributes("KEEP.TXT").value, dosAttr::archive | dosAttr::readOnly);
  EXPECT_EQ(dos->deleteFile("KEEP.TXT").error, dosError::accessDenied);
  // A failed call also leaves its code behind for extendedError to return.
  EXPECT_EQ(dos->extendedError(), dosError::accessDenied);
  EXPECT_EQ(tree.content("keep.txt"), "precious");

  tree.file("gone.txt");
  EXPECT_TRUE(dos->deleteFile("gone.txt").ok());
  EXPECT_FALSE(tree.exists("gone.txt"));
  EXPECT_EQ(dos->deleteFile("GONE.TXT").error, dosError::fileNotFound);
  // The folder is missing here, not just the last name, so the code changes from file not found to
  // path not found.
  EXPECT_EQ(dos->deleteFile("NOPE\\GONE.TXT").error, dosError::pathNotFound);
  tree.folder("dir");
  EXPECT_EQ(dos->deleteFile("DIR").error, dosError::accessDenied);
}

TEST_F(DosEntries, RenameNeverReplacesAnEntry) {
  tree.file("a.txt", "A");
  tree.file("b.txt", "B");
  tree.file("long name.txt", "L");
  // Each target finds an existing entry: by 8.3 name, by host name, or by host name in another
  // case. On a case-sensitive host a bare rename to "B.TXT" would succeed and leave two names that
  // differ only in case, and one to "b.txt" would replace B's content.
  for (const char* onto : {"B.TXT", "b.txt", "LONGNA~1.TXT", "long name.txt", "Long Name.TXT"})
    EXPECT_EQ(dos->rename("A.TXT", onto).error, dosError::accessDenied) << onto;
  EXPECT_EQ(tree.content("a.txt"), "A");
  EXPECT_EQ(tree.content("b.txt"), "B");
  EXPECT_EQ(tree.content("long name.txt"), "L");
  EXPECT_EQ(dos->rename("A.TXT", "").error, dosError::pathNotFound);
  EXPECT_EQ(dos->rename("MISSING.TXT", "NEW.TXT").error, dosError::fileNotFound);
}

TEST_F(DosEntries, RenameMovesWithinADriveButNotAcrossDrives) {
  TempTree other;
  // Replaces the fixture's `dos` by one with two drives. C: stays on `tree`, so names without a
  // drive letter still land there.
  dos = std::make_unique<Dos>(std::map<char, std::string>{{'C', tree.root()}, {'D', other.root()}},
                              std::vector<std::string>{});
  tree.file("a.txt", "A");
  tree.folder("sub");
  EXPECT_EQ(dos->rename("A.TXT", "D:\\A.TXT").error, dosError::notSameDevice);
  EXPECT_EQ(dos->rename("A.TXT", "d:A.TXT").error, dosError::notSameDevice);
  EXPECT_EQ(dos->extendedError(), dosError::notSameDevice);
  // A refused move must leave the source in place and no copy on the other drive.
  EXPECT_TRUE(tree.exists("a.txt"));
  EXPECT_FALSE(other.exists("A.TXT"));

  ASSERT_TRUE(dos->rename("A.TXT", "SUB\\Moved.Txt").ok());  // the new name as typed
  EXPECT_EQ(tree.content("sub/Moved.Txt"), "A");
  ASSERT_TRUE(dos->rename("C:\\SUB", "Folder Two").ok());
  EXPECT_EQ(tree.content("Folder Two/Moved.Txt"), "A");
  // Lookup has to follow both renames. "Folder Two" loses its space and is cut to six letters,
  // giving FOLDER~1.
  EXPECT_EQ(readAll("FOLDER~1\\MOVED.TXT"), "A");
}

TEST_F(DosEntries, ACurrentDirectoryMovesWithItsFolder) {
  tree.folder("old/inner");
  ASSERT_TRUE(dos->changeDirectory("\\OLD\\INNER").ok());
  ASSERT_TRUE(dos->rename("\\OLD", "\\NEW").ok());
  // The current directory was OLD\INNER and must be reported under the new name, without drive or
  // leading backslash. Drive number 0 is the current drive.
  EXPECT_EQ(dos->getCurrentDirectory(0).value, "NEW\\INNER");
}

TEST_F(DosEntries, MakesAndRemovesDirectoriesAsDosDoes) {
  ASSERT_TRUE(dos->makeDirectory("Sub Dir").ok());
  EXPECT_TRUE(tree.exists("Sub Dir"));
  EXPECT_EQ(dos->makeDirectory("SUBDIR~1").error, dosError::accessDenied);  // exists, by its 8.3 name
  EXPECT_EQ(dos->makeDirectory("NOPE\\X").error, dosError::pathNotFound);
  tree.file("Sub Dir/f.txt");
  EXPECT_EQ(dos->removeDirectory("SUBDIR~1").error, dosError::accessDenied);  // not empty
  EXPECT_TRUE(tree.exists("Sub Dir"));
  ASSERT_TRUE(dos->changeDirectory("SUBDIR~1").ok());
  // SUBDIR~1 is now current. "." and ".." are refused as such, while the same folder given by its
  // full path gets the separate current-directory code.
  EXPECT_EQ(dos->removeDirectory(".").error, dosError::accessDenied);
  EXPECT_EQ(dos->removeDirectory("..").error, dosError::accessDenied);
  EXPECT_EQ(dos->removeDirectory("\\SUBDIR~1").error, dosError::currentDirectory);
  EXPECT_EQ(dos->removeDirectory("\\").error, dosError::accessDenied);
  // A file named where a directory is wanted counts as a missing path, and so does a name that
  // does not exist; neither gives file not found.
  EXPECT_EQ(dos->removeDirectory("F.TXT").error, dosError::pathNotFound);
  EXPECT_EQ(dos->removeDirectory("NONE").error, dosError::pathNotFound);
  // The order matters: F.TXT is found relative to SUBDIR~1, and the folder must be both empty and
  // no longer current before it can go.
  ASSERT_TRUE(dos->deleteFile("F.TXT").ok());
  ASSERT_TRUE(dos->changeDirectory("..").ok());
  ASSERT_TRUE(dos->removeDirectory("SUBDIR~1").ok());
  EXPECT_FALSE(tree.exists("Sub Dir"));
}

TEST_F(DosEntries, GetsAttributes) {
  tree.file("f.txt");
  tree.file("ro.txt");
  chmod(tree.path("ro.txt").c_str(), 0444);
  tree.file(".dot");
  tree.folder("sub");
  ASSERT_TRUE(dos->changeDirectory("SUB").ok());
  // Error 2 means the last name is missing, 3 that the way to it fails, as in \F.TXT\X where a
  // file stands in for a folder. Attributes are sums of bits: 0x21 is archive 0x20 plus read-only
  // 0x01, and 0x22 is archive plus hidden 0x02 for the dot file.
  struct Case {
    const char* path;
    uint16_t error;
    uint8_t attr;
  } cases[] = {
      {"..\\F.TXT", 0, 0x20},        {"\\RO.TXT", 0, 0x21}, {"\\DOT~1", 0, 0x22}, {"\\SUB", 0, 0x10},
      {".", 0, 0x10},                {"..", 0, 0x10},      {"\\NONE.TXT", 2, 0}, {"\\NONE\\X.TXT", 3, 0},
      {"\\F.TXT\\X", 3, 0},
  };
  for (const Case& c : cases) {
    DosResult<uint8_t> r = dos->getAttributes(c.path);
    EXPECT_EQ(r.error, c.error) << c.path;
    if (r.ok()) {
      EXPECT_EQ(r.value, c.attr) << c.path;
    }
  }
}

TEST_F(DosEntries, TellsTheSameHostFileByDeviceAndInode) {
  tree.file("a long name.txt");
  tree.file("other.txt");
  tree.folder("sub");
  EXPECT_TRUE(dos->sameFile("ALONGN~1.TXT", "a long name.txt").value);
  EXPECT_TRUE(dos->sameFile("C:\\SUB\\..\\OTHER.TXT", "other.txt").value);
  EXPECT_FALSE(dos->sameFile("ALONGN~1.TXT", "OTHER.TXT").value);
  EXPECT_EQ(dos->sameFile("ALONGN~1.TXT", "MISSING").error, dosError::fileNotFound);
}

TEST_F(DosEntries, ReportsFreeSpaceExactlyIn64Bits) {
  struct statvfs vfs {};
  uint64_t expectedFree = 0, expectedTotal = 0;
  DiskSpace got;
  // The disk is shared with other processes: compare only when the figure
  // held still around the call.
  for (int attempt = 0; attempt < 50; ++attempt) {
    ASSERT_EQ(statvfs(tree.root().c_str(), &vfs), 0);
    // The cast comes before the multiplication, so the product is formed in 64 bits whatever the
    // width of the block count.
    uint64_t before = uint64_t(vfs.f_bavail) * vfs.f_frsize;
    DosResult<DiskSpace> r = dos->freeDiskSpace(0);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(statvfs(tree.root().c_str(), &vfs), 0);
    got = r.value;
    expectedFree = uint64_t(vfs.f_bavail) * vfs.f_frsize;
    expectedTotal = uint64_t(vfs.f_blocks) * vfs.f_frsize;
    if (before == expectedFree) break;
  }
  EXPECT_EQ(got.freeBytes, expectedFree);
  EXPECT_EQ(got.totalBytes, expectedTotal);
  // Drives count from 1 for A:, so 3 is C: and 27 lies one past Z:.
  EXPECT_EQ(dos->freeDiskSpace(3).value.totalBytes, got.totalBytes);  // C: by number
  EXPECT_EQ(dos->freeDiskSpace(27).error, dosError::invalidDrive);
  // Only with more than 2^32 bytes free can the last check show that the figure does not wrap at
  // 32 bits.
  if (expectedFree <= (uint64_t{1} << 32)) GTEST_SKIP() << "less than 4 GB free here";
  EXPECT_GT(got.freeBytes, uint64_t{1} << 32);
}

}  // namespace
}  // namespace kf::test
