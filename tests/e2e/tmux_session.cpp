#include "e2e/tmux_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "e2e/process_runner.h"

namespace kf::e2e {

namespace {

constexpr int pollStepMs = 20;
constexpr const char* statusVariable = "KF_EXIT_STATUS";
// Socket names: the prefix, the pid of the test process that owns the
// server, a number of that process.
constexpr const char* socketPrefix = "kf-";

// This user's folder of test tmux servers, for the user alone; empty when
// it cannot be made so (someone else's, a link, open to others).
std::string socketFolder() {
  const std::string folder =
      (std::filesystem::temp_directory_path() / ("kestrafon-tmux-" + std::to_string(::getuid()))).string();
  ::mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
    return "";
  return folder;
}

// The owner pid a socket's name gives; 0 when it is not one of ours.
pid_t ownerOf(const std::string& name) {
  if (name.rfind(socketPrefix, 0) != 0) return 0;
  const std::string rest = name.substr(std::strlen(socketPrefix));
  const size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || rest.find_first_not_of("0123456789-") != std::string::npos) return 0;
  const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
  return pid > 1 && pid < INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// A test process that was killed could not end its servers: each server
// whose owner no longer exists is ended, and its socket removed. Asking
// with signal 0 sends nothing; a live owner (even one of another user,
// EPERM) keeps its servers.
void endServersOfEndedRuns(const std::string& folder) {
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
    const std::string name = entry.path().filename().string();
    const pid_t owner = ownerOf(name);
    if (owner == 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    runProcess({"tmux", "-S", entry.path().string(), "kill-server"});
    std::error_code ignored;
    std::filesystem::remove(entry.path(), ignored);
  }
}

// What the program in a session runs with, whatever the test's caller has:
// a UTF-8 locale that every system has, one time zone, and none of the
// test runner's own variables (a shard setting would make a test program
// started there run nothing).
constexpr const char* pinnedEnvironment =
    "env -u LANGUAGE -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE -u GTEST_OUTPUT "
    "-u GTEST_FILTER LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC0 TERM=xterm-256color";

uint64_t nowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

TmuxSession::TmuxSession() {
  static std::atomic<int> made{0};
  const std::string folder = socketFolder();
  if (!folder.empty()) {
    endServersOfEndedRuns(folder);
    socket_ = folder + "/" + socketPrefix + std::to_string(::getpid()) + "-" + std::to_string(made++);
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrafon-config-XXXXXX").string();
  if (mkdtemp(pattern.data())) configHome_ = pattern;
}

TmuxSession::~TmuxSession() {
  if (started_) tmux({"kill-server"});
  std::error_code ignored;
  if (!socket_.empty()) std::filesystem::remove(socket_, ignored);
  if (!configHome_.empty()) std::filesystem::remove_all(configHome_, ignored);
}

bool TmuxSession::available() { return runProcess({"tmux", "-V"}).exitCode == 0; }

std::optional<std::string> TmuxSession::tmux(std::vector<std::string> args) {
  if (socket_.empty()) return std::nullopt;
  std::vector<std::string> argv = {"tmux", "-u", "-S", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessResult r = runProcess(argv);
  if (r.exitCode != 0) return std::nullopt;
  return r.output;
}

bool TmuxSession::start(const std::string& command, int cols, int rows) {
  started_ = true;
  // remain-on-exit is set before the window exists, so that even a command
  // that ends at once leaves its pane behind. The exit status is handed to
  // the server by the pane's own shell: tmux's own record of it can be
  // lost when the pane's output ends before the process is reaped.
  std::string line = std::string(pinnedEnvironment) + " XDG_CONFIG_HOME=" + configHome_ + " " + command +
                     "; tmux set-environment -g " + statusVariable + " $?";
  // The server ends itself once the test process is gone, however it
  // ended; it stops watching when the session's end removed the socket.
  const std::string owner = std::to_string(::getpid());
  const std::string watch = "while kill -0 " + owner + " 2>/dev/null; do sleep 1; [ -S " + socket_ +
                            " ] || exit 0; done; tmux -S " + socket_ + " kill-server; rm -f " + socket_;
  return tmux({"start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";", "new-session", "-d", "-x",
               std::to_string(cols), "-y", std::to_string(rows), line, ";", "run-shell", "-b", watch})
      .has_value();
}

bool TmuxSession::sendKeys(const std::vector<std::string>& keyNames) {
  std::vector<std::string> args = {"send-keys"};
  args.insert(args.end(), keyNames.begin(), keyNames.end());
  return tmux(args).has_value();
}

bool TmuxSession::sendText(const std::string& text) { return tmux({"send-keys", "-l", text}).has_value(); }

bool TmuxSession::sendBytes(std::string_view bytes) {
  std::vector<std::string> args = {"send-keys", "-H"};
  // The bytes are taken as unsigned: a negative char would be widened to an int and print as
  // ffffffc3 instead of c3. ESC becomes "1b".
  for (unsigned char b : bytes) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02x", b);
    args.push_back(hex);
  }
  return tmux(args).has_value();
}

std::string TmuxSession::capture() { return tmux({"capture-pane", "-p"}).value_or(""); }

std::string TmuxSession::captureWithAttributes() { return tmux({"capture-pane", "-p", "-e"}).value_or(""); }

std::vector<std::string> TmuxSession::captureLines() {
  std::vector<std::string> lines;
  std::string text = capture();
  size_t start = 0;
  // A final newline adds no empty line, but empty rows in between are kept: "a\n\nb\n" gives "a",
  // "" and "b". An empty capture gives no lines at all.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool TmuxSession::waitUntil(const std::function<bool(const std::string&)>& ready, int timeoutMs) {
  uint64_t until = nowMs() + static_cast<uint64_t>(timeoutMs);
  for (;;) {
    // The screen is tested before the clock, so the condition gets at least one try even with a
    // timeout of 0.
    if (ready(capture())) return true;
    if (nowMs() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollStepMs));
  }
}

bool TmuxSession::waitForText(const std::string& text, int timeoutMs) {
  return waitUntil([&](const std::string& screen) { return screen.find(text) != std::string::npos; }, timeoutMs);
}

bool TmuxSession::waitForTextGone(const std::string& text, int timeoutMs) {
  return waitUntil([&](const std::string& screen) { return screen.find(text) == std::string::npos; }, timeoutMs);
}

bool TmuxSession::resize(int cols, int rows) {
  return tmux({"resize-window", "-x", std::to_string(cols), "-y", std::to_string(rows)}).has_value();
}

std::optional<int> TmuxSession::exitStatus() {
  auto out = tmux({"show-environment", "-g", statusVariable});
  int status = -1;
  // Until the command has ended the variable does not exist and tmux reports a failure, which
  // gives no status. The name is spelled out in this format and must change together with
  // statusVariable.
  if (!out || std::sscanf(out->c_str(), "KF_EXIT_STATUS=%d", &status) != 1) return std::nullopt;
  return status;
}

// Polls the status variable rather than the screen, so it also works for a command that ends
// without printing anything.
bool TmuxSession::waitForExit(int timeoutMs) {
  uint64_t until = nowMs() + static_cast<uint64_t>(timeoutMs);
  for (;;) {
    if (exitStatus()) return true;
    if (nowMs() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollStepMs));
  }
}

}  // namespace kf::e2e
