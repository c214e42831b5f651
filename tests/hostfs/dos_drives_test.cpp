/*
 * Checks how Dos presents host folders as lettered drives: which drives exist, which is current,
 * and how each keeps its own current directory. Tests that need more than the fixture's drive
 * replace `dos` with one that maps further temporary trees, or build a Dos of their own. Drives
 * are numbered in two ways: selectDisk and currentDisk count from 0 for A:, while freeDiskSpace
 * and getCurrentDirectory count from 1 and take 0 as the current drive. The last test goes through
 * the services one by one and checks that each reports activity.
 */
#include "dos_test_support.h"

namespace kf::test {
namespace {

using DosDrives = DosTest;
using ::testing::ElementsAre;

TEST_F(DosDrives, SelectsAnUnmappedDriveThatThenIsNotReady) {
  TempTree e;
  dos = std::make_unique<Dos>(std::map<char, std::string>{{'C', tree.root()}, {'E', e.root()}},
                              std::vector<std::string>{});
  EXPECT_EQ(dos->driveCount(), 5);
  EXPECT_EQ(dos->currentDisk(), 2);
  // The return value is the number of drives, the same for a letter that is refused, so
  // currentDisk has to show what was really selected.
  EXPECT_EQ(dos->selectDisk(3), 5);  // D: has no folder, but exists as a letter
  EXPECT_EQ(dos->currentDisk(), 3);
  uint16_t end = 0;
  EXPECT_TRUE(list("*.*", 0x10, &end).empty());
  EXPECT_EQ(end, dosError::driveNotReady);
  EXPECT_EQ(dos->extendedError(), dosError::driveNotReady);
  EXPECT_EQ(dos->freeDiskSpace(0).error, dosError::driveNotReady);
  EXPECT_EQ(dos->open("X.TXT", OpenMode::read).error, dosError::driveNotReady);
  EXPECT_EQ(dos->selectDisk(7), 5);  // past the last drive: not selected
  EXPECT_EQ(dos->currentDisk(), 3);
  EXPECT_EQ(dos->selectDisk(4), 5);
  e.file("on-e.txt");
  EXPECT_THAT(names("*.*", 0), ElementsAre("ON-E.TXT"));
  EXPECT_EQ(dos->open("Q:\\X.TXT", OpenMode::read).error, dosError::invalidDrive);
}

TEST_F(DosDrives, AFixedFreeSpaceFigureStandsForEveryReadyDrive) {
  TempTree e;
  dos = std::make_unique<Dos>(std::map<char, std::string>{{'C', tree.root()}, {'E', e.root()}},
                              std::vector<std::string>{});
  dos->setFixedDiskSpace({12345, 67890});
  const DosResult<DiskSpace> c = dos->freeDiskSpace(3);
  ASSERT_TRUE(c.ok());
  EXPECT_EQ(c.value.freeBytes, 12345u);
  EXPECT_EQ(c.value.totalBytes, 67890u);
  EXPECT_EQ(dos->freeDiskSpace(5).value.freeBytes, 12345u);
  EXPECT_EQ(dos->freeDiskSpace(4).error, dosError::driveNotReady);  // D: has no folder
}

TEST_F(DosDrives, CountsDrivesUpToTheHighestMappedLetter) {
  EXPECT_EQ(Dos({{'A', "/"}}, {}).driveCount(), 3);  // at least C
  // M is the 13th letter; the unmapped ones between C and M count too.
  EXPECT_EQ(Dos({{'C', "/"}, {'M', "/"}}, {}).driveCount(), 13);
}

TEST_F(DosDrives, KeepsOneCurrentDirectoryPerDrive) {
  TempTree d;
  dos = std::make_unique<Dos>(std::map<char, std::string>{{'C', tree.root()}, {'D', d.root()}},
                              std::vector<std::string>{});
  tree.folder("alpha/beta");
  // Reached below by its alias ALONGF~1: the first six characters without the spaces, then ~1.
  tree.folder("A Long Folder Name/deep");
  d.folder("dsub");
  EXPECT_EQ(dos->getCurrentDirectory(0).value, "");
  struct Step {
    const char* path;
    uint16_t error;
    const char* after;  // C:'s current directory afterwards
  } steps[] = {
      {"alpha", 0, "ALPHA"},
      {"beta", 0, "ALPHA\\BETA"},        // relative to the current directory
      {"..", 0, "ALPHA"},
      {"\\", 0, ""},
      {"/alpha/BETA/", 0, "ALPHA\\BETA"},  // either separator, any case, trailing separator
      {"\\.", 0, ""},
      {"..\\..\\..", 0, ""},  // never above the drive's root
      {"ALONGF~1\\DEEP", 0, "ALONGF~1\\DEEP"},
      {"\\a long folder name", 0, "ALONGF~1"},
      {"C:\\ALPHA", 0, "ALPHA"},
      {"NOPE", dosError::pathNotFound, "ALPHA"},
      {"\\C:\\ALPHA", dosError::pathNotFound, "ALPHA"},  // a drive letter inside a path
      {"", dosError::pathNotFound, "ALPHA"},
      {"D:DSUB", 0, "ALPHA"},  // another drive's directory changes, not C:'s
  };
  // Each step starts where the one before it ended, so the order of the table matters, and a step
  // that fails must leave the directory as it was. Drives 0 and 3 both mean C: here, because C: is
  // current.
  for (const Step& s : steps) {
    EXPECT_EQ(dos->changeDirectory(s.path).error, s.error) << s.path;
    EXPECT_EQ(dos->getCurrentDirectory(0).value, s.after) << s.path;
    EXPECT_EQ(dos->getCurrentDirectory(3).value, s.after) << s.path;
  }
  EXPECT_EQ(dos->getCurrentDirectory(4).value, "DSUB");
  EXPECT_EQ(dos->currentDisk(), 2);
  dos->selectDisk(3);
  EXPECT_THAT(names("*.*", 0x10), ElementsAre(".", ".."));
  // X.TXT does not exist: the folder appears under its host name and the last part as it was
  // given.
  EXPECT_EQ(dos->hostPath("X.TXT").value, d.path("dsub/X.TXT"));
  EXPECT_EQ(dos->getCurrentDirectory(27).error, dosError::invalidDrive);
}

TEST_F(DosDrives, FallsBackToTheNearestParentOfARemovedCurrentDirectory) {
  tree.folder("a/b/c");
  tree.file("a/x.txt");
  ASSERT_TRUE(dos->changeDirectory("\\A\\B\\C").ok());
  // Removed on the host without telling Dos; B and C are gone, so A is the nearest parent left.
  std::filesystem::remove_all(tree.path("a/b"));
  EXPECT_THAT(names("*.*", 0), ElementsAre("X.TXT"));
  EXPECT_EQ(dos->getCurrentDirectory(0).value, "A");
}

// Without root's rights the folder cannot be listed, only passed.
TEST_F(DosDrives, PassesThroughAFolderThatCannotBeListed) {
  tree.folder("pass/inner");
  tree.file("pass/inner/f.txt", "F");
  // Mode 0111 has execute bits but no read bits: a path may lead through the folder, but INNER
  // cannot be looked up in a listing of it.
  chmod(tree.path("pass").c_str(), 0111);
  ASSERT_TRUE(dos->changeDirectory("\\PASS\\INNER").ok());
  EXPECT_EQ(dos->getCurrentDirectory(0).value, "PASS\\INNER");
  EXPECT_EQ(readAll("F.TXT"), "F");
  ASSERT_TRUE(dos->changeDirectory("\\").ok());
  ASSERT_TRUE(dos->changeDirectory("pass\\inner").ok());
}

TEST_F(DosDrives, StartsOnTheDriveHoldingTheStartFolder) {
  TempTree d;
  d.folder("work/Project Files");
  tree.folder("x");
  // The start folder lies below all three mapped folders. What remains after E:'s folder is
  // "Project Files", whose alias is PROJEC~1.
  std::map<char, std::string> drives{{'C', "/"}, {'D', d.root()}, {'E', d.root() + "/work"}};
  Dos started(drives, {}, d.path("work/Project Files"));
  EXPECT_EQ(started.currentDisk(), 4);  // E: is the longest prefix
  EXPECT_EQ(started.getCurrentDirectory(0).value, "PROJEC~1");
  EXPECT_EQ(started.getCurrentDirectory(5).value, "PROJEC~1");
  EXPECT_EQ(started.getCurrentDirectory(4).value, "");  // the other drives start at their roots
  EXPECT_EQ(started.getCurrentDirectory(3).value, "");

  Dos fromC({{'C', tree.root()}}, {}, tree.path("x/"));
  EXPECT_EQ(fromC.getCurrentDirectory(0).value, "X");
  // The start folder is on no mapped drive: the constructor settles for the root of C:, while
  // enterHostDirectory below reports an error.
  Dos outside({{'C', tree.root() + "/x"}}, {}, d.root());
  EXPECT_EQ(outside.currentDisk(), 2);
  EXPECT_EQ(outside.getCurrentDirectory(0).value, "");
  EXPECT_EQ(outside.enterHostDirectory(d.root()).error, dosError::pathNotFound);
}

TEST_F(DosDrives, LaysOutTheEnvironmentBlock) {
  Dos withEnvironment({{'C', tree.root()}}, {"PATH=/bin", "", "VIRUZORE=C:\\DATA"});
  // The length is given because the string would otherwise end at the first zero byte: 9 + 1, 16 +
  // 1 and the closing zero make 28. The empty entry is left out, as it would read as the end of
  // the block.
  EXPECT_EQ(withEnvironment.environmentBlock(), std::string("PATH=/bin\0VIRUZORE=C:\\DATA\0\0", 28));
  EXPECT_EQ(dos->environmentBlock(), std::string(1, '\0'));
}

// Every service reports itself as file activity, so that the input check
// after it looks at the console, in a work loop too.
TEST_F(DosDrives, EveryServiceReportsFileActivity) {
  tree.file("f.txt", "x");
  uint8_t record[FindRecord::size] = {};
  uint8_t byte = 0;
  // Opened before the counting starts and kept open throughout, as the read, write, seek and date
  // entries need it; close is tried on 99 instead.
  uint16_t h = dos->open("F.TXT", OpenMode::readWrite).value;
  // Several calls are set up to fail, since a failing service has to report too. findFirst comes
  // before findNext, which goes on with the same record.
  std::vector<std::pair<const char*, std::function<void()>>> services = {
      {"environmentBlock", [&] { dos->environmentBlock(); }},
      {"currentDisk", [&] { dos->currentDisk(); }},
      {"selectDisk", [&] { dos->selectDisk(2); }},
      {"driveCount", [&] { dos->driveCount(); }},
      {"getCurrentDirectory", [&] { dos->getCurrentDirectory(0); }},
      {"changeDirectory", [&] { dos->changeDirectory("\\"); }},
      {"makeDirectory", [&] { dos->makeDirectory("F.TXT"); }},
      {"removeDirectory", [&] { dos->removeDirectory("NONE"); }},
      {"freeDiskSpace", [&] { dos->freeDiskSpace(0); }},
      {"findFirst", [&] { dos->findFirst("*.*", 0, FindRecord{record}); }},
      {"findNext", [&] { dos->findNext(FindRecord{record}); }},
      {"lastFoundSize", [&] { dos->lastFoundSize(); }},
      {"open", [&] { dos->open("NONE", OpenMode::read); }},
      {"create", [&] { dos->create("NONE\\X", 0); }},
      {"read", [&] { dos->read(h, &byte, 1); }},
      {"write", [&] { dos->write(h, &byte, 1); }},
      {"seek", [&] { dos->seek(h, 0, SeekFrom::start); }},
      {"close", [&] { dos->close(99); }},
      {"getFileDateTime", [&] { dos->getFileDateTime(h); }},
      {"setFileDateTime", [&] { dos->setFileDateTime(99, {}); }},
      {"deleteFile", [&] { dos->deleteFile("NONE"); }},
      {"rename", [&] { dos->rename("NONE", "X"); }},
      {"getAttributes", [&] { dos->getAttributes("F.TXT"); }},
      {"sameFile", [&] { dos->sameFile("F.TXT", "F.TXT"); }},
      {"extendedError", [&] { dos->extendedError(); }},
      {"hostPath", [&] { dos->hostPath("F.TXT"); }},
      {"enterHostDirectory", [&] { dos->enterHostDirectory(tree.root()); }},
      {"nothing (no activity)", [] {}},
  };
  for (auto& [name, call] : services) {
    const int before = activities;
    call();
    const bool reported = activities != before;
    // rfind with position 0 tests for a prefix. The last entry does nothing and must leave the
    // counter alone, or the other rows would prove nothing.
    EXPECT_EQ(reported, std::string(name).rfind("nothing", 0) != 0) << name;
  }
}

}  // namespace
}  // namespace kf::test
