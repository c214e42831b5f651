// The tmux helper itself, on a program that shows its input as it comes:
// cat -v prints control bytes as ^X and ESC as ^[.
#include "e2e/tmux_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "e2e/process_runner.h"

namespace kf::e2e {
namespace {

// Gives each test a fresh session in which cat -v already runs; the session is a member, so its
// destructor ends it after each test.
class TmuxSessionTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    // Raw mode hands control bytes to cat instead of letting the terminal act on them or wait for
    // a line end. With echo off each byte shows once, in cat's notation.
    ASSERT_TRUE(session.start("sh -c 'stty raw -echo; exec cat -v'"));
  }
  TmuxSession session;
};

TEST_F(TmuxSessionTest, SendsKeysTextAndBytesAndReadsThemBack) {
  ASSERT_TRUE(session.sendText("hello"));
  ASSERT_TRUE(session.sendKeys({"C-a", "Up"}));
  ASSERT_TRUE(session.sendBytes("\x1b[<0;11;6M"));
  // The three sends arrive in order on one line: hello, C-a as ^A, Up as ^[[A, then the mouse
  // report with its ESC shown as ^[.
  EXPECT_TRUE(session.waitForText("hello^A^[[A^[[<0;11;6M")) << session.capture();
}

TEST(TmuxSession, ReadsTheScreenAndTheExitStatus) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession session;
  // read holds the command open until Enter, so the status can be checked both before and after
  // the end.
  ASSERT_TRUE(session.start("sh -c 'echo bye; read x; exit 3'"));
  ASSERT_TRUE(session.waitForText("bye"));
  EXPECT_EQ(session.captureLines().at(0), "bye");
  EXPECT_FALSE(session.exitStatus());
  ASSERT_TRUE(session.sendKeys({"Enter"}));
  ASSERT_TRUE(session.waitForExit()) << session.capture();
  EXPECT_EQ(session.exitStatus(), 3);
}

TEST(TmuxSession, ResizesTheWindow) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession session;
  // stty size prints rows before columns: 80 x 25 shows as "25 80", and resize(60, 20) as "20 60".
  // The second stty waits for Enter, so it runs after the resize.
  ASSERT_TRUE(session.start("sh -c 'stty size; read x; stty size; sleep 5'"));
  ASSERT_TRUE(session.waitForText("25 80"));
  ASSERT_TRUE(session.resize(60, 20));
  ASSERT_TRUE(session.sendKeys({"Enter"}));
  EXPECT_TRUE(session.waitForText("20 60")) << session.capture();
}

// Not a test: a test process that starts a session and vanishes without
// ending it, as a killed one does.
TEST(TmuxSessionOwner, DISABLED_StartsAndVanishes) {
  TmuxSession session;
  ASSERT_TRUE(session.start("sh -c 'echo running; sleep 300'"));
  ASSERT_TRUE(session.waitForText("running"));
  std::printf("socket=%s\n", session.socketPath().c_str());
  // _Exit flushes no streams and runs no destructors, so the socket line must be pushed out here,
  // while the session stays unended.
  std::fflush(stdout);
  std::_Exit(0);
}

std::string thisProgram() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink adds no terminating null, so the length comes from n; a failure gives an empty
  // string.
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

bool serverAnswers(const std::string& socket) {
  return runProcess({"tmux", "-S", socket, "list-sessions"}).exitCode == 0;
}

TEST(TmuxSession, TheServerOfAVanishedTestProcessEndsAndItsSocketGoes) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  // The child is this same binary, told to run just the disabled test. The shard variables go,
  // since a sharded child could leave that one test to another shard and print no socket.
  const ProcessResult owner = runProcess({"env", "-u", "GTEST_SHARD_INDEX", "-u", "GTEST_TOTAL_SHARDS", thisProgram(),
                                          "--gtest_also_run_disabled_tests",
                                          "--gtest_filter=TmuxSessionOwner.DISABLED_StartsAndVanishes"});
  const size_t at = owner.output.find("socket=");
  ASSERT_NE(at, std::string::npos) << owner.output;
  // "socket=" has 7 characters, and the path runs up to the line end: "socket=/x\n" at 0 gives
  // substr(7, 9 - 0 - 7), which is "/x".
  const std::string socket = owner.output.substr(at + 7, owner.output.find('\n', at) - at - 7);
  bool ended = false;
  for (int i = 0; i < 100 && !ended; ++i) {
    ended = !serverAnswers(socket);
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(ended) << "the server at " << socket << " still runs";
  // A new session sweeps away whatever is left of it.
  const TmuxSession next;
  EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
  EXPECT_FALSE(serverAnswers(socket));
}

// An environment variable set for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may make getenv's pointer invalid.
    if (const char* old = std::getenv(name)) before_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedVariable() {
    // A variable that was not set before is removed again rather than left empty.
    if (before_)
      ::setenv(name_, before_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> before_;
};

TEST(TmuxSession, TheCommandRunsInAPinnedLocaleAndZoneWhateverTheTestHas) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  // These values differ from the expected ones, so the text can't match by inheriting the test's
  // environment.
  const ScopedVariable lang("LANG", "de_DE.ISO-8859-1"), all("LC_ALL", "POSIX"), zone("TZ", "America/Los_Angeles"),
      shard("GTEST_SHARD_INDEX", "1");
  TmuxSession session;
  ASSERT_TRUE(session.start("sh -c 'echo \"[$LANG|$LC_ALL|$TZ|${GTEST_SHARD_INDEX:-none}]\"; sleep 60'"));
  EXPECT_TRUE(session.waitForText("[C.UTF-8|C.UTF-8|UTC0|none]")) << session.capture();
}

}  // namespace
}  // namespace kf::e2e
