/*
 * Raises real signals against a SignalRelay and checks what it notes, when it wakes the program
 * and what it writes. The fixture gives the relay a temporary file as its terminal; take() then
 * returns and clears the notes. Signals that end the process are raised in a child made by
 * EXPECT_EXIT, and the parent reads the bytes the child left in the file. Installing is exclusive
 * for the whole process, so each test must uninstall before the next.
 */
#include "terminal/signal_relay.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace kf {
namespace {

constexpr const char* resetBytes = "\x18<reset>";

// Where the relay writes its reset bytes: a temporary file stands in for
// the terminal, so that what a dying child wrote can be read afterwards.
class SignalRelayTest : public testing::Test {
 protected:
  void SetUp() override {
    file = std::tmpfile();
    ASSERT_NE(file, nullptr);
  }
  void TearDown() override {
    // Uninstalling comes first, so that no handler is left with a closed descriptor. Some tests
    // have already uninstalled by then, so a second call must do no harm.
    relay.uninstall();
    std::fclose(file);
  }
  bool install(SignalRelay& r) {
    std::string error;
    return r.install(fileno(file), fileno(file), termios{}, resetBytes, error);
  }
  std::string written() {
    std::string out;
    std::rewind(file);
    // c is an int so that a byte 0xFF is not taken for EOF.
    for (int c; (c = std::fgetc(file)) != EOF;) out.push_back(static_cast<char>(c));
    return out;
  }
  static bool awake(int fd) {
    // The timeout of 0 makes this a look without waiting.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
  }

  SignalRelay relay;
  FILE* file = nullptr;
};

TEST_F(SignalRelayTest, NotesResizeAndResumeAndWakesTheProgram) {
  ASSERT_TRUE(install(relay));
  EXPECT_FALSE(awake(relay.wakeFd()));
  ::raise(SIGWINCH);
  EXPECT_TRUE(awake(relay.wakeFd()));
  SignalNotes notes = relay.take();
  EXPECT_TRUE(notes.resized);
  EXPECT_FALSE(notes.resumed);
  EXPECT_FALSE(awake(relay.wakeFd()));
  ::raise(SIGCONT);
  notes = relay.take();
  EXPECT_TRUE(notes.resumed);
  EXPECT_FALSE(notes.resized);
  EXPECT_EQ(written(), "");  // nothing of this touches the terminal
}

TEST_F(SignalRelayTest, TerminationWaitsForTheSafePoint) {
  ASSERT_TRUE(install(relay));
  ::raise(SIGHUP);
  EXPECT_EQ(relay.take().terminate, SIGHUP);
  EXPECT_EQ(written(), "");
  relay.uninstall();  // also calls off the grace period
}

TEST_F(SignalRelayTest, OneAtATimeAndHandlersGivenBack) {
  struct sigaction before {};
  ::sigaction(SIGWINCH, nullptr, &before);
  ASSERT_TRUE(install(relay));
  SignalRelay second;
  std::string error;
  EXPECT_FALSE(second.install(fileno(file), fileno(file), termios{}, resetBytes, error));
  EXPECT_EQ(error, "another terminal console is already open");
  EXPECT_TRUE(SignalRelay::anyInstalled());
  relay.uninstall();
  EXPECT_FALSE(SignalRelay::anyInstalled());
  struct sigaction after {};
  ::sigaction(SIGWINCH, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  EXPECT_TRUE(install(second));
  second.uninstall();
}

using SignalRelayDeathTest = SignalRelayTest;

void noCoreDump() {
  // Called only in the child, because an unprivileged process cannot raise a lowered hard limit
  // again.
  rlimit none{};
  ::setrlimit(RLIMIT_CORE, &none);
}

TEST_F(SignalRelayDeathTest, CrashResetsTheTerminalThenDiesOfTheSignal) {
  EXPECT_EXIT(
      {
        noCoreDump();
        install(relay);
        ::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "");
  EXPECT_EQ(written(), resetBytes);
}

// The first SIGTERM is only noted and raise returns; the second exits with 128 + 15 = 143.
TEST_F(SignalRelayDeathTest, SecondTerminationSignalEndsAtOnce) {
  EXPECT_EXIT(
      {
        install(relay);
        ::raise(SIGTERM);
        ::raise(SIGTERM);
      },
      testing::ExitedWithCode(128 + SIGTERM), "");
  EXPECT_EQ(written(), resetBytes);
}

}  // namespace
}  // namespace kf
