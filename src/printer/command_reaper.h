#pragma once
// Print commands the program no longer waits for: one still finishing its
// work after the whole job was taken is left to end by itself; one that was
// given up on is ended (SIGTERM to its process group, SIGKILL a moment
// later). Either way it is reaped here, without the program waiting for it.
#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace kf {

class CommandReaper {
 public:
  static constexpr int killAfterMs = 1000;  // SIGTERM first, SIGKILL this much later
  static constexpr int settleMs = 200;      // how long ending one may take before it is left here

  CommandReaper() = default;
  ~CommandReaper();
  CommandReaper(const CommandReaper&) = delete;
  CommandReaper& operator=(const CommandReaper&) = delete;

  // Ends the command's process group now; waits at most settleMs for it to
  // go, else keeps it to reap later.
  void end(pid_t pid, int pidFd);
  // Keeps a command that is still doing its work, to reap once it ends.
  void adopt(pid_t pid, int pidFd);
  // Reaps what has ended and kills what outstayed its SIGTERM. Never waits.
  void reap();
  size_t held() const { return held_.size(); }

 private:
  struct Held {
    pid_t pid;
    int pidFd;
    uint64_t killAtMs;  // 0: not being ended
  };
  std::vector<Held> held_;
};

}  // namespace kf
