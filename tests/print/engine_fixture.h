#pragma once
// The print engine on a bare program: the headless console, drive C: in a
// temporary folder, a list page painted straight into the cells (the cells
// are the list), and a printer that writes into a file.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <chrono>
#include <ctime>

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "hostfs/dos.h"
#include "harness/headless_console.h"
#include "platform/machine.h"
#include "printer/printer_device.h"
#include "print/print_engine.h"
#include "pdf/pdf_job_renderer.h"
#include "printer_capture.h"
#include "screen/screen.h"
#include "settings/settings_block.h"
#include "screen/program_state.h"

namespace kf::test {

// Ends a run whose script of input is used up.
struct ScriptEnded : std::runtime_error {
  ScriptEnded() : std::runtime_error("the program waited for more input than the test gave") {}
};

// The headless console with two ways in: one scripted event each time the
// program waits, and an event the test hands in while the program is busy
// (when what it sees tells it the moment has come).
class ScriptedConsole : public HeadlessConsole {
 public:
  std::function<std::optional<InputEvent>()> whileBusy;
  // Every screen the program shows, as 25 rows of text.
  std::vector<std::vector<std::string>> presented;
  std::vector<std::chrono::steady_clock::time_point> presentedAt;  // real time of each
  void present(const VideoMemory& video, PointerCell pointer) override {
    HeadlessConsole::present(video, pointer);
    presentedAt.push_back(std::chrono::steady_clock::now());
    std::vector<std::string> rows;
    for (int r = 0; r < 25; ++r) {
      std::string row;
      for (int c = 0; c < 80; ++c) row.push_back(static_cast<char>(video.bytes[(r * 80 + c) * 2]));
      rows.push_back(row);
    }
    presented.push_back(std::move(rows));
  }
  std::optional<InputEvent> nextEvent(int timeoutMs) override {
    if (timeoutMs == 0 && whileBusy && queueEmpty())
      if (std::optional<InputEvent> e = whileBusy()) return e;
    return HeadlessConsole::nextEvent(timeoutMs);
  }
};

class PrintEngineTest : public ::testing::Test {
 protected:
  static constexpr uint8_t plainGlyph = 0xB3, markedGlyph = 0x11;

  // Where the printer goes: a KESTRAFON_PRINTER value, by default the file
  // printer.out of printerFolder; with `withoutSetting` none at all, so that
  // the program looks for the spooler in `environment`.
  explicit PrintEngineTest(std::string printerSetting = "", std::vector<std::string> environment = {},
                           bool withoutSetting = false)
      : machine(console, true),
        settings(SettingsBlock::defaults()),
        screen(machine, {settings.hiliteAttr, settings.mouseReversed, settings.soundOff, settings.mouseScrollSpeed}),
        dos({{'C', drive.path().string()}}, {}, [this] { machine.fileActivity(); }),
        browser(screen, dos, settings, shell),
        printer(printerEnvironment(printerSetting, std::move(environment), withoutSetting), printerFolder.path().string()),
        engine(screen, dos, settings, shell, browser, printer) {
    printer.setRendererFactory(pdfJobRendererFactory({}));
    screen.resetMouse();
    dos.changeDirectory("C:\\");
    screen.dialogAttr = settings.markAttr;
    console.setIdleHandler([this] {
      if (!console.queueEmpty()) return;
      if (beforeEachWait) beforeEachWait();
      // A program that keeps waiting with nothing left to give has run out
      // of script.
      if (script.empty()) {
        if (emptyWaits++ == 0) takeSnapshot();
        if (emptyWaits > 200) throw ScriptEnded();
        return;
      }
      emptyWaits = 0;
      takeSnapshot();
      console.feed(script.front());
      script.pop_front();
    });
  }

  std::vector<std::string> printerEnvironment(const std::string& setting, std::vector<std::string> environment,
                                              bool withoutSetting) const {
    if (!withoutSetting)
      environment.push_back("KESTRAFON_PRINTER=" + (setting.empty() ? printerFolder.file("printer.out") : setting));
    return environment;
  }

  // --- input ------------------------------------------------------------
  void keys(std::initializer_list<KeyCode> ks) {
    for (KeyCode k : ks) script.push_back(InputEvent::ofKey(k));
  }
  void typed(const std::string& text) {
    for (char c : text) script.push_back(InputEvent::ofKey(asciiKey(c)));
  }
  void click(int row, int col) {
    script.push_back(InputEvent::ofMouse(row, col, 1));
    script.push_back(InputEvent::ofMouse(row, col, 0));
  }
  void rightClick(int row, int col) {
    script.push_back(InputEvent::ofMouse(row, col, 2));
    script.push_back(InputEvent::ofMouse(row, col, 0));
  }

