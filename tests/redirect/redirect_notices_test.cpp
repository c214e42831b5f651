// The notices of the redirect that close by themselves, read from the
// screens the program showed while it paused: the entry that is not a
// file, a target that cannot be created, and a disk that fills up.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "print/engine_fixture.h"
#include "harness/no_write_folder.h"
#include "redirect/redirect.h"

namespace kf::test {
namespace {

class RedirectNotices : public PrintEngineTest {
 protected:
  RedirectNotices() : redirect(screen, dos, settings, browser, engine.job) {}
  // Whether a screen the program showed had `text` at (row, col).
  bool shown(int row, int col, const std::string& text) const {
    for (const std::vector<std::string>& rows : console.presented)
      if (rows[row].compare(col, text.size(), text) == 0) return true;
    return false;
  }
  // Redirects the entry under the bar in a child process whose files may
  // grow only so far, as on a full disk, and returns what `check` then
  // finds there (its exit status; noLimit when the limit cannot be set).
  static constexpr int noLimit = 100;
  int redirectWithFileSizeLimit(rlim_t bytes, const std::function<int()>& check) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = bytes;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(noLimit);
      redirect.redirectEntryUnderBar();
      _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  Redirect redirect;
};

TEST_F(RedirectNotices, AFolderIsNotAValidTextFile) {
  std::filesystem::create_directory(drive.path() / "SUB");
  showList({"SUB"});
  redirect.redirectEntryUnderBar();
  EXPECT_TRUE(shown(9, 22, "This is not a Valid Text File!"));
  EXPECT_EQ(console.beeps(), 1);
  EXPECT_EQ(text(9, 22, 30), std::string(30, ' '));
  EXPECT_EQ(screen.windowDepth(), 0);
}

struct CreateCase {
  std::string name, target, message;
};

class TargetNotCreated : public RedirectNotices, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(TargetNotCreated, ShowsTheCauseAndCopiesNothing) {
  drive.write("A.TXT", numberedLines(10));
  showList({"A.TXT"});
  typed(GetParam().target);
  keys({keys::enter});
  // Nothing was written: the list is not read again.
  EXPECT_EQ(redirect.redirectEntryUnderBar(), Outcome::nothing());
  EXPECT_TRUE(shown(13, 8, GetParam().message));
  EXPECT_EQ(screen.windowDepth(), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(Redirect, TargetNotCreated,
                         ::testing::Values(CreateCase{"NoSuchFolder", "NOPE\\OUT.TXT", "Path not found!"},
                                           CreateCase{"NoSuchDrive", "Q:\\OUT.TXT", "Incorrect Drive"}),
                         [](const auto& tested) { return tested.param.name; });

// A folder exists, so the overwrite question comes first; the answer Y
// then fails, and the cause stands alone on the row.
TEST_F(RedirectNotices, AFolderAsTheTargetIsNotOverwritten) {
  std::filesystem::create_directory(drive.path() / "SUB");
  drive.write("A.TXT", numberedLines(10));
  showList({"A.TXT"});
  typed("SUB");
  keys({keys::enter, asciiKey('y')});
  redirect.redirectEntryUnderBar();
  EXPECT_TRUE(shown(13, 9, " File Exist!  Overwrite? (y/n)"));
  EXPECT_TRUE(shown(13, 8, "No Access" + std::string(23, ' ')));
  EXPECT_TRUE(std::filesystem::is_directory(drive.path() / "SUB"));
  EXPECT_EQ(drive.read("A.TXT"), numberedLines(10));
}

// A full disk: the file size limit makes the host refuse the rest of a write
// as a full disk would. In a child process, so that the limit stays there.
TEST_F(RedirectNotices, ADiskFullRemovesThePartialTargetAndKeepsTheSource) {
  const std::string source = numberedLines(5000);
  ASSERT_GT(source.size(), 3 * Redirect::chunkSize);
  drive.write("A.TXT", source);
  showList({"A.TXT"});
  typed("OUT.TXT");
  keys({keys::enter, keys::space});
  const int faults = redirectWithFileSizeLimit(2 * Redirect::chunkSize - 1000, [&] {
    int found = 0;
    if (!shown(9, 26, " DISK FULL! Save not complete.")) found |= 1;
    if (!shown(11, 7, " DELETING FILE ...OUT.TXT")) found |= 2;
    if (drive.exists("OUT.TXT")) found |= 4;
    if (drive.read("A.TXT") != source) found |= 8;
    if (screen.windowDepth() != 0) found |= 16;
    return found;
  });
  if (faults == noLimit) GTEST_SKIP() << "the file size limit cannot be set here";
  // 1 and 2: the notices, 4: the target is still there, 8: the source
  // changed, 16: a window left open.
  EXPECT_EQ(faults, 0);
  EXPECT_FALSE(drive.exists("OUT.TXT"));
  EXPECT_EQ(drive.read("A.TXT"), source);
}

TEST_F(RedirectNotices, ADiskFullKeepsTheFileTheCopyWasToReplace) {
  const std::string source = numberedLines(5000);
  const std::string old = "the old target, kept\r\n";
  drive.write("A.TXT", source);
  drive.write("OUT.TXT", old);
  showList({"A.TXT"});
  typed("OUT.TXT");
  keys({keys::enter, asciiKey('y'), keys::space});
  const int faults = redirectWithFileSizeLimit(2 * Redirect::chunkSize - 1000, [&] {
    int found = 0;
    if (!shown(9, 26, " DISK FULL! Save not complete.")) found |= 1;
    if (drive.read("OUT.TXT") != old) found |= 2;
    if (drive.read("A.TXT") != source) found |= 4;
    return found;
  });
  if (faults == noLimit) GTEST_SKIP() << "the file size limit cannot be set here";
  // 1: the notice, 2: the old file changed, 4: the source changed.
  EXPECT_EQ(faults, 0);
  EXPECT_EQ(drive.read("OUT.TXT"), old);
  // Nothing of the cut copy is left beside it.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(drive.path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u);
}

struct WriteFailCase {
  std::string name;
  bool targetExists;
};

class RedirectWriteFails : public RedirectNotices, public ::testing::WithParamInterface<WriteFailCase> {
 protected:
  void SetUp() override {
    if (!folder.refusesWrites())
      GTEST_SKIP() << "mounting a hugetlbfs needs root with the right to mount (not given here)";
  }
  NoWriteFolder folder{drive.path() / "HUGE"};
};

// The write error, not the full disk: its own box, and neither the source
// nor a file the copy was to replace is lost; nothing half made is left.
TEST_P(RedirectWriteFails, ShowsTheWriteErrorAndKeepsEveryFile) {
  const std::string source = numberedLines(100);
  drive.write("A.TXT", source);
  if (GetParam().targetExists) {
    const int fd = ::open((drive.path() / "HUGE" / "OUT.TXT").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  showList({"A.TXT"});
  typed("HUGE\\OUT.TXT");
  keys({keys::enter});
  if (GetParam().targetExists) keys({asciiKey('y')});
  redirect.redirectEntryUnderBar();
  EXPECT_TRUE(shown(11, 7, "WRITE ERROR!   Disk in drive? "));
  EXPECT_FALSE(shown(9, 26, " DISK FULL! Save not complete."));
  EXPECT_EQ(screen.windowDepth(), 0);
  EXPECT_EQ(drive.read("A.TXT"), source);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(drive.path() / "HUGE"))
    left.push_back(entry.path().filename().string());
  // An old target stays; a new one never appears.
  EXPECT_EQ(left, GetParam().targetExists ? std::vector<std::string>{"OUT.TXT"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Redirect, RedirectWriteFails,
                         ::testing::Values(WriteFailCase{"NewTarget", false}, WriteFailCase{"ExistingTarget", true}),
                         [](const auto& tested) { return tested.param.name; });

}  // namespace
}  // namespace kf::test
