// Opening the terminal console where it cannot work. (On a real terminal it
// is tested end to end, in tmux.)
#include "platform/terminal/terminal_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kf {
namespace {

// A pseudo-terminal: its far end is a terminal as far as isatty goes.
struct PseudoTerminal {
  PseudoTerminal() {
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process.
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The far end can be opened only once it is granted and unlocked; if a step fails, `terminal`
    // stays -1, which the tests assert against.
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

class ScopedTerm {
 public:
  explicit ScopedTerm(const char* value) {
    // Copied before setenv, which may invalidate the pointer getenv gave.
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
  // Tells a TERM that was unset from one set to an empty string, so each is restored as it was.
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
  // Each case pairs one pipe end with a real terminal, so the message must name the stream at
  // fault.
  const Case cases[] = {
      {pipe.fds[0], pty.terminal, "standard input is not a terminal"},
      {pty.terminal, pipe.fds[1], "standard output is not a terminal"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so an earlier message cannot satisfy a later check.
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
  // Both streams are terminals here, which leaves the TERM value as the reason to refuse.
  options.inFd = options.outFd = pty.terminal;
  EXPECT_EQ(TerminalConsole::open(options, error), nullptr);
  EXPECT_EQ(error, "unknown terminal type \"no-such-terminal\"");
}

}  // namespace
}  // namespace kf
