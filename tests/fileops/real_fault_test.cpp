// Copies that meet real faults of real file systems: a full disk, a source
// that cannot be opened or read, a target folder that cannot be written, and
// the current folder reached through a symbolic link. No source may be lost
// or changed. Tests that need what this machine cannot give skip and say why.
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "fileops_test_support.h"
#include "harness/no_write_folder.h"

namespace kf::test {
namespace {

std::string pattern(size_t size, char seed) {
  std::string data(size, '\0');
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>(seed + i % 61);
  return data;
}

// A tmpfs of a given size (64 KB unless told) on a folder, unmounted again
// before the folder goes.
class SmallDisk {
 public:
  explicit SmallDisk(const std::filesystem::path& folder, const std::string& size = "64k") : folder_(folder) {
    const std::string options = "size=" + size;
    mounted_ = geteuid() == 0 && mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
};

class CopyOntoSmallDisk : public FileOpsTest {
 protected:
  void SetUp() override {
    AppOptions options;
    options.startFolder = "WORK";
    options.extraDrives = {{'D', "SMALL"}};
    options.diskSpace = std::nullopt;  // the room the small disk really has
    make(options);
    disk = std::make_unique<SmallDisk>(t().hostPath("SMALL"));
    if (!disk->mounted())
      GTEST_SKIP() << "mounting a 64 KB tmpfs needs root with the right to mount (not given here)";
  }
  void TearDown() override { disk.reset(); }
  std::unique_ptr<SmallDisk> disk;
};

TEST_F(CopyOntoSmallDisk, AFileThatDoesNotFitIsRemovedAndTheRunGoesOn) {
  const std::string a = pattern(40000, 'a'), b = pattern(40000, 'b'), c = pattern(4000, 'c');
  writeOldFile(t(), "WORK/A.BIN", a);
  writeOldFile(t(), "WORK/B.BIN", b);
  writeOldFile(t(), "WORK/C.BIN", c);
  run();
  for (const char* name : {"A.BIN", "B.BIN", "C.BIN"}) mark(name);
  copyTo("D:");
  EXPECT_TRUE(shown(6, "No room! File not copied."));
  EXPECT_EQ(folderNames("SMALL"), (std::vector<std::string>{"A.BIN", "C.BIN"}));
  EXPECT_EQ(content("SMALL/A.BIN"), a);
  EXPECT_EQ(content("SMALL/C.BIN"), c);
  EXPECT_FALSE(marked("A.BIN"));
  EXPECT_TRUE(marked("B.BIN"));
  EXPECT_FALSE(marked("C.BIN"));
  // The last target of the run was copied: no notice after it.
  EXPECT_FALSE(shown(2, "DISK FULL!"));

  // Now the last target runs out of room: the notice follows the run.
  moveTo("D:");
  EXPECT_EQ(t().text(2, 4, 30), " DISK FULL! Save not complete.");
  t().key(keys::enter);
  EXPECT_NE(t().text(2, 4, 30), " DISK FULL! Save not complete.");
  EXPECT_EQ(folderNames("SMALL"), (std::vector<std::string>{"A.BIN", "C.BIN"}));
  EXPECT_TRUE(shown(6, "No room to move file!"));
  EXPECT_EQ(content("WORK/B.BIN"), b);
  EXPECT_TRUE(marked("B.BIN"));
}

TEST_F(CopyOntoSmallDisk, TheRoomCheckRefusesALargerSourceBeforeWritingAByte) {
  writeOldFile(t(), "WORK/OLD.BIN", pattern(70000, 'n'));
  t().writeFile("SMALL/OLD.BIN", "old");
  run();
  mark("OLD.BIN");
  copyTo("D:\\");
  t().key(asciiKey('y'));
  EXPECT_TRUE(shown(6, "No room! File not copied."));
  EXPECT_FALSE(shown(2, "DISK FULL!"));
  EXPECT_EQ(content("SMALL/OLD.BIN"), "old");
  EXPECT_EQ(folderNames("SMALL"), (std::vector<std::string>{"OLD.BIN"}));
  EXPECT_TRUE(marked("OLD.BIN"));
}

TEST_F(CopyOntoSmallDisk, AnOverwriteThatRunsOutOfRoomKeepsTheOldFile) {
  // Smaller than the old file, so no room check; but the new copy is
  // written beside the old one and does not fit.
  const std::string old = pattern(40000, 'o');
  writeOldFile(t(), "WORK/OLD.BIN", pattern(30000, 'n'));
  t().writeFile("SMALL/OLD.BIN", old);
  run();
  mark("OLD.BIN");
  copyTo("D:\\");
  t().key(asciiKey('y'));
  EXPECT_EQ(t().text(2, 4, 30), " DISK FULL! Save not complete.");
  t().key(keys::enter);
  EXPECT_EQ(content("SMALL/OLD.BIN"), old);
  EXPECT_EQ(folderNames("SMALL"), (std::vector<std::string>{"OLD.BIN"}));
}

// A small file system mounted on a folder inside drive C:, whose root is
// on a disk with plenty of room: the free space that counts is the folder's.
class SmallFolderInsideTheDrive : public FileOpsTest {
 protected:
  void SetUp() override {
    make({.startFolder = startFolder(), .diskSpace = std::nullopt});
    t().makeFolder("SMALL");
    disk = std::make_unique<SmallDisk>(t().hostPath("SMALL"));
    if (!disk->mounted())
      GTEST_SKIP() << "mounting a 64 KB tmpfs needs root with the right to mount (not given here)";
  }
  void TearDown() override {
    app.reset();
    disk.reset();
  }
  virtual std::string startFolder() const { return "WORK"; }
  std::unique_ptr<SmallDisk> disk;
};

TEST_F(SmallFolderInsideTheDrive, TheRoomCheckOfAnOverwriteIsThatOfTheTargetFolder) {
  writeOldFile(t(), "WORK/OLD.BIN", pattern(70000, 'n'));
  t().writeFile("SMALL/OLD.BIN", "old");
  run();
  mark("OLD.BIN");
  copyTo("\\SMALL");
  t().key(asciiKey('y'));
  // Refused before a byte is written: the no-room box alone, no DISK FULL.
  EXPECT_TRUE(shown(6, "No room! File not copied."));
  EXPECT_FALSE(shown(2, "DISK FULL!"));
  EXPECT_EQ(content("SMALL/OLD.BIN"), "old");
  EXPECT_EQ(folderNames("SMALL"), (std::vector<std::string>{"OLD.BIN"}));
  EXPECT_TRUE(marked("OLD.BIN"));
}

class StartInTheSmallFolder : public SmallFolderInsideTheDrive {
 protected:
  std::string startFolder() const override { return "SMALL"; }
};

TEST_F(StartInTheSmallFolder, TheInformationLineShowsTheFreeSpaceOfTheCurrentFolder) {
  writeOldFile(t(), "SMALL/A.TXT");
  run();
  const std::string figure = t().text(1, 69, 9);
  ASSERT_EQ(figure.find_first_not_of(" 0123456789"), std::string::npos) << figure;
  EXPECT_LE(std::stoull(figure), 65536u);
  EXPECT_GT(std::stoull(figure), 0u);
}

// Free space past 4 GB, as a 32-bit figure would wrap it, to about 64 KB:
// a 100 KB file must still be found to fit.
TEST_F(FileOpsTest, TheRoomCheckCountsFreeSpaceBeyondFourGigabytes) {
  AppOptions options;
  options.startFolder = "WORK";
  options.extraDrives = {{'D', "LARGE"}};
  options.diskSpace = std::nullopt;  // the room the disk really has
  make(options);
  SmallDisk disk(t().hostPath("LARGE"), std::to_string((uint64_t{4} << 30) + 65536));
  if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs root with the right to mount (not given here)";
  const std::string data = pattern(100000, 'l');
  writeOldFile(t(), "WORK/BIG.BIN", data);
  t().writeFile("LARGE/BIG.BIN", "old");
  run();
  mark("BIG.BIN");
  copyTo("D:\\");
  t().key(asciiKey('y'));
  EXPECT_FALSE(shown(6, "No room! File not copied."));
  EXPECT_EQ(content("LARGE/BIG.BIN"), data);
  app.reset();  // before the disk goes
}

// Root reads and writes past every permission, so the permission faults run
// as an ordinary user: in a child process that gives root up. The scenario
// returns what it saw as text, compared here.
std::string seenWithoutRoot(const std::function<std::string()>& scenario, std::string& skipped) {
  if (geteuid() != 0) return scenario();
  int fds[2];
  if (pipe(fds) != 0) {
    skipped = "no pipe for the child process";
    return "";
  }
  const pid_t child = fork();
  if (child < 0) {
    skipped = "cannot start a child process";
    return "";
  }
  if (child == 0) {
    close(fds[0]);
    const uid_t nobody = 65534;
    if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
    const std::string seen = scenario();
    const ssize_t written = write(fds[1], seen.data(), seen.size());
    _exit(written == static_cast<ssize_t>(seen.size()) ? 0 : 4);
  }
  close(fds[1]);
  std::string seen;
  char buffer[512];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) seen.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 3) skipped = "cannot give root up in a child process";
  return seen;
}

class PermissionFault : public FileOpsTest {
 protected:
  void makeWork() {
    make(startingIn("WORK"));
    writeOldFile(t(), "WORK/ONE.TXT", "first\r\n");
    writeOldFile(t(), "WORK/TWO.TXT", "second\r\n");
    t().makeFolder("DIR");
    run();
    mark("ONE.TXT");
    mark("TWO.TXT");
  }
  std::string names(const std::string& folder) {
    std::string out;
    for (const std::string& name : folderNames(folder)) out += name + " ";
    return out;
  }
};

TEST_F(PermissionFault, ASourceMadeUnreadableAfterItWasMarkedOffersTheNextFile) {
  std::string skipped;
  const std::string seen = seenWithoutRoot(
      [this] {
        makeWork();
        chmod(t().hostPath("WORK/ONE.TXT").c_str(), 0);
        copyTo("\\DIR");
        std::string out = "box=" + t().text(2, 3, 35) + "\n";
        t().key(asciiKey('n'));
        chmod(t().hostPath("WORK/ONE.TXT").c_str(), 0644);
        out += "dir=" + names("DIR") + "\n";
        out += "source=" + content("WORK/ONE.TXT") + "\n";
        out += std::string("marks=") + (marked("ONE.TXT") ? "1" : "0") + (marked("TWO.TXT") ? "1" : "0") + "\n";
        app.reset();  // a child process ends without the fixture's cleanup
        return out;
      },
      skipped);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  EXPECT_EQ(seen,
            "box=Read Error!  [N]ext file     [Q]uit\n"
            "dir=TWO.TXT \n"
            "source=first\r\n\n"
            "marks=10\n");
}

TEST_F(PermissionFault, ATargetFolderWithoutWritePermissionGivesTheCreateErrorBox) {
  std::string skipped;
  const std::string seen = seenWithoutRoot(
      [this] {
        makeWork();
        chmod(t().hostPath("DIR").c_str(), 0555);
        copyTo("\\DIR");
        std::string out = "box=" + t().text(2, 3, 12) + "\n";
        t().key(keys::enter);
        chmod(t().hostPath("DIR").c_str(), 0755);
        out += "dir=" + names("DIR") + "\n";
        out += std::string("marks=") + (marked("ONE.TXT") ? "1" : "0") + (marked("TWO.TXT") ? "1" : "0") + "\n";
        app.reset();  // a child process ends without the fixture's cleanup
        return out;
      },
      skipped);
  if (!skipped.empty()) GTEST_SKIP() << skipped;
  EXPECT_EQ(seen,
            "box=No Access   \n"
            "dir=\n"
            "marks=11\n");
}

// A source whose reads fail: the memory file of the process, reached through
// a link, is a regular file that the host refuses to read at its start.
TEST_F(FileOpsTest, ASourceThatFailsToReadIsNotTakenAsData) {
  make(startingIn("WORK"));
  t().makeFolder("DIR");
  writeOldFile(t(), "WORK/ZZZ.TXT", "last\r\n");
  if (symlink("/proc/self/mem", t().hostPath("WORK/MEM.BIN").c_str()) != 0) GTEST_SKIP() << "no symbolic links here";
  {
    const int fd = open("/proc/self/mem", O_RDONLY);
    char byte = 0;
    const bool fails = fd >= 0 && pread(fd, &byte, 1, 0) < 0;
    if (fd >= 0) close(fd);
    if (!fails) GTEST_SKIP() << "/proc/self/mem cannot be opened, or reads at its start here";
  }
  run();
  // An empty-looking file cannot be marked with Space: the mark is put on the
  // screen, where marks live.
  const CellPos cell = cellOf("MEM.BIN");
  t().app().screen.writeCharOnly(cell.row, cell.col + 12, markerGlyph::marked);
  mark("ZZZ.TXT");
  copyTo("\\DIR");
  EXPECT_EQ(t().text(2, 3, 30), "WRITE ERROR!   Disk in drive? ");
  t().key(keys::enter);
  EXPECT_TRUE(folderNames("DIR").empty());  // no partial copy, no temporary file
  EXPECT_TRUE(marked("MEM.BIN"));
  EXPECT_TRUE(marked("ZZZ.TXT"));  // the run ended there
}

// A target folder whose files take no write: the first write of the first
// file fails. The error box ends the run; a move deletes no source, and
// nothing half made is left in the folder.
class WriteRefused : public FileOpsTest, public ::testing::WithParamInterface<char> {};

TEST_P(WriteRefused, EndsTheRunWithTheErrorBoxAndKeepsEverySource) {
  make(startingIn("WORK"));
  const NoWriteFolder folder(t().hostPath("HUGE"));
  if (!folder.refusesWrites()) GTEST_SKIP() << "mounting a hugetlbfs needs root with the right to mount (not given here)";
  const std::string one = pattern(30000, 'a'), two = pattern(100, 'b');
  writeOldFile(t(), "WORK/ONE.TXT", one);
  writeOldFile(t(), "WORK/TWO.TXT", two);
  run();
  mark("ONE.TXT");
  mark("TWO.TXT");
  copyTo("\\HUGE", GetParam());
  // The host's refusal is a denied access, which has a message of its own.
  EXPECT_EQ(t().text(2, 3, 12), "No Access   ");
  t().key(keys::enter);
  EXPECT_EQ(content("WORK/ONE.TXT"), one);
  EXPECT_EQ(content("WORK/TWO.TXT"), two);
  EXPECT_TRUE(folderNames("HUGE").empty());
  EXPECT_TRUE(marked("ONE.TXT"));
  EXPECT_TRUE(marked("TWO.TXT"));  // the run ended at the first file
}

INSTANTIATE_TEST_SUITE_P(Runs, WriteRefused, ::testing::Values('c', 'm'),
                         [](const auto& tested) { return std::string(tested.param == 'c' ? "Copy" : "Move"); });

struct LinkCase {
  std::string name;
  std::string startFolder;  // WORK, or LINK: the current folder reached through the link
  std::string typed;
};

class CopyThroughLink : public FileOpsTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(CopyThroughLink, OntoTheCurrentFolderIsRefusedAndTheSourceKeepsEveryByte) {
  const std::string data = pattern(50000, 's');
  make(startingIn(GetParam().startFolder));
  t().writeFile("WORK/ONE.BIN", data);
  t().writeFile("WORK/TWO.TXT", "two");
  if (GetParam().startFolder == "LINK") std::filesystem::remove(t().hostPath("LINK"));
  std::filesystem::create_directory_symlink("WORK", t().hostPath("LINK"));
  run();
  mark("ONE.BIN");
  mark("TWO.TXT");
  copyTo(GetParam().typed);
  EXPECT_TRUE(shown(2, "Cannot copy file to itself!"));
  EXPECT_EQ(content("WORK/ONE.BIN"), data);
  EXPECT_EQ(content("WORK/TWO.TXT"), "two");
  EXPECT_EQ(folderNames("WORK"), (std::vector<std::string>{"ONE.BIN", "TWO.TXT"}));
  // A move there must not lose them either.
  moveTo(GetParam().typed);
  EXPECT_EQ(content("WORK/ONE.BIN"), data);
  EXPECT_EQ(folderNames("WORK"), (std::vector<std::string>{"ONE.BIN", "TWO.TXT"}));
}

INSTANTIATE_TEST_SUITE_P(Links, CopyThroughLink,
                         ::testing::Values(LinkCase{"TargetIsALinkToTheCurrentFolder", "WORK", "\\LINK"},
                                           LinkCase{"CurrentFolderIsReachedThroughALink", "LINK", "\\WORK"}),
                         [](const auto& tested) { return tested.param.name; });

// A file of the target folder that is a link to the source, or another name
// of it, is the source itself.
TEST_F(FileOpsTest, ATargetThatIsTheSourceUnderAnotherNameIsNotWritten) {
  make(startingIn("WORK"));
  const std::string data = pattern(30000, 'h');
  t().writeFile("WORK/ONE.BIN", data);
  t().makeFolder("DIR");
  ASSERT_EQ(link(t().hostPath("WORK/ONE.BIN").c_str(), t().hostPath("DIR/ONE.BIN").c_str()), 0);
  run();
  mark("ONE.BIN");
  moveTo("\\DIR");
  EXPECT_TRUE(shown(6, "Cannot copy file to itself!"));
  EXPECT_EQ(content("WORK/ONE.BIN"), data);
  EXPECT_EQ(content("DIR/ONE.BIN"), data);
  EXPECT_TRUE(marked("ONE.BIN"));
}

}  // namespace
}  // namespace kf::test
