#pragma once
// Signals for a program that owns a terminal. Handlers do only what is safe
// in a handler: they note what happened and wake the program through a
// pipe, so that resizing, resuming and quitting happen at a safe point; and
// where no safe point can be waited for (a crash, a stop from outside, a
// second termination signal) they put the terminal back with plain writes
// of the reset bytes and the saved terminal modes.
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kf {

struct SignalNotes {
  bool resized = false;   // SIGWINCH
  bool resumed = false;   // SIGCONT, or back from a stop
  int terminate = 0;      // SIGTERM, SIGHUP, SIGINT or SIGQUIT: its number
};

class SignalRelay {
 public:
  // A termination that no safe point takes up within this time is carried
  // out by the handlers themselves.
  static constexpr unsigned terminationGraceSeconds = 2;

  SignalRelay() = default;
  ~SignalRelay() { uninstall(); }
  SignalRelay(const SignalRelay&) = delete;
  SignalRelay& operator=(const SignalRelay&) = delete;

  // Takes over the signals for the terminal on these descriptors; the
  // reset bytes and `shellModes` are what leaves it as it was found. Only
  // one relay can be installed at a time.
  bool install(int inFd, int outFd, const termios& shellModes, std::string_view resetBytes, std::string& error);
  // Gives the signals back to the handlers they had before.
  void uninstall();
  bool installed() const { return installed_; }
  // Whether some relay is installed (then no other can be).
  static bool anyInstalled() { return active_.load() != nullptr; }

  // Readable when a signal has been noted.
  int wakeFd() const { return wakePipe_[0]; }
  // What was noted since the last call.
  SignalNotes take();

  // Puts the terminal back using only async-signal-safe calls.
  void restoreTerminal() const;
  // Gives a termination taken up at a safe point this long again for what
  // it does before the end (the settings saved, say).
  void extendGrace() const { ::alarm(terminationGraceSeconds); }

  // Ctrl-Z: gives the terminal back and stops the program's process group
  // as the terminal's own suspend key would; returns once continued (at
  // once where the shell has no job control, which drops such a stop).
  void stopAsJob();

 private:
  static void handle(int sig);
  // Removes the temporary files in hand, restores the terminal and ends
  // the process: from a handler, when no safe point will come.
  [[noreturn]] void endInHandler(int status) const;
  void note(uint32_t bit);
  void stopForTerminalStop();

  // A signal handler receives no pointer of its own, so the relay that is
  // installed is found here; install and uninstall set it.
  static std::atomic<SignalRelay*> active_;

  bool installed_ = false;
  int inFd_ = -1;
  int outFd_ = -1;
  int wakePipe_[2] = {-1, -1};
  termios shellModes_{};
  char reset_[512] = {};
  size_t resetLength_ = 0;
  std::atomic<uint32_t> pending_{0};
  std::atomic<int> terminating_{0};
  std::vector<struct sigaction> saved_;
  std::vector<char> altStack_;
  stack_t savedAltStack_{};
};

}  // namespace kf