  // --- the list page ----------------------------------------------------
  // Writes the names in list order (down each column) and puts the bar on
  // the first one.
  void showList(const std::vector<std::string>& names) {
    for (size_t k = 0; k < names.size(); ++k) {
      const int row = 5 + static_cast<int>(k % 19), col = 1 + 13 * static_cast<int>(k / 19);
      std::string cell = names[k];
      cell.resize(12, ' ');
      for (int i = 0; i < 12; ++i) machine.writeCell(row, col + i, static_cast<uint8_t>(cell[i]), settings.normalAttr);
      machine.writeCell(row, col + 12, plainGlyph, settings.normalAttr);
      browser.lastShownCell = {static_cast<int8_t>(row), static_cast<uint8_t>(col)};
    }
    browser.entryCount = static_cast<uint16_t>(names.size());
    browser.listHasEntries = !names.empty();
    screen.CursorPos = {5, 1};
  }
  void mark(size_t k) { machine.writeCell(rowOf(k), colOf(k) + 12, markedGlyph, settings.markAttr); }
  uint8_t glyph(size_t k) const { return machine.readChar(rowOf(k), colOf(k) + 12); }
  static int rowOf(size_t k) { return 5 + static_cast<int>(k % 19); }
  static int colOf(size_t k) { return 1 + 13 * static_cast<int>(k / 19); }

  // --- looking ----------------------------------------------------------
  std::string printed() const { return printerFolder.read("printer.out"); }
  std::string text(int row, int col, int length) const {
    std::string out;
    for (int i = 0; i < length; ++i) out.push_back(static_cast<char>(machine.readChar(row, col + i)));
    return out;
  }
  std::vector<std::string> screenText() const {
    std::vector<std::string> rows;
    for (int r = 0; r < 25; ++r) rows.push_back(text(r, 0, 80));
    return rows;
  }
  void takeSnapshot() {
    snapshots.push_back(screenText());
    std::vector<uint8_t> attrs;
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) attrs.push_back(machine.readAttr(r, c));
    attrSnapshots.push_back(std::move(attrs));
  }
  // The attribute of a cell when the program waited the n-th time.
  uint8_t attrWhenWaited(size_t n, int row, int col) const { return attrSnapshots.at(n).at(row * 80 + col); }
  // The screen as it was when the program waited for input the n-th time.
  const std::vector<std::string>& waitedOn(size_t n) const { return snapshots.at(n); }
  // The last screen the program waited on that shows `needle` on `row`.
  std::optional<std::vector<std::string>> lastWaitShowing(int row, const std::string& needle) const {
    for (auto it = snapshots.rbegin(); it != snapshots.rend(); ++it)
      if ((*it)[row].find(needle) != std::string::npos) return *it;
    return std::nullopt;
  }

  void setCode(uint8_t* field, std::initializer_list<int> values) {
    size_t i = 0;
    for (int v : values) field[i++] = static_cast<uint8_t>(v);
    field[i] = 0xFF;
  }

  TemporaryFolder drive;          // C:
  TemporaryFolder printerFolder;  // where the printer file goes
  ScriptedConsole console;
  Machine machine;
  SettingsBlock settings;
  Screen screen;
  Dos dos;
  ProgramState shell;
  Browser browser;
  PrinterDevice printer;
  PrintEngine engine;
  std::deque<InputEvent> script;
  // Runs each time the program waits for input, before the script is fed.
  std::function<void()> beforeEachWait;
  std::vector<std::vector<std::string>> snapshots;
  std::vector<std::vector<uint8_t>> attrSnapshots;
  int emptyWaits = 0;
};

// Gives a file the time 5 March 2024, 15:07 (local time).
inline void setFileTime(const std::string& path) {
  std::tm tm{};
  tm.tm_year = 124;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 15;
  tm.tm_min = 7;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  const timeval times[2] = {{t, 0}, {t, 0}};
  utimes(path.c_str(), times);
}

// Compares two byte streams without printing megabytes on a mismatch.
inline ::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                       << ", first difference at byte " << at;
}

// Lines "line 1" to "line N", each ended by CR LF.
inline std::string numberedLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
  return s;
}

// The same job on the plain file printer, for the bytes a job should give:
// all of A.TXT, or the pages FIRST to LAST of it; `endCode` for the End
// code the job under test has.
class ReferenceJob : public PrintEngineTest {
 public:
  explicit ReferenceJob(std::initializer_list<int> endCode = {}) {
    if (endCode.size() > 0) setCode(settings.endCode, endCode);
  }
  void TestBody() override {}
  std::string run(const std::string& content, const std::string& first = "", const std::string& last = "") {
    drive.write("A.TXT", content);
    setFileTime(drive.file("A.TXT"));
    showList({"A.TXT"});
    keys({keys::enter});
    if (!first.empty()) {
      typed(first);
      keys({keys::enter});
      typed(last);
      keys({keys::enter});
    }
    engine.runPrintJob(!first.empty());
    return printed();
  }
};

}  // namespace kf::test
