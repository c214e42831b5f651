// The program in a real terminal, in the cases a terminal brings: waiting
// without waking, pastes, Ctrl-Z and fg, the mouse pointer, terminals that
// cannot be used, a window too small, no colours, the sort message.
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/e2e_support.h"
#include "e2e/tmux_session.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

// How one cell looks in a capture with attributes.
struct CellLook {
  std::string fg, bg;
  bool bold = false, reverse = false;
  bool operator==(const CellLook&) const = default;
};

// The looks of the cells of one captured line: the SGR sequences tmux puts
// before the characters, followed along the line.
std::vector<CellLook> looksOf(const std::string& line) {
  std::vector<CellLook> cells;
  CellLook now;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      const size_t end = line.find('m', i);
      if (end == std::string::npos) break;
      std::vector<int> codes;
      std::istringstream in(line.substr(i + 2, end - i - 2));
      for (std::string part; std::getline(in, part, ';');) codes.push_back(part.empty() ? 0 : std::stoi(part));
      if (codes.empty()) codes.push_back(0);
      for (size_t k = 0; k < codes.size(); ++k) {
        const int c = codes[k];
        if (c == 0) now = {};
        else if (c == 1) now.bold = true;
        else if (c == 22) now.bold = false;
        else if (c == 7) now.reverse = true;
        else if (c == 27) now.reverse = false;
        else if ((c >= 30 && c <= 37) || (c >= 90 && c <= 97)) now.fg = std::to_string(c);
        else if (c == 39) now.fg.clear();
        else if ((c >= 40 && c <= 47) || (c >= 100 && c <= 107)) now.bg = std::to_string(c);
        else if (c == 49) now.bg.clear();
        else if ((c == 38 || c == 48) && k + 2 < codes.size()) {
          (c == 38 ? now.fg : now.bg) = "5;" + std::to_string(codes[k + 2]);
          k += 2;
        }
      }
      i = end + 1;
      continue;
    }
    const unsigned char b = static_cast<unsigned char>(line[i]);
    i += b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    cells.push_back(now);
  }
  return cells;
}

class TerminalCases : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder = makeTempFolder();
    control = makeTempFolder();
    ASSERT_FALSE(folder.empty());
    ASSERT_FALSE(control.empty());
    std::ofstream(folder / "A.TXT") << "alpha\n";
    std::ofstream(folder / "B.TXT") << "bravo\n";
    std::ofstream(folder / "C.TXT") << "charlie\n";
    // Dated long ago: no glyph depends on the day or the hour of the run.
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
      const timeval longAgo[2] = {{oldStamp, 0}, {oldStamp, 0}};
      ASSERT_EQ(utimes((folder / name).c_str(), longAgo), 0);
    }
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
    if (!control.empty()) fs::remove_all(control, ignored);
  }

  // Runs the program in the folder (as drive C:) under a shell that writes
  // its exit status and its error output into the control folder.
  void start(TmuxSession& session, const std::string& environment = "", bool untilTitle = true) {
    const std::string command = "sh -c 'cd " + folder.string() + " && KESTRAFON_DRIVES=C=" + folder.string() + " " +
                                environment + " " KESTRAFON_BINARY " 2> " + (control / "errors").string() + "; echo $? > " +
                                (control / "status").string() + "'";
    ASSERT_TRUE(session.start(command));
    if (untilTitle) {
      ASSERT_TRUE(session.waitForText("Press a key")) << session.capture();
    }
  }
  void toMainScreen(TmuxSession& session) {
    session.sendKeys({"Enter"});
    ASSERT_TRUE(session.waitForTextGone("Press a key")) << session.capture();
    ASSERT_TRUE(session.waitForText("Quit Kf")) << session.capture();
  }
  bool finished() {
    return tmux.waitUntil([&](const std::string&) { return slurp(control / "status").size() > 0; });
  }
  // The program: the process below the pane's shell called kestrafon.
  static int programPid(TmuxSession& session) {
    const auto parentOf = [](int pid) {
      std::istringstream stat(slurp("/proc/" + std::to_string(pid) + "/stat"));
      std::string id, comm, state;
      int ppid = 0;
      stat >> id >> comm >> state >> ppid;
      return ppid;
    };
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto pane = session.tmux({"list-panes", "-F", "#{pane_pid}"});
      const int shell = pane ? std::stoi(*pane) : -1;
      for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (slurp(e.path() / "comm") != "kestrafon\n") continue;
        const int pid = std::stoi(name);
        for (int up = parentOf(pid), depth = 0; up > 1 && depth < 4; up = parentOf(up), ++depth)
          if (up == shell) return pid;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }
  CellLook lookAt(int row, int col) {
    std::istringstream in(tmux.captureWithAttributes());
    std::string line;
    for (int r = 0; r <= row; ++r) std::getline(in, line);
    std::vector<CellLook> cells = looksOf(line);
    return col < static_cast<int>(cells.size()) ? cells[col] : CellLook{};
  }
  // An Alt-key toggle, and the wait until its status glyph has changed.
  void toggleAndWait(const std::string& key, int glyphColumn) {
    const CellLook before = lookAt(24, glyphColumn);
    tmux.sendKeys({key});
    ASSERT_TRUE(tmux.waitUntil([&](const std::string&) { return lookAt(24, glyphColumn) != before; })) << key;
  }
  // A press and a release of `button` (0 left, 2 right) at a screen cell,
  // as one quick click.
  void click(int row, int col, int button = 0) {
    const std::string at = std::to_string(button) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1);
    tmux.sendBytes("\x1b[<" + at + "M\x1b[<" + at + "m");
  }

  fs::path folder, control;
  TmuxSession tmux;
};

