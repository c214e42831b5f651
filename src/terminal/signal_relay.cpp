#include "terminal/signal_relay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "hostfs/temporary_files.h"

namespace kf {

std::atomic<SignalRelay*> SignalRelay::active_{nullptr};

namespace {

constexpr uint32_t noteResized = 1, noteResumed = 2, noteTerminate = 4;

constexpr std::array<int, 13> handledSignals = {SIGWINCH, SIGCONT, SIGTSTP, SIGTERM, SIGHUP,
                                                SIGINT,   SIGQUIT, SIGALRM, SIGSEGV, SIGABRT,
                                                SIGBUS,   SIGFPE,  SIGILL};

bool isCrash(int sig) {
  return sig == SIGSEGV || sig == SIGABRT || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
}

void writeAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= static_cast<size_t>(w);
  }
}

void setDisposition(int sig, void (*handler)(int)) {
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  ::sigaction(sig, &sa, nullptr);
}

}  // namespace

bool SignalRelay::install(int inFd, int outFd, const termios& shellModes, std::string_view resetBytes,
                          std::string& error) {
  SignalRelay* expected = nullptr;
  if (!active_.compare_exchange_strong(expected, this)) {
    error = "another terminal console is already open";
    return false;
  }
  if (::pipe2(wakePipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
    active_.store(nullptr);
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  inFd_ = inFd;
  outFd_ = outFd;
  shellModes_ = shellModes;
  resetLength_ = std::min(resetBytes.size(), sizeof reset_);
  std::memcpy(reset_, resetBytes.data(), resetLength_);
  pending_.store(0);
  terminating_.store(0);

  // Crash handlers run on a stack of their own, so that a stack overflow
  // still gets the terminal back.
  altStack_.assign(64 * 1024, 0);
  stack_t stack{};
  stack.ss_sp = altStack_.data();
  stack.ss_size = altStack_.size();
  ::sigaltstack(&stack, &savedAltStack_);

  saved_.assign(handledSignals.size() + 2, {});
  for (size_t i = 0; i < handledSignals.size(); ++i) {
    struct sigaction sa {};
    sa.sa_handler = &SignalRelay::handle;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = isCrash(handledSignals[i]) ? SA_ONSTACK : SA_RESTART;
    ::sigaction(handledSignals[i], &sa, &saved_[i]);
  }
  // A printer pipe whose reader has gone must be a write error, not death.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, &saved_[handledSignals.size()]);
  // A write past the file size limit must come back short, as on a full
  // disk, so that the copy and the redirect handle it as one.
  ::sigaction(SIGXFSZ, &ignore, &saved_[handledSignals.size() + 1]);
  installed_ = true;
  return true;
}

void SignalRelay::uninstall() {
  if (!installed_) return;
  ::alarm(0);
  for (size_t i = 0; i < handledSignals.size(); ++i) ::sigaction(handledSignals[i], &saved_[i], nullptr);
  ::sigaction(SIGPIPE, &saved_[handledSignals.size()], nullptr);
  ::sigaction(SIGXFSZ, &saved_[handledSignals.size() + 1], nullptr);
  ::sigaltstack(&savedAltStack_, nullptr);
  active_.store(nullptr);
  ::close(wakePipe_[0]);
  ::close(wakePipe_[1]);
  wakePipe_[0] = wakePipe_[1] = -1;
  installed_ = false;
}

SignalNotes SignalRelay::take() {
  char drain[64];
  while (wakePipe_[0] >= 0 && ::read(wakePipe_[0], drain, sizeof drain) > 0) {
  }
  uint32_t bits = pending_.exchange(0);
  SignalNotes notes;
  notes.resized = bits & noteResized;
  notes.resumed = bits & noteResumed;
  if (bits & noteTerminate) notes.terminate = terminating_.load();
  return notes;
}

void SignalRelay::endInHandler(int status) const {
  // Nothing half-made stays behind the program.
  TemporaryFiles::removeAll();
  restoreTerminal();
  ::_exit(status);
}

void SignalRelay::restoreTerminal() const {
  writeAll(outFd_, reset_, resetLength_);
  ::tcsetattr(inFd_, TCSANOW, &shellModes_);
}

void SignalRelay::note(uint32_t bit) {
  pending_.fetch_or(bit);
  char byte = 1;
  [[maybe_unused]] ssize_t ignored = ::write(wakePipe_[1], &byte, 1);  // a full pipe is awake already
}

// A stop from outside (Ctrl-Z is a key here): give the terminal back, stop
// for real, and on waking ask for the terminal to be taken again. The stop
// is SIGSTOP, not a second SIGTSTP: the kernel drops SIGTSTP for a process
// group without job control (started by a script, say), and the program
// would then keep running with the terminal given back.
void SignalRelay::stopForTerminalStop() {
  restoreTerminal();
  ::raise(SIGSTOP);  // the stop happens here
  note(noteResumed);
}

void SignalRelay::stopAsJob() {
  if (!installed_) return;
  restoreTerminal();
  // The default action of SIGTSTP is the stop that job control knows; the
  // handler is put back once the process runs again.
  struct sigaction previous {};
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  ::sigaction(SIGTSTP, &stop, &previous);
  ::kill(0, SIGTSTP);
  ::sigaction(SIGTSTP, &previous, nullptr);
}

void SignalRelay::handle(int sig) {
  int savedErrno = errno;
  SignalRelay* relay = active_.load();
  if (relay == nullptr) {
    if (isCrash(sig)) {
      setDisposition(sig, SIG_DFL);
      ::raise(sig);
    }
    errno = savedErrno;
    return;
  }
  switch (sig) {
    case SIGWINCH:
      relay->note(noteResized);
      break;
    case SIGCONT:
      relay->note(noteResumed);
      break;
    case SIGTSTP:
      relay->stopForTerminalStop();
      break;
    case SIGALRM:
      if (int first = relay->terminating_.load()) relay->endInHandler(128 + first);
      break;
    case SIGTERM:
    case SIGHUP:
    case SIGINT:
    case SIGQUIT: {
      int expected = 0;
      if (!relay->terminating_.compare_exchange_strong(expected, sig)) relay->endInHandler(128 + expected);
      relay->note(noteTerminate);
      ::alarm(terminationGraceSeconds);
      break;
    }
    default:  // a crash: the terminal first, then die of the signal
      TemporaryFiles::removeAll();
      relay->restoreTerminal();
      setDisposition(sig, SIG_DFL);
      ::raise(sig);
      break;
  }
  errno = savedErrno;
}

}  // namespace kf
