#pragma once
// A program in a tmux window of its own, for end-to-end tests on a real
// terminal emulator: keys and mouse reports go in with send-keys, the screen
// comes out with capture-pane. Each session has a tmux server of its own
// (its own socket, in a folder of the user's own), killed when the session
// ends; a server whose test process was killed ends itself, and the next
// session made ends any that are left.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kf::e2e {

class TmuxSession {
 public:
  static constexpr int defaultWaitMs = 5000;

  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  static bool available();

  // Runs a shell command line in a window of cols x rows with
  // TERM=xterm-256color, the locale C.UTF-8, the time zone UTC and
  // XDG_CONFIG_HOME at configHome(), so that a program's settings never
  // reach the user's own folder (the command may set other values). The pane stays when the command ends, so that its
  // last screen and exit status can be read.
  bool start(const std::string& command, int cols = 80, int rows = 25);

  // tmux key names: "Up", "F1", "C-a", "M-x", "Escape", "Enter"...
  bool sendKeys(const std::vector<std::string>& keyNames);
  // Characters as they are, no key names.
  bool sendText(const std::string& text);
  // Raw bytes (an SGR mouse report "\x1b[<0;11;6M", say), sent in hex.
  bool sendBytes(std::string_view bytes);

  // The window's text, one line per row.
  std::string capture();
  // The same with the colours and attributes as escape sequences.
  std::string captureWithAttributes();
  std::vector<std::string> captureLines();

  // Polls the screen every 20 ms until the text shows, at most timeoutMs.
  bool waitForText(const std::string& text, int timeoutMs = defaultWaitMs);
  bool waitForTextGone(const std::string& text, int timeoutMs = defaultWaitMs);
  bool waitUntil(const std::function<bool(const std::string&)>& ready, int timeoutMs = defaultWaitMs);

  bool resize(int cols, int rows);
  // The exit status once the command has ended (128 + n for a signal).
  std::optional<int> exitStatus();
  bool waitForExit(int timeoutMs = defaultWaitMs);

  // Where this session's server listens.
  const std::string& socketPath() const { return socket_; }

  // A folder of this session's own, removed with it.
  const std::string& configHome() const { return configHome_; }

  // Any other tmux command on this session's server; none when it failed.
  std::optional<std::string> tmux(std::vector<std::string> args);

 private:
  std::string socket_;
  std::string configHome_;
  bool started_ = false;
};

}  // namespace kf::e2e