// Wake-ups (context switches) and CPU ticks of a process over a stretch.
struct Usage {
  long switches = 0, ticks = 0;
  static Usage of(int pid) {
    Usage u;
    std::istringstream status(slurp("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
      if (line.find("ctxt_switches:") != std::string::npos) u.switches += std::stol(line.substr(line.find(':') + 1));
    std::istringstream stat(slurp("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    for (int i = 1; i <= 15 && stat >> field; ++i)
      if (i == 14 || i == 15) u.ticks += std::stol(field);
    return u;
  }
};

TEST_F(TerminalCases, WaitingAtTheTitleTheListInAMenuAPromptAndTheViewerMakesNoWakeUps) {
  TmuxSession atList, inMenu, atPrompt, inViewer;
  start(tmux);
  start(atList);
  toMainScreen(atList);
  start(inMenu);
  toMainScreen(inMenu);
  inMenu.sendKeys({"p"});
  ASSERT_TRUE(inMenu.waitForText("Compress")) << inMenu.capture();
  start(atPrompt);
  toMainScreen(atPrompt);
  atPrompt.sendKeys({"End"});  // the bar on a file: D asks for a path
  ASSERT_TRUE(atPrompt.waitForText("C.TXT             FILE SIZE")) << atPrompt.capture();
  atPrompt.sendKeys({"d"});
  ASSERT_TRUE(atPrompt.waitForText("[D] change Dir")) << atPrompt.capture();
  atPrompt.sendKeys({"d"});
  ASSERT_TRUE(atPrompt.waitForText("Enter new path:")) << atPrompt.capture();
  start(inViewer);
  toMainScreen(inViewer);
  inViewer.sendKeys({"v"});
  ASSERT_TRUE(inViewer.waitForText("[V]iew file")) << inViewer.capture();
  inViewer.sendKeys({"v"});
  ASSERT_TRUE(inViewer.waitForText("alpha")) << inViewer.capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const struct {
    const char* where;
    int pid;
  } programs[] = {{"title", programPid(tmux)},
                  {"list", programPid(atList)},
                  {"menu", programPid(inMenu)},
                  {"prompt", programPid(atPrompt)},
                  {"viewer", programPid(inViewer)}};
  constexpr int count = sizeof programs / sizeof programs[0];
  Usage before[count];
  for (int i = 0; i < count; ++i) {
    ASSERT_GT(programs[i].pid, 0) << programs[i].where;
    before[i] = Usage::of(programs[i].pid);
  }
  constexpr int seconds = 10;
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  for (int i = 0; i < count; ++i) {
    const Usage after = Usage::of(programs[i].pid);
    EXPECT_LE(after.switches - before[i].switches, seconds) << "wake-ups at the " << programs[i].where;
    EXPECT_EQ(after.ticks - before[i].ticks, 0) << "CPU ticks at the " << programs[i].where;
  }
}

TEST_F(TerminalCases, APathPastedIntoTheDirPromptArrivesWhole) {
  // 21 folders of 8 characters and one of 10: typed from the root, 200.
  std::string typed;
  fs::path deep = folder;
  for (int i = 1; i <= 22; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, i < 22 ? "DIR%05d" : "LASTDIR.AB", i);
    deep /= name;
    typed += "\\" + std::string(name);
  }
  ASSERT_EQ(typed.size(), 200u);
  fs::create_directories(deep);
  start(tmux);
  toMainScreen(tmux);
  tmux.sendKeys({"End"});  // the bar on a file: D asks for a path
  ASSERT_TRUE(tmux.waitForText("C.TXT             FILE SIZE")) << tmux.capture();
  tmux.sendKeys({"d"});
  ASSERT_TRUE(tmux.waitForText("[D] change Dir")) << tmux.capture();
  tmux.sendKeys({"d"});
  ASSERT_TRUE(tmux.waitForText("Enter new path:")) << tmux.capture();
  ASSERT_TRUE(tmux.sendBytes(typed + "\r"));
  // The new folder's list, and its path in the header.
  ASSERT_TRUE(tmux.waitForText(".  ROOT")) << tmux.capture();
  EXPECT_NE(tmux.captureLines().at(0).find("\\DIR00004\\"), std::string::npos) << tmux.capture();
  EXPECT_EQ(tmux.capture().find("Enter new path:"), std::string::npos);
}

TEST_F(TerminalCases, AnswersPastedIntoThePageRangeQuestionArriveWhole) {
  {
    std::ofstream out(folder / "A.TXT");
    for (int i = 1; i <= 300; ++i) out << "line " << i << "\r\n";
  }
  start(tmux, "KESTRAFON_PRINTER=" + (control / "printer.out").string());
  toMainScreen(tmux);
  toggleAndWait("M-s", 72);  // no bells for the 98 wrong answers
  tmux.sendKeys({"C-p"});
  ASSERT_TRUE(tmux.waitUntil([&](const std::string&) { return columns(tmux.captureLines().at(4), 0, 1) == "\u2554"; }))
      << tmux.capture();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("Start at page:")) << tmux.capture();
  std::string paste;
  for (int i = 0; i < 98; ++i) paste += "x\r";
  paste += "2\r4\r";
  ASSERT_EQ(paste.size(), 200u);
  ASSERT_TRUE(tmux.sendBytes(paste));
  ASSERT_TRUE(tmux.waitForTextGone("Start at page:")) << tmux.capture();
  // Pages 2 to 4: three pages, each ended by its form feed, without the
  // first page and the last ones.
  std::string printed;
  const auto pages = [&] { return std::count(printed.begin(), printed.end(), '\f'); };
  tmux.waitUntil([&](const std::string&) { return printed = slurp(control / "printer.out"), pages() == 3; });
  EXPECT_EQ(pages(), 3);
  EXPECT_EQ(printed.find("line 1\r\n"), std::string::npos);
  EXPECT_NE(printed.find("line 100\r\n"), std::string::npos);
  EXPECT_EQ(printed.find("line 300\r\n"), std::string::npos);
}

TEST_F(TerminalCases, CtrlZStopsTheProgramAndFgBringsItBackRepainted) {
  const std::string command = "sh -c 'set -m; cd " + folder.string() + "; " KESTRAFON_BINARY
                              "; echo \"stopped $?\"; read x; fg; echo \"back $?\"; sleep 60'";
  ASSERT_TRUE(tmux.start(command));
  ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
  toMainScreen(tmux);
  tmux.sendKeys({"C-z"});
  ASSERT_TRUE(tmux.waitForText("stopped 148")) << tmux.capture();  // 128 + SIGTSTP
  EXPECT_EQ(tmux.capture().find("Quit Kf"), std::string::npos) << tmux.capture();
  tmux.sendKeys({"Enter"});  // the shell's fg
  ASSERT_TRUE(tmux.waitForText("Quit Kf")) << tmux.capture();
  EXPECT_TRUE(tmux.waitForText("DIRECTORY")) << tmux.capture();
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForText("Quit Kestrafon?")) << tmux.capture();
  tmux.sendKeys({"y"});
  EXPECT_TRUE(tmux.waitForText("back 0")) << tmux.capture();
}

TEST_F(TerminalCases, ThePointerShowsInAMenuOpenedByAClickAndStaysWhereTheProgramPutIt) {
  start(tmux);
  toMainScreen(tmux);
  // Dir: the pointer is put on the first item row, its first column.
  click(3, 50);
  ASSERT_TRUE(tmux.waitForText("[D] change Dir")) << tmux.capture();
  EXPECT_TRUE(tmux.waitUntil([&](const std::string&) { return lookAt(6, 46) != lookAt(6, 47); })) << tmux.captureWithAttributes();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForTextGone("[D] change Dir")) << tmux.capture();

