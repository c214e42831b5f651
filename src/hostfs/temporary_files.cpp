/*
 * Creates files with random names in an already open folder, tracks those still being written in a
 * process-wide table, and deletes leftovers. A writer passes the name from createTemporaryIn to
 * hold and gives the slot back with release; removeAll, run by the termination handler, unlinks
 * what is still held. Normal code and the handler share the slots without a lock, through an
 * atomic state in each. Files that never got into the table are left to removeStaleTemporaries.
 */
#include "hostfs/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace kf {

namespace {

constexpr std::string_view prefix = ".kestrafon-";
constexpr std::string_view suffix = ".part";
constexpr size_t digits = 8;
constexpr size_t nameLimit = 64;

// A slot is free, being filled, or held; only a held slot is read by the
// handler, so a half-copied name is never used.
enum SlotState : int { freeSlot = 0, filling = 1, held = 2 };

struct Slot {
  std::atomic<int> state{freeSlot};
  int dirFd = -1;
  char name[nameLimit] = {};
};

Slot slots[TemporaryFiles::capacity];

uint32_t randomWord() {
  uint32_t word = 0;
  if (::getrandom(&word, sizeof word, GRND_NONBLOCK) == sizeof word) return word;
  // Without entropy the names still differ between processes and calls;
  // O_EXCL keeps a guessed one harmless.
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(ts.tv_nsec) ^ (static_cast<uint32_t>(::getpid()) * 2654435761u);
}

}  // namespace

// The length must be exactly 11 + 8 + 5 = 24. Lower-case hex digits are refused, in step with the
// %08X of newTemporaryName, so the two have to change together.
bool isTemporaryName(std::string_view name) {
  if (name.size() != prefix.size() + digits + suffix.size()) return false;
  if (name.substr(0, prefix.size()) != prefix || name.substr(prefix.size() + digits) != suffix) return false;
  for (char c : name.substr(prefix.size(), digits))
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string newTemporaryName() {
  char hex[digits + 1];
  std::snprintf(hex, sizeof hex, "%08X", randomWord());
  return std::string(prefix) + hex + std::string(suffix);
}

int createTemporaryIn(int dirFd, std::string& name, int extraFlags) {
  constexpr int attempts = 64;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    name = newTemporaryName();
    const int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | extraFlags, 0600);
    // Only a name already taken is worth another draw; a different error ends the loop with
    // openat's errno intact.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

void removeStaleTemporaries(int dirFd) {
  // Opening "." gives the listing its own descriptor, which closedir can close while the caller's
  // dirFd stays open and keeps its read position.
  const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listFd < 0) return;
  DIR* dir = ::fdopendir(listFd);
  if (!dir) {
    ::close(listFd);
    return;
  }
  const time_t now = std::time(nullptr);
  while (const dirent* e = ::readdir(dir)) {
    if (!isTemporaryName(e->d_name)) continue;
    struct stat st {};
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Only this user's own files, and only once nobody writes them.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    // A file last written 119 seconds ago stays and one of 120 goes; a time in the future gives a
    // negative age and stays.
    if (now - st.st_mtim.tv_sec < staleTemporarySeconds) continue;
    ::unlinkat(dirFd, e->d_name, 0);
  }
  ::closedir(dir);
}

namespace {

// The signal is blocked while its handler runs, so the raised one takes effect on return, with the
// default action already restored.
void removeAndDie(int sig) {
  TemporaryFiles::removeAll();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void removeTemporariesOnTermination() {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = removeAndDie;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
  }
  ::signal(SIGXFSZ, SIG_IGN);
}

int TemporaryFiles::hold(int dirFd, const std::string& name) {
  if (name.size() >= nameLimit) return -1;
  for (int i = 0; i < capacity; ++i) {
    // Set again on each turn, because a failed exchange overwrites it with the state it found.
    int expected = freeSlot;
    if (!slots[i].state.compare_exchange_strong(expected, filling)) continue;
    slots[i].dirFd = ::fcntl(dirFd, F_DUPFD_CLOEXEC, 0);
    if (slots[i].dirFd < 0) {
      slots[i].state.store(freeSlot);
      return -1;
    }
    std::memcpy(slots[i].name, name.c_str(), name.size() + 1);
    slots[i].state.store(held);
    return i;
  }
  return -1;
}

void TemporaryFiles::release(int slot) {
  if (slot < 0 || slot >= capacity) return;
  // Claiming the slot before closing keeps the handler from using a closed descriptor, and makes a
  // second release do nothing.
  int expected = held;
  if (!slots[slot].state.compare_exchange_strong(expected, filling)) return;
  ::close(slots[slot].dirFd);
  slots[slot].dirFd = -1;
  slots[slot].state.store(freeSlot);
}

void TemporaryFiles::removeAll() {
  for (Slot& slot : slots) {
    int expected = held;
    if (!slot.state.compare_exchange_strong(expected, filling)) continue;
    ::unlinkat(slot.dirFd, slot.name, 0);
    ::close(slot.dirFd);
    slot.dirFd = -1;
    slot.state.store(freeSlot);
  }
}

}  // namespace kf
