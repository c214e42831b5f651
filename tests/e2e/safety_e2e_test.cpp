// The real program in tmux under what ends or limits it from outside: a
// termination signal keeps the settings and leaves nothing half made, a
// file size limit is a full disk, and a settings file another user planted
// is passed over by an ordinary user.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "e2e/e2e_support.h"
#include "e2e/tmux_session.h"
#include "harness/test_names.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

constexpr size_t pmodeOffset = 7;  // of the settings record

class SafetyInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder = makeTempFolder();
    control = makeTempFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_FALSE(control.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
    if (!control.empty()) fs::remove_all(control, ignored);
  }
  void write(const std::string& name, const std::string& content) {
    std::ofstream(folder / name, std::ios::binary) << content;
  }
  // `prefix` runs before the program in the same shell (a limit, a user).
  void startProgram(const std::string& prefix = "", const std::string& program = KESTRAFON_BINARY) {
    const std::string c = control.string();
    const std::string command = "sh -c 'cd " + folder.string() + " && echo $$ > " + c + "/pid; " + prefix + " " +
                                program + "; echo $? > " + c + "/status.tmp; mv " + c + "/status.tmp " + c + "/status'";
    ASSERT_TRUE(tmux.start(command));
    ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
  }
  int programPid() { return kestrafonChildOf(std::stoi(slurp(control / "pid"))); }
  void toMainScreen() {
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone(" Press a key ")) << tmux.capture();
  }
  // The status the shell wrote once the program ended: the file may be
  // there a moment before its line is.
  std::string exitStatus() {
    auto written = [&](const std::string&) {
      const std::string s = fs::exists(control / "status") ? slurp(control / "status") : "";
      return !s.empty() && s.back() == '\n';
    };
    if (!tmux.waitUntil(written)) return "none";
    return slurp(control / "status");
  }
  fs::path savedSettings() { return fs::path(tmux.configHome()) / "kestrafon" / "vorn56.dat"; }
  // Names in the start folder.
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The redirect of the entry under the bar into `target`, up to Enter.
  void redirectTo(const std::string& target) {
    tmux.sendKeys({"End"});  // the bar on the only file, after . and ..
    tmux.sendKeys({"r"});
    ASSERT_TRUE(tmux.waitForText("[R]edirect to an ASCII file")) << tmux.capture();
    tmux.sendKeys({"r"});
    ASSERT_TRUE(tmux.waitForText("Enter Filename to Redirect")) << tmux.capture();
    tmux.sendText(target);
  }

  fs::path folder;
  fs::path control;  // the shell's notes: pid and exit status
  TmuxSession tmux;
};

class SignalKeepsSettings : public SafetyInTmux, public ::testing::WithParamInterface<int> {};

// The terminal closed or the program told to end: the settings changed
// since the start are kept as a quit keeps them.
TEST_P(SignalKeepsSettings, LikeAQuit) {
  startProgram();
  toMainScreen();
  tmux.sendKeys({"3"});  // print mode 3
  ASSERT_TRUE(tmux.waitForText("Pmode: III")) << tmux.capture();
  const int pid = programPid();
  ASSERT_GT(pid, 0);
  kill(pid, GetParam());
  EXPECT_EQ(exitStatus(), std::to_string(128 + GetParam()) + "\n");
  const std::string saved = slurp(savedSettings());
  ASSERT_EQ(saved.size(), 502u);
  EXPECT_EQ(saved[pmodeOffset], 3);
}

INSTANTIATE_TEST_SUITE_P(TermAndHup, SignalKeepsSettings, ::testing::Values(SIGTERM, SIGHUP),
                         kf::test::namedBy([](int signal) { return signal == SIGTERM ? "SIGTERM" : "SIGHUP"; }));

// The redirect's file is in hand (its source went away, and the box waits
// for a key): SIGTERM removes it, and the target's name never appears.
TEST_F(SafetyInTmux, SigtermDuringARedirectLeavesNothingHalfMade) {
  write("A.TXT", "text\r\n");
  startProgram();
  toMainScreen();
  redirectTo("OUT.TXT");
  fs::remove(folder / "A.TXT");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("File not found!  Press a key")) << tmux.capture();
  const std::vector<std::string> during = names();
  ASSERT_EQ(during.size(), 1u);
  EXPECT_EQ(during[0].rfind(".kestrafon-", 0), 0u) << during[0];
  const int pid = programPid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(exitStatus(), std::to_string(128 + SIGTERM) + "\n");
  EXPECT_EQ(names(), std::vector<std::string>{});
}

// Past the file size limit a write is short, as on a full disk: the
// redirect says so and removes what it wrote; the program goes on.
TEST_F(SafetyInTmux, AFileSizeLimitIsAFullDiskForARedirect) {
  std::string text;
  while (text.size() < 64 * 1024) text += "a line of text that fills the file\r\n";
  write("A.TXT", text);
  startProgram("ulimit -f 16;");
  toMainScreen();
  redirectTo("OUT.TXT");
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("DISK FULL! Save not complete.")) << tmux.capture();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForTextGone("DISK FULL! Save not complete.")) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("Quit Kestrafon?")) << tmux.capture();
  tmux.sendKeys({"y"});
  EXPECT_EQ(exitStatus(), "0\n");
  EXPECT_EQ(names(), std::vector<std::string>{"A.TXT"});
  EXPECT_EQ(fs::file_size(savedSettings()), 502u);
}

// A shared folder (mode 1777) where another user planted vorn56.dat as a
// link to the victim's notes: the victim, an ordinary user, starts the
// program there and quits. The notes stay whole; the settings go to the
// victim's own folder, and the title screen said why.
TEST_F(SafetyInTmux, AnOrdinaryUserPassesOverASettingsLinkAnotherUserPlanted) {
  if (geteuid() != 0) GTEST_SKIP() << "making two other users' files needs root";
  if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "setpriv (util-linux) is not installed";
  constexpr uid_t victim = 65534, planter = 12345;
  ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
  const std::string notes(8893, 'n');
  write("notes.txt", notes);
  ASSERT_EQ(chown((folder / "notes.txt").c_str(), victim, victim), 0);
  ASSERT_EQ(chmod((folder / "notes.txt").c_str(), 0600), 0);
  fs::create_symlink(folder / "notes.txt", folder / "vorn56.dat");
  ASSERT_EQ(lchown((folder / "vorn56.dat").c_str(), planter, planter), 0);
  ASSERT_EQ(chown(tmux.configHome().c_str(), victim, victim), 0);
  // The program must be reachable by the victim.
  if (access(KESTRAFON_BINARY, X_OK) != 0) GTEST_SKIP() << "the program cannot be run from here";
  startProgram("setpriv --reuid=65534 --regid=65534 --clear-groups");
  EXPECT_EQ(columns(tmux.captureLines().at(22), 1, 28), "vorn56.dat here is not yours");
  toMainScreen();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("Quit Kestrafon?")) << tmux.capture();
  tmux.sendKeys({"y"});
  EXPECT_EQ(exitStatus(), "0\n");
  EXPECT_EQ(slurp(folder / "notes.txt"), notes);
  EXPECT_TRUE(fs::is_symlink(folder / "vorn56.dat"));
  struct stat st {};
  ASSERT_EQ(stat(savedSettings().c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 502);
  EXPECT_EQ(st.st_uid, victim);
}

}  // namespace
}  // namespace kf::e2e
