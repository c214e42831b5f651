// What the save at quit does with a settings file the user has protected,
// linked elsewhere, or that cannot be written: the file is written as the
// user meant, or nothing is written and the quit beeps.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "harness/test_app.h"
#include "hostfs/atomic_file.h"
#include "hostfs/temporary_files.h"

namespace kf::test {
namespace {

namespace fs = std::filesystem;

// 502 is the record length savedPmode expects. A program that has read this file has pmode 0x42,
// which tells a loaded file from the defaults and from the 3 the tests set.
const std::string theirs(502, '\x42');  // what the user's file holds

// lstat does not follow links, so a link reports its own mode. A path that cannot be examined
// gives 0, the same as a file without permission bits.
mode_t modeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Sets the file's times `seconds` into the past, as a killed run leaves it.
void ageBy(const fs::path& p, int seconds) {
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  // The new time counts back from the file's own time, not from the clock, so the file should be
  // freshly written for `seconds` to be its real age.
  const timespec old[2] = {{st.st_mtim.tv_sec - seconds, 0}, {st.st_mtim.tv_sec - seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), old, 0), 0);
}

// Everything in the folder but what the case set up.
std::vector<std::string> namesIn(const fs::path& folder) {
  // Hidden names and the files a case made itself are included, so the expected lists must name
  // those too. Sorting is needed because a directory is read in no fixed order.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// prepare runs before the program starts and check after it has quit. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct SaveCase {
  const char* name;
  std::function<void(TestApp&)> prepare;
  bool written;  // whether the save writes the record
  std::function<void(TestApp&)> check;
};

// GoogleTest finds this by the namespace of SaveCase and would otherwise print the parameter as
// raw bytes.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SettingsSave : public testing::TestWithParam<SaveCase> {};

// Runs to the main screen, changes a setting, quits with Y.
TEST_P(SettingsSave, WritesAsTheUserMeantOrBeepsAndWritesNothing) {
  const SaveCase& c = GetParam();
  TestApp t;
  c.prepare(t);
  t.startToMainScreen();
  // A value that differs from the fill byte of `theirs`, so a written record can be told from an
  // untouched one.
  t.app().settings.pmode = 3;
  const int beepsBefore = t.beeps();
  t.key(keys::esc);
  t.key(asciiKey('y'));
  ASSERT_TRUE(t.exited());
  EXPECT_EQ(t.exitCode(), 0);
  EXPECT_EQ(t.beeps(), beepsBefore + (c.written ? 0 : 1));
  c.check(t);
  // No temporary may outlive the quit, whether the save worked or not. The one name let through is
  // planted by two cases, whose own checks say whether it must be gone or still there.
  for (const std::string& n : namesIn(t.root()))
    if (n != ".kestrafon-0BADF00D.part") {
      EXPECT_FALSE(isTemporaryName(n) || n.find(".saving") != std::string::npos) << n;
    }
}

// The mode is byte 7 of the record. A saved 3 gives "3", while an untouched `theirs` gives '0' +
// 0x42, the letter r. Another length is returned as text so that the failure message shows it.
std::string savedPmode(TestApp& t, const std::string& file) {
  const std::string saved = t.readFile(file);
  return saved.size() == 502 ? std::string(1, static_cast<char>('0' + saved[7])) : "size " + std::to_string(saved.size());
}

const SaveCase saveCases[] = {
    SaveCase{"ReadOnlyFileIsKept",
             [](TestApp& t) { t.writeFile("vorn56.dat", theirs); fs::permissions(t.hostPath("vorn56.dat"), fs::perms(0444)); },
             false,
             [](TestApp& t) {
               // Replacing a file by rename needs write permission on the folder only, so mode
               // 0444 would not by itself stop such a save.
               EXPECT_EQ(t.readFile("vorn56.dat"), theirs);
               EXPECT_EQ(modeOf(t.hostPath("vorn56.dat")), 0444u);
             }},
    SaveCase{"UnreadableFileIsNotOverwritten",
             [](TestApp& t) { t.writeFile("vorn56.dat", theirs); fs::permissions(t.hostPath("vorn56.dat"), fs::perms(0)); },
             false,
             [](TestApp& t) {
               // The mode is opened up first, since a test run without root could not read the
               // file back.
               fs::permissions(t.hostPath("vorn56.dat"), fs::perms(0600));
               EXPECT_EQ(t.readFile("vorn56.dat"), theirs);
             }},
    SaveCase{"PrivateFileStaysPrivate",
             [](TestApp& t) { t.writeFile("vorn56.dat", theirs); fs::permissions(t.hostPath("vorn56.dat"), fs::perms(0600)); },
             true,
             [](TestApp& t) {
               EXPECT_EQ(savedPmode(t, "vorn56.dat"), "3");
               // A replacement file made with default permissions would typically be readable by
               // others, so the old bits have to be carried over.
               EXPECT_EQ(modeOf(t.hostPath("vorn56.dat")), 0600u);
             }},
    SaveCase{"GroupWritableFileKeepsItsBits",
             [](TestApp& t) { t.writeFile("vorn56.dat", theirs); fs::permissions(t.hostPath("vorn56.dat"), fs::perms(0664)); },
             true,
             [](TestApp& t) { EXPECT_EQ(modeOf(t.hostPath("vorn56.dat")), 0664u); }},
    SaveCase{"LinkIsFollowedToItsFile",
             [](TestApp& t) {
               t.makeFolder("dotfiles");
               t.writeFile("dotfiles/kestrafon.dat", theirs);
               // The relative target is resolved from the folder that holds the link, not from the
               // working directory.
               fs::create_symlink("dotfiles/kestrafon.dat", t.hostPath("vorn56.dat"));
             },
             true,
             [](TestApp& t) {
               // A rename onto the link's own path would turn the link into a plain file and leave
               // the target old. The folder list also shows that no temporary stays beside the
               // target.
               EXPECT_TRUE(fs::is_symlink(t.hostPath("vorn56.dat")));
               EXPECT_EQ(savedPmode(t, "dotfiles/kestrafon.dat"), "3");
               EXPECT_EQ(namesIn(t.hostPath("dotfiles")), std::vector<std::string>{"kestrafon.dat"});
             }},
    SaveCase{"LinkToAFileNotYetThereMakesIt",
             [](TestApp& t) {
               t.makeFolder("dotfiles");
               // The link dangles at first, so the save has to create the target through it.
               fs::create_symlink(t.hostPath("dotfiles/new.dat"), t.hostPath("vorn56.dat"));
             },
             true,
             [](TestApp& t) {
               EXPECT_TRUE(fs::is_symlink(t.hostPath("vorn56.dat")));
               EXPECT_EQ(savedPmode(t, "dotfiles/new.dat"), "3");
             }},
    SaveCase{"LinkToAReadOnlyFileIsRefused",
             [](TestApp& t) {
               t.makeFolder("dotfiles");
               t.writeFile("dotfiles/kestrafon.dat", theirs);
               // The protection sits on the target, so looking at the link's own mode would miss
               // it.
               fs::permissions(t.hostPath("dotfiles/kestrafon.dat"), fs::perms(0444));
               fs::create_symlink("dotfiles/kestrafon.dat", t.hostPath("vorn56.dat"));
             },
             false,
             [](TestApp& t) { EXPECT_EQ(t.readFile("dotfiles/kestrafon.dat"), theirs); }},
    SaveCase{"LinkLoopIsRefused",
             [](TestApp& t) {
               // Each link names the other, so following them never reaches a file.
               fs::create_symlink("loop.dat", t.hostPath("vorn56.dat"));
               fs::create_symlink("vorn56.dat", t.hostPath("loop.dat"));
             },
             false,
             [](TestApp& t) { EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{"loop.dat", "vorn56.dat"})); }},
    SaveCase{"FolderInTheWayIsKept",
             [](TestApp& t) { t.makeFolder("vorn56.dat/keep"); },
             false,
             [](TestApp& t) { EXPECT_TRUE(fs::is_directory(t.hostPath("vorn56.dat/keep"))); }},
    SaveCase{"FifoInTheWayIsKept",
             [](TestApp& t) { ASSERT_EQ(::mkfifo(t.hostPath("vorn56.dat").c_str(), 0644), 0); },
             false,
             [](TestApp& t) { EXPECT_TRUE(fs::is_fifo(t.hostPath("vorn56.dat"))); }},
    SaveCase{"StaleTemporariesOfKilledSavesAreRemoved",
             [](TestApp& t) {
               t.writeFile(".vorn56.dat.saving", "half");  // the fixed name of earlier saves
               t.writeFile(".kestrafon-0BADF00D.part", "half");
               // A minute past the limit puts the file clearly on the stale side.
               ageBy(t.hostPath(".kestrafon-0BADF00D.part"), staleTemporarySeconds + 60);
             },
             true,
             [](TestApp& t) { EXPECT_EQ(namesIn(t.root()), std::vector<std::string>{"vorn56.dat"}); }},
    SaveCase{"ATemporaryStillBeingWrittenIsLeftAlone",
             [](TestApp& t) {
               // The same name as in the stale case, but with a fresh time: age decides what is
               // removed, not the name.
               t.writeFile(".kestrafon-0BADF00D.part", "growing");
               ASSERT_TRUE(stampNow(t.hostPath(".kestrafon-0BADF00D.part")));
             },
             true,
             [](TestApp& t) {
               EXPECT_EQ(namesIn(t.root()), (std::vector<std::string>{".kestrafon-0BADF00D.part", "vorn56.dat"}));
             }}};

