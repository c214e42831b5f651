// The real program in a real terminal: tmux runs build/kestrafon, keys and
// SGR mouse reports go in, the screen comes out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/e2e_support.h"
#include "e2e/tmux_session.h"
#include "harness/sanitizers.h"
#include "harness/test_names.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

// The program in a fresh folder, started by a shell that records its pid
// and the terminal modes before and after it.
class ProgramInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
  }
  // GoogleTest calls this after a skipped or failed SetUp too, so the folder can still be empty
  // here.
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }

  void startProgram(const std::string& environment = "") {
    // The order matters: pid holds the shell's own number and is there before the program starts,
    // status follows the program's end, and modes.after comes last, by a rename. Once modes.after
    // exists, it and status are complete, which is what finished() relies on.
    const std::string command = "sh -c 'cd " + folder.string() + " && stty -g > modes.before; echo $$ > pid; " +
                                environment + " " KESTRAFON_BINARY "; echo $? > status; stty -g > modes.tmp; mv modes.tmp modes.after'";
    ASSERT_TRUE(tmux.start(command));
    ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
  }
  // The shell execs nothing: the program is its child, so find it by parent.
  int programPid() { return kestrafonChildOf(std::stoi(slurp(folder / "pid"))); }
  void toMainScreen() {
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone(" Press a key ")) << tmux.capture();
  }
  // Rows and columns count from zero; the 17 columns are the two leading blanks and the 15
  // characters of the question.
  bool quitMenuShown() { return columns(tmux.captureLines().at(5), 57, 17) == "  Quit Kestrafon?"; }
  void openQuitMenu() {
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("Quit Kestrafon?")) << tmux.capture();
    ASSERT_TRUE(quitMenuShown()) << tmux.capture();
  }
  bool finished() { return tmux.waitUntil([&](const std::string&) { return fs::exists(folder / "modes.after"); }); }

  fs::path folder;
  TmuxSession tmux;
};

TEST_F(ProgramInTmux, TitleQuitMenuAndAYesThatRestoresTheTerminal) {
  startProgram();
  auto lines = tmux.captureLines();
  EXPECT_EQ(columns(lines.at(23), 55, 13), " Press a key ");
  EXPECT_EQ(columns(lines.at(24), 74, 5), "00005");
  toMainScreen();

  // Three answers that must leave the program running: n, Escape and a right click. Each wait for
  // the question to go keeps the next openQuitMenu from matching the menu that is still closing.
  openQuitMenu();
  tmux.sendKeys({"n"});
  ASSERT_TRUE(tmux.waitForTextGone("Quit Kestrafon?"));
  openQuitMenu();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForTextGone("Quit Kestrafon?"));
  openQuitMenu();
  // Button 2 is the right one, and SGR reports count from 1: 61;11 is column 60, row 10 from zero.
  // M is the press, m the release.
  tmux.sendBytes("\x1b[<2;61;11M");
  tmux.sendBytes("\x1b[<2;61;11m");
  ASSERT_TRUE(tmux.waitForTextGone("Quit Kestrafon?"));

  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForText("Quit Kestrafon?"));
  tmux.sendKeys({"y"});
  ASSERT_TRUE(finished()) << tmux.capture();
  EXPECT_EQ(slurp(folder / "status"), "0\n");
  EXPECT_EQ(slurp(folder / "modes.after"), slurp(folder / "modes.before"));
  // No settings file in the start folder: it goes to the configuration folder.
  EXPECT_EQ(fs::file_size(fs::path(tmux.configHome()) / "kestrafon" / "vorn56.dat"), 502u);
  EXPECT_FALSE(fs::exists(folder / "vorn56.dat"));
}

TEST_F(ProgramInTmux, AClickAboveTheQuitMenuIsClampedOntoItsYesRow) {
  startProgram();
  toMainScreen();
  openQuitMenu();
  // Row 2 lies above the menu's pointer area (rows 7 to 9): the pointer stops
  // on the top limit, the Yes row.
  tmux.sendBytes("\x1b[<0;61;3M");
  tmux.sendBytes("\x1b[<0;61;3m");
  // No key was sent, so the click alone has to answer Yes.
  ASSERT_TRUE(finished()) << tmux.capture();
  EXPECT_EQ(slurp(folder / "status"), "0\n");
}

