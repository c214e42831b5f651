#pragma once
// Runs the real program on the headless console in a temporary folder that
// is drive C:. The program runs on its own thread; each time it waits for
// input with nothing queued, the test gets control to look at the screen and
// feed more. Ending the test ends the run.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "harness/headless_console.h"
#include "harness/test_clock.h"
#include "platform/key_codes.h"
#include "shell/kestrafon.h"

namespace kf::test {

struct AppOptions {
  // NAME=VALUE entries; "{root}" in a value stands for the temporary root.
  std::vector<std::string> environment;
  bool mouse = true;
  bool monochrome = false;
  // The moment the virtual clock starts at; files written through the
  // harness carry the clock's time.
  LocalTime startTime = testToday;
  // Further drives: letter to a folder below the temporary root (created).
  std::map<char, std::string> extraDrives;
  // The folder below the root the program starts in ("" = the root).
  std::string startFolder;
  // What every drive reports as its free space, so that the screens do not
  // depend on the machine; none: the temporary folder's real figure.
  std::optional<DiskSpace> diskSpace = DiskSpace{123456789, 987654321};
};

class TestApp {
 public:
  explicit TestApp(AppOptions options = {});
  ~TestApp();
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  // --- the temporary drive -------------------------------------------
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path hostPath(const std::string& relative) const { return root_ / relative; }
  // Writes a file dated now by the virtual clock (today, to the program).
  void writeFile(const std::string& relative, const std::string& content);
  std::string readFile(const std::string& relative) const;
  bool exists(const std::string& relative) const;
  void makeFolder(const std::string& relative);

  // --- running ---------------------------------------------------------
  // Starts the program and runs it until it first waits for input.
  void start();
  // Starts and presses a key on the title screen: the main screen is up.
  void startToMainScreen();
  // One key, then run until the program waits again.
  void key(KeyCode k);
  // Several keys arriving at once (typed ahead), then run.
  void keysAtOnce(const std::vector<KeyCode>& ks);
  // Each character as its own key press, waiting in between.
  void type(const std::string& text);
  // Mouse: move, press, release at a cell. Buttons: bit 0 left, bit 1 right.
  void mouseMove(int row, int col);
  void click(int row, int col);
  void rightClick(int row, int col);
  void press(int row, int col, uint8_t buttons);
  void release(int row, int col);
  // A left click whose release comes `heldMs` of the program's time after
  // the press.
  void slowClick(int row, int col, uint64_t heldMs);

  bool exited() const;
  int exitCode() const { return exitCode_; }

  // --- looking ---------------------------------------------------------
  Kestrafon& app() { return *app_; }
  HeadlessConsole& console() { return console_; }
  uint8_t charAt(int row, int col) const;
  uint8_t attrAt(int row, int col) const;
  // Raw code page 437 bytes of a stretch of a row.
  std::string text(int row, int col, int length) const;
  std::string row(int r) const { return text(r, 0, 80); }
  int cursorRow() const;
  int cursorCol() const;
  int beeps() const { return console_.beeps(); }
  // The screen as 25 text rows (UTF-8) with the attribute plane in hex beside them.
  std::string screenDump() const;

 private:
  enum class State { notStarted, running, waiting, finished };
  void feed(const InputEvent& e);
  void resumeAndWait();
  void onIdle();  // runs on the program's thread

  AppOptions options_;
  std::filesystem::path root_;
  HeadlessConsole console_;
  std::unique_ptr<Kestrafon> app_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::notStarted;
  bool ending_ = false;
  int exitCode_ = -1;
};

// Compares the screen with tests/golden/NAME.txt; with
// KESTRAFON_UPDATE_GOLDEN=1 in the environment it rewrites the file instead.
void expectScreenMatchesGolden(const TestApp& app, const std::string& name);

// The UTF-8 glyph of a code page 437 byte.
std::string cp437ToUtf8(uint8_t ch);

}  // namespace kf::test
