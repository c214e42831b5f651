/*
 * Starts shell commands and programs through one spawn helper, joins them to the caller by pipes,
 * and waits for them against deadlines. Pipes are opened close-on-exec, so a child gets just the
 * ends that spawn duplicates onto its standard descriptors. The caller's end of an input pipe is
 * non-blocking: a writer that finds it full can wait in waitWritable. A started pid has to be
 * reaped later with commandEnded or reapChild; captureOutput does its own reaping.
 */
#include "printer/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

namespace kf {

namespace {

// argv/envp arrays for posix_spawn; the strings stay owned by the caller.
std::vector<char*> pointersTo(const std::vector<std::string>& strings) {
  std::vector<char*> out;
  out.reserve(strings.size() + 1);
  for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
  // posix_spawn finds the end of the array by this null pointer.
  out.push_back(nullptr);
  return out;
}

uint64_t nowMs() {
  // The steady clock keeps deadlines right when the system time is changed.
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

void pauseMs(int ms) {
  // 1500 ms becomes 1 s and 500,000,000 ns. A signal may cut the pause short, so callers must
  // check their deadline again.
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

// Spawns `path` with the given standard input and output descriptors.
pid_t spawn(const std::string& path, const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            int stdinFd, int stdoutFd, int stderrFd, bool ownGroup = false) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The duplicates do not inherit close-on-exec, so they survive into the new program while the
  // originals close.
  posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
  posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
  posix_spawn_file_actions_adddup2(&actions, stderrFd, 2);

  // The program may ignore SIGPIPE; the child must not inherit that.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // Signals blocked in the calling thread would otherwise stay blocked in the child.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (ownGroup) {
    // Group 0 makes the child leader of a new group numbered by its own pid, so one signal to that
    // group reaches the shell and what it starts there.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);

  std::vector<char*> args = pointersTo(argv);
  std::vector<char*> env = pointersTo(environment);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    // posix_spawn returns its error number; it is put into errno so that callers can treat this
    // like a failed system call.
    errno = rc;
    return -1;
  }
  return pid;
}

}  // namespace

std::string findOnPath(const std::vector<std::string>& environment, const std::string& name) {
  if (name.empty()) return {};
  // A name with a slash is taken as a path and not searched for.
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : std::string();
  std::string path;
  for (const std::string& entry : environment)
    if (entry.rfind("PATH=", 0) == 0) path = entry.substr(5);
  size_t start = 0;
  // Equality counts too, so that an empty last folder is tried: in "/bin:" the second round starts
  // at 5, the size, and looks in the current folder.
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string folder = path.substr(start, end - start);
    if (folder.empty()) folder.push_back('.');
    std::string candidate = folder;
    candidate += '/';
    candidate += name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

ChildProcess startCommand(const std::string& command, const std::vector<std::string>& environment,
                          ChildOutput output) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  const int sink = output == ChildOutput::discard ? open("/dev/null", O_WRONLY | O_CLOEXEC) : dup(2);
  if (sink < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  const pid_t pid = spawn("/bin/sh", {"sh", "-c", command}, environment, fds[0], sink, sink);
  // The closes below may change errno.
  const int spawnErrno = errno;
  // With the parent's copy of the reading end gone, a write fails with EPIPE once no child holds
  // that end.
  close(fds[0]);
  close(sink);
  if (pid < 0) {
    close(fds[1]);
    errno = spawnErrno;
    return {};
  }
  // The child's reading end keeps blocking, because the two ends of a pipe have separate status
  // flags.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  return {pid, fds[1]};
}

namespace {
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  // The -1 makes a second close of the same field harmless.
  fd = -1;
}
void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }
}  // namespace

void closeDescriptors(PrinterCommand& command) {
  closeFd(command.inputFd);
  closeFd(command.unreadFd);
  closeFd(command.pidFd);
  closeFd(command.outputFd);
  closeFd(command.errorFd);
}