INSTANTIATE_TEST_SUITE_P(Cases, SettingsSave, testing::ValuesIn(saveCases),
    [](const testing::TestParamInfo<SaveCase>& tested) { return std::string(tested.param.name); });

// A file system with no room left: the save fails, the old file is whole.
TEST(SettingsSaveFullDisk, BeepsAndKeepsTheOldFile) {
  TestApp t({.environment = {"VIRUZORE=C:\\small"}});
  t.makeFolder("small");
  const fs::path small = t.hostPath("small");
  if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "a small file system cannot be mounted here (it needs root with mount rights)";
  // Declared after t, so it is destroyed before t, and it also runs when an ASSERT leaves the test
  // early. MNT_DETACH lets the unmount succeed even if a file in there is still open.
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{small};
  // Written before the filler, while there is still room for it.
  t.writeFile("small/vorn56.dat", theirs);
  FILE* filler = std::fopen((small / "filler").c_str(), "wb");
  ASSERT_TRUE(filler);
  const std::string block(1024, 'x');
  // The flush after each block matters: fwrite alone may only fill the buffer and report success
  // on a full disk.
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
  }
  std::fclose(filler);

  t.startToMainScreen();
  // Proves that the settings came from the small file system, so the save will go there too.
  EXPECT_EQ(t.app().settings.pmode, 0x42);
  t.app().settings.pmode = 3;
  const int beepsBefore = t.beeps();
  t.key(keys::esc);
  t.key(asciiKey('y'));
  ASSERT_TRUE(t.exited());
  EXPECT_EQ(t.exitCode(), 0);
  EXPECT_EQ(t.beeps(), beepsBefore + 1);
  EXPECT_EQ(t.readFile("small/vorn56.dat"), theirs);
  EXPECT_EQ(namesIn(small), (std::vector<std::string>{"filler", "vorn56.dat"}));
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// A settings file in the start folder that another user planted: never
// read, never written through; the user's configuration folder is used and
// the title screen says so. Root counts as the user here, so the planting
// user is another uid; the case needs root to give files away.
struct PlantedCase {
  const char* name;
  bool link;  // a link to the user's notes, else a file of theirs
};