  // The auto-advance mark: the bar and the pointer go one entry down, and
  // the button's release where the mouse still is does not take it back.
  toggleAndWait("M-m", 74);
  click(5, 1, 2);
  // A.TXT marked (the glyph 11h), the bar on B.TXT.
  ASSERT_TRUE(tmux.waitUntil([&](const std::string&) { return columns(tmux.captureLines().at(5), 13, 1) == "\u25C4"; }))
      << tmux.capture();
  ASSERT_TRUE(tmux.waitForText("B.TXT             FILE SIZE")) << tmux.capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const CellLook pointer = lookAt(6, 1), bar = lookAt(6, 2);
  EXPECT_NE(pointer, bar) << tmux.captureWithAttributes();
  EXPECT_EQ(lookAt(5, 1), lookAt(5, 2)) << tmux.captureWithAttributes();
}

TEST_F(TerminalCases, ATerminalThatCannotPlaceTheCursorEndsAtOnceWithAMessage) {
  const struct {
    const char* term;
    const char* message;
  } cases[] = {{"dumb", "cannot place the cursor"}, {"no-such-terminal", "unknown terminal type"}};
  for (const auto& c : cases) {
    fs::remove(control / "status");
    TmuxSession session;
    start(session, std::string("TERM=") + c.term, false);
    ASSERT_TRUE(session.waitUntil([&](const std::string&) { return slurp(control / "status").size() > 0; }))
        << c.term << "\n" << session.capture();
    EXPECT_EQ(slurp(control / "status"), "1\n") << c.term;
    EXPECT_NE(slurp(control / "errors").find(c.message), std::string::npos) << c.term << ": " << slurp(control / "errors");
  }
}

