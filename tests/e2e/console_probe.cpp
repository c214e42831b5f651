/*
 * Shows on a real terminal what the console draws and reads, so that a test can drive it from
 * outside. It fills a video memory of its own with a title, the 256 character codes and a row of
 * attributes, then loops: present the screen, wait for an event, log it in the rows below. F10
 * ends the loop.
 */
#include "e2e/console_probe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <deque>

#include "terminal/terminal_console.h"

namespace kf::e2e {

namespace {

class ProbeScreen {
 public:
  ProbeScreen() {
    for (int i = 0; i < screenCells; ++i) put(i / screenCols, i % screenCols, ' ', 0x07);
  }

  void put(int row, int col, uint8_t ch, uint8_t attr) {
    // A cell is two bytes, the character and then its attribute, row after row.
    video.bytes[(row * screenCols + col) * 2] = ch;
    video.bytes[(row * screenCols + col) * 2 + 1] = attr;
  }
  void text(int row, const std::string& s) {
    // Goes on to the last column, so a short text wipes what a longer one left.
    for (int col = 0; col < screenCols; ++col) put(row, col, col < static_cast<int>(s.size()) ? s[col] : ' ', 0x07);
  }

  VideoMemory video;
};

const char* modeName(ColourMode m) {
  return m == ColourMode::monochrome ? "mono" : m == ColourMode::eightColours ? "colour8" : "colour16";
}

std::string describe(int number, const InputEvent& e) {
  // The number tells two equal events apart; it keeps two digits, so the 100th shows as 00.
  char line[48];
  if (e.kind == InputEvent::Kind::key)
    std::snprintf(line, sizeof line, "%02d key %04X", number % 100, e.key);
  else
    std::snprintf(line, sizeof line, "%02d mouse %d,%d b%d", number % 100, e.row, e.col, e.buttons);
  return line;
}

}  // namespace

std::string consoleProbeCommand(const std::string& testProgram) {
  // The filter has to match the test's name below, whose DISABLED_ prefix needs the extra flag to
  // run.
  return testProgram + " --gtest_brief=1 --gtest_also_run_disabled_tests --gtest_filter=ConsoleProbe.DISABLED_Run";
}

// Not a test: the probe program, run only by the end-to-end tests.
TEST(ConsoleProbe, DISABLED_Run) {
  std::string error;
  std::unique_ptr<TerminalConsole> console = TerminalConsole::open(error);
  ASSERT_TRUE(console) << error;

  ProbeScreen screen;
  char title[80];
  std::snprintf(title, sizeof title, "probe pid=%d mode=%s utf8=%d", static_cast<int>(::getpid()),
                modeName(console->colourMode()), console->utf8() ? 1 : 0);
  screen.text(0, title);
  // Rows 2 to 9 take 32 codes each: 0x41 (65) lands on row 4, column 1.
  for (int code = 0; code < 256; ++code) screen.put(2 + code / 32, code % 32, static_cast<uint8_t>(code), 0x07);
  for (size_t i = 0; i < probeAttributes.size(); ++i) screen.put(11, static_cast<int>(i), 'A', probeAttributes[i]);
  screen.text(13, "events:");
  screen.video.cursorRow = 12;
  screen.video.cursorCol = 5;

  std::deque<std::string> log;
  PointerCell pointer{};
  int count = 0;
  for (;;) {
    console->present(screen.video, pointer);
    std::optional<InputEvent> e = console->nextEvent(200);
    if (!e) continue;
    if (e->kind == InputEvent::Kind::key && e->key == keys::function(10)) break;
    if (e->kind == InputEvent::Kind::mouse) pointer = {true, e->row, e->col};
    if (e->kind == InputEvent::Kind::key && e->key == asciiKey('b')) console->bell();
    if (e->kind == InputEvent::Kind::key && e->key == asciiKey('h')) screen.video.cursorVisible = false;
    log.push_back(describe(++count, *e));
    // The 11th event pushes out the first and the others move up, so all ten rows, 14 to 23, are
    // written again.
    if (log.size() > 10) log.pop_front();
    for (size_t i = 0; i < 10; ++i) screen.text(14 + static_cast<int>(i), i < log.size() ? log[i] : "");
  }
  console->close();
}

}  // namespace kf::e2e