class EndedBySignal : public ProgramInTmux, public ::testing::WithParamInterface<int> {};

// The signal goes to the program alone; the shell around it lives on to write status and the
// modes.
TEST_P(EndedBySignal, RestoresTheTerminal) {
  startProgram();
  const int pid = programPid();
  ASSERT_GT(pid, 0);
  kill(pid, GetParam());
  ASSERT_TRUE(finished()) << tmux.capture();
  // A shell reports a child killed by signal N as 128 + N: 143 for SIGTERM (15), 129 for SIGHUP
  // (1).
  EXPECT_EQ(slurp(folder / "status"), std::to_string(128 + GetParam()) + "\n");
  EXPECT_EQ(slurp(folder / "modes.after"), slurp(folder / "modes.before"));
}

INSTANTIATE_TEST_SUITE_P(TermAndHup, EndedBySignal, ::testing::Values(SIGTERM, SIGHUP),
                         kf::test::namedBy([](int signal) { return signal == SIGTERM ? "SIGTERM" : "SIGHUP"; }));

TEST_F(ProgramInTmux, StopAndContinueRepaints) {
  startProgram();
  toMainScreen();
  openQuitMenu();
  const int pid = programPid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTSTP);
  // The menu has to be gone before SIGCONT, or the next wait could match the old picture and prove
  // no repaint.
  ASSERT_TRUE(tmux.waitForTextGone("Quit Kestrafon?")) << tmux.capture();
  kill(pid, SIGCONT);
  ASSERT_TRUE(tmux.waitForText("Quit Kestrafon?")) << tmux.capture();
  EXPECT_TRUE(quitMenuShown());
  tmux.sendKeys({"y"});
  ASSERT_TRUE(finished());
  EXPECT_EQ(slurp(folder / "status"), "0\n");
}

TEST_F(ProgramInTmux, ASmallTerminalShowsANoticeUntilItIsLargeEnough) {
  startProgram();
  ASSERT_TRUE(tmux.resize(60, 20));
  ASSERT_TRUE(tmux.waitForTextGone(" Press a key ")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("80"), std::string::npos) << tmux.capture();
  ASSERT_TRUE(tmux.resize(80, 25));
  ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
}

TEST_F(ProgramInTmux, WaitingForAKeyUsesNoCpuAndLittleMemory) {
  if (kf::test::underSanitizers) GTEST_SKIP() << "CPU time and memory are the sanitizers' here, not the program's";
  startProgram();
  toMainScreen();
  const int pid = programPid();
  ASSERT_GT(pid, 0);
  auto cpuTicks = [&] {
    std::istringstream stat(slurp("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    long utime = 0, stime = 0;
    // Fields 14 and 15 are the user and system time in clock ticks. Splitting at blanks finds them
    // only while the program's name, field 2, has no space in it.
    for (int i = 1; i <= 15 && stat >> field; ++i) {
      if (i == 14) utime = std::stol(field);
      if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
  };
  // Taken after the main screen is up, so the cost of starting is left out.
  const long before = cpuTicks();
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const long used = cpuTicks() - before;
  // At 100 ticks a second the limit is 5 ticks, 50 ms in two seconds.
  EXPECT_LE(used, sysconf(_SC_CLK_TCK) / 20) << "ticks of CPU while waiting two seconds";

  std::istringstream status(slurp("/proc/" + std::to_string(pid) + "/status"));
  // Stays -1 when no VmHWM line is found; the check for more than 0 catches that, since -1 would
  // pass the upper limit.
  long peakKb = -1;
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) peakKb = std::stol(line.substr(6));
  EXPECT_GT(peakKb, 0);
  EXPECT_LT(peakKb, 10 * 1024) << "peak resident memory in KiB";
}

}  // namespace
}  // namespace kf::e2e
