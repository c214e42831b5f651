#include "terminal/terminal_console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "hostfs/temporary_files.h"

namespace kf {

std::unique_ptr<TerminalConsole> TerminalConsole::open(std::string& error) {
  TerminalOptions options;
  options.noColor = noColorRequested(std::getenv("NO_COLOR"));
  return open(options, error);
}

std::unique_ptr<TerminalConsole> TerminalConsole::open(const TerminalOptions& options, std::string& error) {
  if (!::isatty(options.inFd)) {
    error = "standard input is not a terminal";
    return nullptr;
  }
  if (!::isatty(options.outFd)) {
    error = "standard output is not a terminal";
    return nullptr;
  }
  if (SignalRelay::anyInstalled()) {
    error = "another terminal console is already open";
    return nullptr;
  }
  // The glyphs are drawn as the locale's characters: UTF-8 when it says so.
  std::setlocale(LC_CTYPE, "");
  std::unique_ptr<TerminalConsole> console(new TerminalConsole(options));
  if (!console->screen_.start(options.inFd, options.outFd, options.noColor, error)) return nullptr;
  if (!console->signals_.install(options.inFd, options.outFd, console->screen_.shellModes(),
                                 console->screen_.resetBytes(), error)) {
    console->screen_.stop();
    return nullptr;
  }
  return console;
}

void TerminalConsole::close() {
  screen_.stop();
  signals_.uninstall();
}

void TerminalConsole::terminate(int sig) {
  TemporaryFiles::removeAll();
  if (terminationHook_ && signals_.installed()) {
    // Once only: a hook that ends up here again goes straight on.
    std::function<void(int)> hook = std::move(terminationHook_);
    terminationHook_ = nullptr;
    signals_.extendGrace();
    hook(sig);
  }
  close();
  ::_exit(128 + sig);
}

void TerminalConsole::repaint() {
  if (hasShown_) screen_.paint(shown_, shownPointer_);
}

void TerminalConsole::handleSignals() {
  if (!signals_.installed()) return;
  SignalNotes notes = signals_.take();
  if (notes.terminate) terminate(notes.terminate);
  const bool wasHidden = !screen_.fits();
  // What came while the notice was up and is not read yet goes with it.
  if (wasHidden && (notes.resumed || notes.resized)) discardWaitingInput();
  if (notes.resumed) screen_.resume();
  if (notes.resized) screen_.resize();
  if (notes.resumed || notes.resized) repaint();
}

void TerminalConsole::discardWaitingInput() {
  pollfd fd{options_.inFd, POLLIN, 0};
  uint8_t buffer[4096];
  while (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
    const ssize_t r = ::read(options_.inFd, buffer, sizeof buffer);
    if (r <= 0) break;
    decoder_.feed(std::span<const uint8_t>(buffer, static_cast<size_t>(r)), monotonicMs());
  }
  dropWhileHidden();
}

void TerminalConsole::present(const VideoMemory& video, PointerCell pointer) {
  if (!isOpen()) return;
  handleSignals();
  shown_ = video;
  shownPointer_ = pointer;
  hasShown_ = true;
  screen_.paint(shown_, shownPointer_);
}

bool TerminalConsole::readInput(int waitMs) {
  pollfd fds[2] = {{options_.inFd, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
  int n = ::poll(fds, 2, waitMs);
  if (n <= 0) return false;  // time up, or a signal (noted in the pipe too)
  bool got = false;
  // Input first, signals after: what was typed while the notice was up is
  // dropped even when the resize that ends the notice is noted with it.
  if (fds[0].revents & POLLIN) {
    uint8_t buffer[4096];
    ssize_t r = ::read(options_.inFd, buffer, sizeof buffer);
    if (r > 0) {
      decoder_.feed(std::span<const uint8_t>(buffer, static_cast<size_t>(r)), monotonicMs());
      if (!screen_.fits()) dropWhileHidden();
      got = true;
    } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
      terminate(SIGHUP);  // the terminal is gone
    }
  } else if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
    terminate(SIGHUP);
  }
  if (fds[1].revents & POLLIN) {
    handleSignals();
    got = true;
  }
  return got;
}

void TerminalConsole::dropWhileHidden() {
  while (std::optional<InputEvent> e = decoder_.next(monotonicMs())) hiddenInput(*e);
}

void TerminalConsole::hiddenInput(const InputEvent& e) {
  // The notice offers Ctrl-C as the way out; nothing else typed at it may
  // act later on a screen the user could not see.
  if (e.kind == InputEvent::Kind::key && e.key == ctrlKey('C')) terminate(SIGINT);
}

std::optional<InputEvent> TerminalConsole::nextEvent(int timeoutMs) {
  if (!isOpen()) return std::nullopt;
  handleSignals();
  constexpr uint64_t never = ~0ull;
  const bool forever = timeoutMs < 0;
  const uint64_t until = forever ? never : monotonicMs() + static_cast<uint64_t>(timeoutMs);
  for (;;) {
    uint64_t now = monotonicMs();
    if (auto e = decoder_.next(now)) {
      if (!screen_.fits()) {
        hiddenInput(*e);
        continue;
      }
      return e;
    }
    // Wait no longer than the caller allows, and while a sequence is cut
    // short, no longer than the moment it is decided.
    uint64_t wakeAt = until;
    if (auto d = decoder_.deadline()) wakeAt = std::min(wakeAt, std::max(*d, now));
    int waitMs = wakeAt == never ? -1 : static_cast<int>(wakeAt > now ? wakeAt - now : 0);
    bool got = readInput(waitMs);
    if (!got && !forever && monotonicMs() >= until) {
      std::optional<InputEvent> e = decoder_.next(monotonicMs());
      if (e && !screen_.fits()) {
        hiddenInput(*e);
        return std::nullopt;
      }
      return e;
    }
  }
}

bool TerminalConsole::waitInputOrDevices(std::span<const DeviceWait> waits, int timeoutMs) {
  if (!isOpen()) return pollDevices(waits, timeoutMs);
  handleSignals();
  // Wake no later than a lone Esc is decided.
  const uint64_t now = monotonicMs();
  uint64_t wakeAt = now + static_cast<uint64_t>(std::max(timeoutMs, 0));
  if (auto d = decoder_.deadline()) wakeAt = std::min(wakeAt, std::max(*d, now));
  std::vector<pollfd> fds = {{options_.inFd, POLLIN, 0}, {signals_.wakeFd(), POLLIN, 0}};
  for (const DeviceWait& w : waits)
    if (w.fd >= 0) fds.push_back({w.fd, w.events, 0});
  const int n = ::poll(fds.data(), fds.size(), static_cast<int>(wakeAt - now));
  if (n <= 0) return false;
  if (fds[0].revents != 0 || fds[1].revents != 0) readInput(0);
  for (size_t i = 2; i < fds.size(); ++i)
    if (fds[i].revents != 0) return true;
  return false;
}

void TerminalConsole::suspend() {
  if (!isOpen()) return;
  signals_.stopAsJob();
  // Back, or never stopped (a shell without job control drops the stop):
  // take the terminal again either way, and serve what was noted meanwhile.
  SignalNotes notes = signals_.take();
  if (notes.terminate) terminate(notes.terminate);
  screen_.resume();
  repaint();
}

void TerminalConsole::bell() { screen_.bell(); }

uint64_t TerminalConsole::monotonicMs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

LocalTime TerminalConsole::localTime() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  time_t seconds = ts.tv_sec;
  ::localtime_r(&seconds, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                   tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>(ts.tv_nsec / 10000000)};
}

void TerminalConsole::sleepMs(int ms) {
  if (ms <= 0) return;
  timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace kf