class PlantedSettings : public testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedSettings, IsPassedOverAndTheUserIsTold) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  constexpr uid_t otherUser = 12345;
  TestApp t({.environment = {"XDG_CONFIG_HOME={root}/config"}});
  const std::string notes(8893, 'n');
  t.writeFile("notes.txt", notes);
  const fs::path planted = t.hostPath("vorn56.dat");
  if (GetParam().link) {
    fs::create_symlink(t.hostPath("notes.txt"), planted);
  } else {
    t.writeFile("vorn56.dat", theirs);
    // Anyone may write this file, so its mode gives no reason to pass it over and only the owner
    // does.
    ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
  }
  // lchown changes the link itself; chown would follow it and give away notes.txt instead.
  ASSERT_EQ(::lchown(planted.c_str(), otherUser, otherUser), 0);
  // Stops at the title screen, where the notice is shown; the Enter below goes on from there.
  t.start();
  EXPECT_EQ(t.text(22, 1, 28), "vorn56.dat here is not yours");
  t.key(keys::enter);
  EXPECT_NE(t.app().settings.pmode, 0x42);  // not read
  t.app().settings.pmode = 3;
  t.key(keys::esc);
  t.key(asciiKey('y'));
  ASSERT_TRUE(t.exited());
  EXPECT_EQ(t.readFile("notes.txt"), notes);
  // Through the link this name would read notes.txt, which is already checked above.
  if (!GetParam().link) {
    EXPECT_EQ(t.readFile("vorn56.dat"), theirs);
  }
  EXPECT_EQ(savedPmode(t, "config/kestrafon/vorn56.dat"), "3");
}

INSTANTIATE_TEST_SUITE_P(Cases, PlantedSettings,
                         testing::Values(PlantedCase{"LinkOfAnotherUser", true}, PlantedCase{"FileOfAnotherUser", false}),
                         [](const testing::TestParamInfo<PlantedCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace kf::test