PrinterCommand startPrinterCommand(const std::string& command, const std::vector<std::string>& environment,
                                   ChildOutput output, int pipeBytes) {
  PrinterCommand c;
  int input[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  int sink = -1;
  // Descriptors not opened yet are still -1 and are passed over, so this serves at each step;
  // errno keeps the cause of the failure.
  auto giveUp = [&] {
    const int saved = errno;
    for (int fd : {input[0], input[1], out[0], out[1], err[0], err[1], sink})
      if (fd >= 0) ::close(fd);
    errno = saved;
    return PrinterCommand{};
  };
  // What the command leaves behind when it is ended becomes the program's
  // to reap, not init's.
  prctl(PR_SET_CHILD_SUBREAPER, 1);
  if (pipe2(input, O_CLOEXEC) != 0) return giveUp();
  // The result is not checked: if the size is refused, the pipe keeps the one it has.
  if (pipeBytes > 0) fcntl(input[1], F_SETPIPE_SZ, pipeBytes);
  int stdoutFd = -1, stderrFd = -1;
  switch (output) {
    case ChildOutput::discard:
    case ChildOutput::toStandardError:
      // The copy is numbered 3 or higher, so setting up the child's descriptors 0 to 2 cannot
      // overwrite it.
      sink = output == ChildOutput::discard ? open("/dev/null", O_WRONLY | O_CLOEXEC) : fcntl(2, F_DUPFD_CLOEXEC, 3);
      if (sink < 0) return giveUp();
      stdoutFd = stderrFd = sink;
      break;
    case ChildOutput::capture:
    case ChildOutput::captureErrors:
      if (pipe2(err, O_CLOEXEC) != 0) return giveUp();
      stderrFd = err[1];
      if (output == ChildOutput::capture) {
        if (pipe2(out, O_CLOEXEC) != 0) return giveUp();
        stdoutFd = out[1];
      } else {
        stdoutFd = 1;
      }
      break;
  }
  const pid_t pid = spawn("/bin/sh", {"sh", "-c", command}, environment, input[0], stdoutFd, stderrFd, true);
  if (pid < 0) return giveUp();
  c.pid = pid;
  c.inputFd = input[1];
  // While this end stays open here, writing to inputFd gives no EPIPE when the command ends; its
  // end has to be noticed through pidFd or commandEnded.
  c.unreadFd = input[0];
  // A writing end left open here would keep the reader of outputFd or errorFd from ever seeing the
  // end of the output.
  if (out[1] >= 0) ::close(out[1]);
  if (err[1] >= 0) ::close(err[1]);
  if (sink >= 0) ::close(sink);
  c.outputFd = out[0];
  c.errorFd = err[0];
  setNonBlocking(c.inputFd);
  if (c.outputFd >= 0) setNonBlocking(c.outputFd);
  if (c.errorFd >= 0) setNonBlocking(c.errorFd);
#ifdef SYS_pidfd_open
  // Becomes readable when the shell ends, so it can be polled together with the pipes; it is -1 if
  // the call fails.
  c.pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (c.pidFd >= 0) fcntl(c.pidFd, F_SETFD, FD_CLOEXEC);
#endif
  return c;
}

bool commandEnded(pid_t pid, int& status) {
  // For waitpid, 0 and -1 would mean a whole group or any child. The status is left untouched
  // here.
  if (pid <= 0) return true;
  for (;;) {
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) return true;
    if (got == 0) return false;
    if (errno != EINTR) {
      status = 0;
      return true;  // not ours (any more): nothing to wait for
    }
  }
}

bool captureOutput(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   int timeoutMs, std::string& output, size_t maxBytes) {
  // One deadline covers both the reading and the wait for the exit. True means exit code 0 in
  // time; on false, output may still hold what was read.
  output.clear();
  if (argv.empty()) return false;
  const std::string path = findOnPath(environment, argv[0]);
  if (path.empty()) return false;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return false;
  const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t pid = devNull < 0 ? -1 : spawn(path, argv, environment, devNull, fds[1], devNull);
  if (devNull >= 0) close(devNull);
  // Otherwise the read below would never meet the end of the output.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return false;
  }
  const uint64_t deadline = nowMs() + static_cast<uint64_t>(timeoutMs);
  char chunk[512];
  for (;;) {
    const uint64_t now = nowMs();
    if (now >= deadline) break;
    pollfd p{fds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(deadline - now));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // Past the limit, reading goes on and the bytes are dropped, so the child does not stall on a
    // full pipe. With maxBytes 600, a chunk of 512 is kept whole and the next gives 88.
    if (output.size() < maxBytes) output.append(chunk, std::min(static_cast<size_t>(n), maxBytes - output.size()));
  }
  // Closed before the wait: a child still writing gets SIGPIPE, which spawn set back to its
  // default, instead of blocking.
  close(fds[0]);
  const uint64_t left = deadline > nowMs() ? deadline - nowMs() : 0;
  // Even with 0 ms left, reapChild looks once for an exit before it kills.
  return reapChild(pid, static_cast<int>(left)) == 0;
}

int reapChild(pid_t pid, int timeoutMs) {
  if (pid <= 0) return -1;
  int status = 0;
  const uint64_t deadline = nowMs() + static_cast<uint64_t>(timeoutMs > 0 ? timeoutMs : 0);
#ifdef SYS_pidfd_open
  const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  const int pidFd = -1;
#endif
  for (;;) {
    const pid_t got = waitpid(pid, &status, WNOHANG);
    if (got == pid) break;
    // Usually the pid is not a child, or was reaped already.
    if (got < 0 && errno != EINTR) {
      if (pidFd >= 0) close(pidFd);
      return -1;
    }
    const uint64_t now = nowMs();
    if (now >= deadline) {
      kill(pid, SIGKILL);
      // The blocking wait after the kill leaves no zombie. The result is -1 even if the child
      // ended by itself just before.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      if (pidFd >= 0) close(pidFd);
      return -1;
    }
    const int left = static_cast<int>(deadline - now);
    if (pidFd >= 0) {
      pollfd p{pidFd, POLLIN, 0};
      // Wakes as soon as the child ends; without a pidFd the loop looks again at least about every
      // 5 ms.
      poll(&p, 1, left);
    } else {
      pauseMs(left < 5 ? left : 5);
    }
  }
  if (pidFd >= 0) close(pidFd);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by a signal has no exit code.
  return -1;
}

bool waitWritable(int fd, int timeoutMs) {
  const uint64_t deadline = nowMs() + static_cast<uint64_t>(timeoutMs);
  for (;;) {
    const uint64_t now = nowMs();
    // A timeout of 0 returns false without polling. After an interrupted poll, only the time left
    // until the same deadline is waited.
    if (now >= deadline) return false;
    pollfd p{fd, POLLOUT, 0};
    const int ready = poll(&p, 1, static_cast<int>(deadline - now));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    // POLLERR/POLLHUP: the next write reports what went wrong.
    return true;
  }
}

}  // namespace kf
