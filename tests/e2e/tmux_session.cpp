/*
 * Drives a program in a detached tmux window by running the tmux command line once for each
 * action. Every call goes through tmux(), which adds the session's own socket name and turns a
 * failure into an empty optional. start() has to come before input, capture and resizing, since it
 * creates the window they act on. The waiting methods poll, either the captured screen or a
 * variable in the server's environment that receives the command's exit status. The destructor
 * ends the server and removes the settings folder.
 */
#include "e2e/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "e2e/process_runner.h"

namespace kf::e2e {

namespace {

constexpr int pollStepMs = 20;
constexpr const char* statusVariable = "KF_EXIT_STATUS";

uint64_t nowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

TmuxSession::TmuxSession() {
  // Unique per process, per object and per moment: sessions never share a
  // server, even across test processes run side by side.
  char name[96];
  std::snprintf(name, sizeof name, "kftest-%d-%p-%llu", static_cast<int>(::getpid()), static_cast<void*>(this),
                static_cast<unsigned long long>(nowMs()));
  socket_ = name;
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrafon-config-XXXXXX").string();
  // mkdtemp replaces the Xs in place, which is why it gets the string's own buffer. When it fails,
  // configHome_ stays empty and the destructor has nothing to remove.
  if (mkdtemp(pattern.data())) configHome_ = pattern;
}

TmuxSession::~TmuxSession() {
  if (started_) tmux({"kill-server"});
  std::error_code ignored;
  if (!configHome_.empty()) std::filesystem::remove_all(configHome_, ignored);
}

bool TmuxSession::available() { return runProcess({"tmux", "-V"}).exitCode == 0; }

std::optional<std::string> TmuxSession::tmux(std::vector<std::string> args) {
  // -u makes tmux treat the terminal as UTF-8, -L picks this session's server by socket name, and
  // -f /dev/null keeps the user's tmux configuration out of the tests.
  std::vector<std::string> argv = {"tmux", "-u", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  ProcessResult r = runProcess(argv);
  if (r.exitCode != 0) return std::nullopt;
  return r.output;
}

bool TmuxSession::start(const std::string& command, int cols, int rows) {
  // Set before tmux runs, so the destructor also ends a server left by a start that failed
  // halfway.
  started_ = true;
  // remain-on-exit is set before the window exists, so that even a command
  // that ends at once leaves its pane behind. The exit status is handed to
  // the server by the pane's own shell: tmux's own record of it can be
  // lost when the pane's output ends before the process is reaped.
  std::string line = "env TERM=xterm-256color XDG_CONFIG_HOME=" + configHome_ + " " + command + "; tmux set-environment -g " + statusVariable + " $?";
  // A semicolon as an argument of its own separates tmux commands. All of them go in one call
  // because a server without a session exits by default, and the option would be lost with it.
  return tmux({"start-server", ";", "set-option", "-g", "remain-on-exit", "on", ";", "new-session", "-d", "-x",
               std::to_string(cols), "-y", std::to_string(rows), line})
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