TEST_F(TerminalCases, TheSmallWindowNoticeGivesBothSizesAndKeysTypedThereAreDropped) {
  start(tmux);
  toMainScreen(tmux);
  ASSERT_TRUE(tmux.resize(60, 20));
  ASSERT_TRUE(tmux.waitForText("This one is 60x20.")) << tmux.capture();
  EXPECT_NE(tmux.capture().find("at least 80x25"), std::string::npos);
  tmux.sendKeys({"q"});  // would open the Quit menu
  tmux.sendKeys({"y"});  // and quit
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_TRUE(tmux.resize(80, 25));
  ASSERT_TRUE(tmux.waitForText("Quit Kf")) << tmux.capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(tmux.capture().find("Quit Kestrafon?"), std::string::npos) << tmux.capture();
  EXPECT_EQ(slurp(control / "status"), "");
  tmux.sendKeys({"q"});
  EXPECT_TRUE(tmux.waitForText("Quit Kestrafon?")) << tmux.capture();
}

TEST_F(TerminalCases, WithNoColorTheBarAndTheMenuSelectionAreInReverseVideo) {
  start(tmux, "NO_COLOR=1");
  toMainScreen(tmux);
  ASSERT_TRUE(tmux.waitUntil([&](const std::string&) { return lookAt(5, 1).reverse; })) << tmux.captureWithAttributes();
  EXPECT_FALSE(lookAt(6, 1).reverse);
  EXPECT_NE(lookAt(3, 3), lookAt(3, 4));  // the highlighted V of "View"
  tmux.sendKeys({"d"});
  ASSERT_TRUE(tmux.waitForText("[D] change Dir")) << tmux.capture();
  EXPECT_TRUE(lookAt(6, 50).reverse);
  EXPECT_FALSE(lookAt(8, 50).reverse);
}

TEST_F(TerminalCases, TheSortMessageIsSeen) {
  start(tmux);
  toMainScreen(tmux);
  tmux.sendKeys({"C-x"});
  EXPECT_TRUE(tmux.waitForText("Extension sort on", 2000)) << tmux.capture();
  EXPECT_TRUE(tmux.waitForTextGone("Extension sort on", 2000)) << tmux.capture();
}

}  // namespace
}  // namespace kf::e2e
