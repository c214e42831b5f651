// Opening the terminal console where it cannot work. (On a real terminal it
// is tested end to end, in tmux.)
#include "terminal/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <string>

namespace kf {
namespace {

// A pseudo-terminal: its far end is a terminal as far as isatty goes.
struct PseudoTerminal {
  // O_NOCTTY keeps the pair from becoming the controlling terminal of the test process. If any
  // step fails, terminal stays -1, which the tests check before they use it.
  PseudoTerminal() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
      terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (terminal >= 0) ::close(terminal);
    if (master >= 0) ::close(master);
  }
  int master = -1;
  int terminal = -1;
};

struct Pipe {
  Pipe() { ok = ::pipe(fds) == 0; }
  ~Pipe() {
    if (ok) {
      ::close(fds[0]);
      ::close(fds[1]);
    }
  }
  int fds[2] = {-1, -1};
  bool ok = false;
};

// The environment belongs to the whole process, so the old TERM has to come back for later tests.
// It is copied, since setenv may invalidate the pointer from getenv, and hadOld_ tells an unset
// variable from an empty one.
class ScopedTerm {
 public:
  explicit ScopedTerm(const char* value) {
    if (const char* old = std::getenv("TERM")) old_ = old, hadOld_ = true;
    ::setenv("TERM", value, 1);
  }
  ~ScopedTerm() {
    if (hadOld_)
      ::setenv("TERM", old_.c_str(), 1);
    else
      ::unsetenv("TERM");
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

TEST(TerminalConsoleOpen, RefusesWhatIsNotATerminal) {
  Pipe pipe;
  PseudoTerminal pty;
  ASSERT_TRUE(pipe.ok);
  ASSERT_GE(pty.terminal, 0);
  struct Case {
    int in, out;
    const char* message;
  };
  // One side is a pipe and the other a real pseudo-terminal, so each row can fail for one reason
  // only.
  const Case cases[] = {
      {pipe.fds[0], pty.terminal, "standard input is not a terminal"},
      {pty.terminal, pipe.fds[1], "standard output is not a terminal"},
  };
  for (const Case& c : cases) {
    std::string error;
    TerminalOptions options;
    options.inFd = c.in;
    options.outFd = c.out;
    EXPECT_EQ(TerminalConsole::open(options, error), nullptr);
    EXPECT_EQ(error, c.message);
  }
}

TEST(TerminalConsoleOpen, RefusesAnUnknownTerminalType) {
  PseudoTerminal pty;
  ASSERT_GE(pty.terminal, 0);
  ScopedTerm term("no-such-terminal");
  std::string error;
  TerminalOptions options;
  options.inFd = options.outFd = pty.terminal;
  EXPECT_EQ(TerminalConsole::open(options, error), nullptr);
  EXPECT_EQ(error, "unknown terminal type \"no-such-terminal\"");
}

TEST(TerminalConsoleOpen, RefusesATerminalThatCannotPlaceTheCursor) {
  PseudoTerminal pty;
  ASSERT_GE(pty.terminal, 0);
  ScopedTerm term("dumb");
  std::string error;
  TerminalOptions options;
  options.inFd = options.outFd = pty.terminal;
  EXPECT_EQ(TerminalConsole::open(options, error), nullptr);
  EXPECT_NE(error.find("the terminal type \"dumb\" cannot place the cursor"), std::string::npos) << error;
  // A refused open must leave no signal handlers behind, or a later open would find the relay
  // taken.
  EXPECT_FALSE(SignalRelay::anyInstalled());
}

// What the console has written to the terminal so far.
std::string drain(int master) {
  std::string out;
  char buffer[4096];
  pollfd fd{master, POLLIN, 0};
  // Output counts as finished once nothing has come for 50 ms.
  while (::poll(&fd, 1, 50) > 0) {
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  return out;
}

void setSize(int fd, int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  ::ioctl(fd, TIOCSWINSZ, &ws);
}

TEST(TerminalConsoleSmallWindow, TheNoticeGivesBothSizesAndWhatIsTypedAtItIsDropped) {
  PseudoTerminal pty;
  ASSERT_GE(pty.terminal, 0);
  ScopedTerm term("xterm-256color");
  // Smaller than 80x25 in both directions, so present shows the notice and not the video memory.
  setSize(pty.terminal, 60, 20);
  std::string error;
  TerminalOptions options;
  options.inFd = options.outFd = pty.terminal;
  std::unique_ptr<TerminalConsole> console = TerminalConsole::open(options, error);
  ASSERT_TRUE(console) << error;
  VideoMemory video{};
  console->present(video, {});
  const std::string notice = drain(pty.master);
  EXPECT_NE(notice.find("at least 80x25"), std::string::npos);
  EXPECT_NE(notice.find("60x20"), std::string::npos);
  EXPECT_NE(notice.find("Ctrl-C to quit"), std::string::npos);

  // Bytes written to the master side arrive at the console as typed keys.
  ASSERT_EQ(::write(pty.master, "qy", 2), 2);
  EXPECT_FALSE(console->nextEvent(100));
  // The pseudo-terminal is not the controlling terminal here, so changing its size sends this
  // process no signal; SIGWINCH is raised by hand.
  setSize(pty.terminal, 80, 25);
  ::raise(SIGWINCH);
  EXPECT_FALSE(console->nextEvent(100));  // the keys typed at the notice stay dropped
  // A key typed after the window has grown must get through, which shows that only the earlier
  // ones were dropped.
  ASSERT_EQ(::write(pty.master, "k", 1), 1);
  std::optional<InputEvent> key = console->nextEvent(1000);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->key, asciiKey('k'));
  console->close();
  drain(pty.master);
}

}  // namespace
}  // namespace kf
