#include "printer/command_reaper.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace kf {

namespace {
uint64_t nowMs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// True once the command and what it started in its process group are
// reaped: the program is their subreaper (see startPrinterCommand), so what
// the command leaves behind is reaped here too, not left to init.
bool reaped(pid_t pid) {
  int status = 0;
  for (;;) {
    const pid_t got = waitpid(-pid, &status, WNOHANG);
    if (got > 0) continue;
    if (got == 0) return false;
    if (errno != EINTR) break;
  }
  // The leader itself, should it have left its group.
  for (;;) {
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == 0) return false;
    if (got > 0 || errno != EINTR) return true;
  }
}

// Waits up to `ms` for the group to end (on the leader's pidfd, then in
// short steps for the rest).
bool waitReaped(pid_t pid, int pidFd, int ms) {
  const uint64_t deadline = nowMs() + static_cast<uint64_t>(ms);
  bool leaderEnded = pidFd < 0;
  for (;;) {
    if (reaped(pid)) return true;
    const uint64_t now = nowMs();
    if (now >= deadline) return false;
    const int left = static_cast<int>(deadline - now);
    if (!leaderEnded) {
      pollfd p{pidFd, POLLIN, 0};
      if (poll(&p, 1, left) > 0) {
        leaderEnded = true;
        kill(-pid, SIGKILL);  // what the command left behind in its group
      }
    } else {
      timespec t{0, 2 * 1000000L};
      nanosleep(&t, nullptr);
    }
  }
}

void closeFd(int fd) {
  if (fd >= 0) ::close(fd);
}
}  // namespace

CommandReaper::~CommandReaper() {
  for (Held& h : held_) {
    if (h.killAtMs == 0) {
      // Still at its work when the program ends: it goes on by itself.
      closeFd(h.pidFd);
      continue;
    }
    kill(-h.pid, SIGKILL);
    waitReaped(h.pid, h.pidFd, settleMs);
    closeFd(h.pidFd);
  }
}

void CommandReaper::end(pid_t pid, int pidFd) {
  if (pid <= 0) {
    closeFd(pidFd);
    return;
  }
  kill(-pid, SIGTERM);
  kill(pid, SIGTERM);
  if (waitReaped(pid, pidFd, settleMs)) {
    closeFd(pidFd);
    return;
  }
  held_.push_back({pid, pidFd, nowMs() + killAfterMs});
}

void CommandReaper::adopt(pid_t pid, int pidFd) {
  if (pid <= 0) {
    closeFd(pidFd);
    return;
  }
  held_.push_back({pid, pidFd, 0});
}

void CommandReaper::reap() {
  const uint64_t now = nowMs();
  for (size_t i = 0; i < held_.size();) {
    Held& h = held_[i];
    if (reaped(h.pid)) {
      closeFd(h.pidFd);
      held_.erase(held_.begin() + static_cast<long>(i));
      continue;
    }
    if (h.killAtMs != 0 && now >= h.killAtMs) kill(-h.pid, SIGKILL);
    ++i;
  }
}

}  // namespace kf
