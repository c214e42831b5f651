// A slow, stuck or failing printer, for real: devices and commands that
// fail, stop reading, read slowly or never. The job never waits on the
// printer alone, finds a failure on the page where it happened, says why,
// and is back at the list at once after the user gives up.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "engine_fixture.h"

namespace kf::test {
namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// About 20 KB of lines, several pages.
std::string twentyKilobytes() {
  std::string s;
  for (int i = 1; s.size() < 20000; ++i) s += "line " + std::to_string(i) + " " + std::string(34, '=') + "\r\n";
  return s;
}

// Whether the process and every process of its group are gone (reaped).
bool processGroupGone(pid_t pid) {
  if (pid <= 0) return false;
  const bool leaderGone = kill(pid, 0) != 0 && errno == ESRCH;
  const bool groupGone = kill(-pid, 0) != 0 && errno == ESRCH;
  return leaderGone && groupGone;
}

class PrinterWait : public PrintEngineTest {
 protected:
  void printA(const std::string& content) {
    drive.write("A.TXT", content);
    setFileTime(drive.file("A.TXT"));
    showList({"A.TXT"});
    keys({keys::enter});
  }
  void printInto(const std::string& setting) { printer.useTarget(parsePrinterSetting(setting, spool.path().string())); }
  // The first screen shown (real time) at or after `from` with `needle` on `row`.
  std::optional<Clock::time_point> firstShown(int row, const std::string& needle, Clock::time_point from) const {
    for (size_t i = 0; i < console.presented.size(); ++i)
      if (console.presentedAt[i] >= from && console.presented[i][row].find(needle) != std::string::npos)
        return console.presentedAt[i];
    return std::nullopt;
  }
  // Hands in Esc once the job has run for `afterMs` of real time.
  void escAfter(int afterMs) {
    const Clock::time_point start = Clock::now();
    console.whileBusy = [this, start, afterMs]() -> std::optional<InputEvent> {
      if (escSent || msBetween(start, Clock::now()) < afterMs) return std::nullopt;
      escSent = true;
      escAt = Clock::now();
      return InputEvent::ofKey(keys::esc);
    };
  }
  // Notes when the last key of the script is handed to the program.
  void noteLastAnswer() {
    beforeEachWait = [this] {
      if (script.size() == 1) lastAnswerAt = Clock::now();
    };
  }

  TemporaryFolder spool;
  bool escSent = false;
  Clock::time_point escAt{};
  Clock::time_point lastAnswerAt{};
};

// A destination that fails part-way through a 20 KB file, and is whole
// again once the user goes on.
struct FailingTarget {
  const char* name;
  // The printer setting, in the spool folder.
  std::string (*setting)(const TemporaryFolder& spool);
  // Done at the fault prompt (the user mends the printer).
  void (*mend)(const TemporaryFolder& spool);
  const char* cause;
};

const FailingTarget failingTargets[] = {
    {"FullDevice",
     [](const TemporaryFolder& spool) {
       std::filesystem::create_symlink("/dev/full", spool.path() / "printer");
       return spool.file("printer");
     },
     [](const TemporaryFolder& spool) {
       std::filesystem::remove(spool.path() / "printer");
       std::filesystem::create_symlink(spool.path() / "part2", spool.path() / "printer");
     },
     "No space left on device"},
    {"ReaderStopsAfter3000Bytes",
     [](const TemporaryFolder& spool) {
       return "|cd '" + spool.path().string() +
              "' && if [ -e started ]; then cat > part2; else touch started; head -c 3000 > part1; fi";
     },
     [](const TemporaryFolder&) {}, "ended early, exit status 0"},
};

class FailsPartWay : public PrinterWait, public ::testing::WithParamInterface<FailingTarget> {};

TEST_P(FailsPartWay, BringsThePromptWithItsCauseAndResumesAtPageTwo) {
  const FailingTarget& target = GetParam();
  const std::string content = twentyKilobytes();
  printInto(target.setting(spool));
  printA(content);
  keys({asciiKey('y')});
  typed("2");
  keys({keys::enter});
  bool mended = false;
  beforeEachWait = [&] {
    if (!mended && text(3, 2, 12) == "Print Error!") {
      target.mend(spool);
      mended = true;
    }
  };
  engine.runPrintJob(false);

  const auto prompt = lastWaitShowing(3, "Print Error!");
  ASSERT_TRUE(prompt) << "no fault prompt";
  EXPECT_EQ((*prompt)[3].substr(0, 34), "\xBA Print Error!  Continue?  (y/n)  ");
  EXPECT_NE((*prompt)[4].find(target.cause), std::string::npos) << (*prompt)[4];
  EXPECT_EQ((*prompt)[5][0], '\xC8');  // the window keeps its five rows

  ReferenceJob fromPageTwo;
  const std::string expected = fromPageTwo.run(content, "2", "999");
  EXPECT_TRUE(sameBytes(spool.read("part2"), expected));
}

INSTANTIATE_TEST_SUITE_P(Targets, FailsPartWay, ::testing::ValuesIn(failingTargets),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PrinterWait, EscAtASlowReaderBringsTheQuestionAtOnce) {
  // About 100 KB a second: 5,000 bytes, then a twentieth of a second.
  printInto("|while [ \"$(head -c 5000 | wc -c)\" -gt 0 ]; do sleep 0.05; done");
  printA(numberedLines(100000));  // over a megabyte: ten seconds of printing
  keys({keys::esc});              // the answer: abort all
  noteLastAnswer();
  escAfter(300);
  engine.runPrintJob(false);
  const Clock::time_point back = Clock::now();

  ASSERT_TRUE(escSent);
  const auto shown = firstShown(12, "[Esc] Abort ALL  [T]his file or  [C]ontinue", escAt);
  ASSERT_TRUE(shown) << "the abort question never showed";
  EXPECT_LT(msBetween(escAt, *shown), 100.0);
  EXPECT_LT(msBetween(lastAnswerAt, back), 1000.0);
  RecordProperty("heard_ms", std::to_string(msBetween(escAt, *shown)));
  RecordProperty("back_ms", std::to_string(msBetween(lastAnswerAt, back)));
  EXPECT_TRUE(processGroupGone(printer.commandPid()));
}

struct StuckCase {
  const char* name;
  int stallMs;           // how long the printer may take nothing
  bool esc;              // Esc pressed while it is stuck
  KeyCode answer;        // then this key
  const char* promptRow;  // the prompt seen, or nullptr
};

const StuckCase stuckCases[] = {
    {"EscThenEscAtTheQuestion", PrinterDevice::stallTimeoutMs, true, keys::esc, nullptr},
    {"NAtThePromptAfterTheStall", 1000, false, asciiKey('n'), "the printer command took no byte for 1 s"},
};

class StuckPrinter : public PrinterWait, public ::testing::WithParamInterface<StuckCase> {};

TEST_P(StuckPrinter, IsLeftWithinASecondWithNoProcessLeft) {
  const StuckCase& c = GetParam();
  printer.setStallTimeoutMs(c.stallMs);
  printInto("|sleep 119.731");
  printA(twentyKilobytes());
  keys({c.answer});
  noteLastAnswer();
  if (c.esc) escAfter(300);
  engine.runPrintJob(false);
  const Clock::time_point back = Clock::now();

  EXPECT_LT(msBetween(lastAnswerAt, back), 1000.0);
  RecordProperty("back_ms", std::to_string(msBetween(lastAnswerAt, back)));
  EXPECT_TRUE(processGroupGone(printer.commandPid()));
  if (c.promptRow) {
    const auto prompt = lastWaitShowing(3, "Print Error!");
    ASSERT_TRUE(prompt);
    EXPECT_NE((*prompt)[4].find(c.promptRow), std::string::npos) << (*prompt)[4];
  } else {
    EXPECT_FALSE(lastWaitShowing(3, "Print Error!"));
  }
  EXPECT_FALSE(lastWaitShowing(11, "PRINTER NOT READY"));
}

INSTANTIATE_TEST_SUITE_P(Cases, StuckPrinter, ::testing::ValuesIn(stuckCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PrinterWait, TheNoticeGivesTheCommandsStatusAndFirstErrorLine) {
  printInto("|cat > /dev/null; echo 'printer on fire' >&2; echo 'second line' >&2; exit 3");
  printA("short\r\n");
  keys({asciiKey(' ')});
  engine.runPrintJob(false);
  const auto notice = lastWaitShowing(11, "PRINTER NOT READY or Serial Printer.");
  ASSERT_TRUE(notice);
  const std::string cause = (*notice)[17].substr(22, 56);
  EXPECT_NE(cause.find("exit status 3: printer on fire"), std::string::npos) << cause;
  EXPECT_EQ(cause.find("second line"), std::string::npos);
  EXPECT_EQ((*notice)[14].substr(21, 33), "then set it up in the setup menu.");
}

// A cause longer than the dialogue's free rows: broken at spaces within
// them, what is left cut with "...", and nothing drawn beside the window.
struct LongCauseCase {
  const char* name;
  const char* head;       // what the command reads before it fails
  const char* answer;     // the key that closes the dialogue
  int waitRow;            // a row of the dialogue and what it shows
  const char* waitText;
  int top, left, bottom, right;  // the dialogue's window
  int boxTop, boxLeft, boxBottom, boxRight;  // and the box of its cause, if it has one
  int causeRow, causeCol, causeWidth, causeRows;
};

const LongCauseCase longCauseCases[] = {
    {"FaultPrompt", "head -c 3000 >/dev/null", "n", 3, "Print Error!", 1, 0, 5, 79, 1, 0, 5, 79, 4, 2, 76, 1},
    {"NotReadyNotice", "cat >/dev/null", " ", 11, "PRINTER NOT READY", 10, 20, 15, 60, 16, 20, 19, 79, 17, 22, 56, 2},
};

const char longCause[] =
    "lp: Destination \"office\" is not accepting jobs since the administrator stopped its queue for the night";

// The words shown of `longCause` after the command's status: whole words
// from the start, then "...".
void expectCutCause(const std::string& shown) {
  const std::string full = std::string("ended early, exit status 1: ") + longCause;
  const size_t mark = shown.rfind("...");
  ASSERT_NE(mark, std::string::npos) << shown;
  std::string words = shown.substr(0, mark);
  words.erase(words.find_last_not_of(' ') + 1);
  EXPECT_NE(words.find("exit status 1: lp: Destination"), std::string::npos) << shown;
  const size_t at = full.find(words);
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_EQ(full[at + words.size()], ' ') << shown;  // cut between words
}

class LongCause : public PrinterWait, public ::testing::WithParamInterface<LongCauseCase> {};

TEST_P(LongCause, StaysInsideTheWindow) {
  const LongCauseCase& c = GetParam();
  printInto(std::string("|") + c.head + "; echo '" + longCause + "' >&2; exit 1");
  drive.write("A.TXT", twentyKilobytes());
  setFileTime(drive.file("A.TXT"));
  showList({"A.TXT"});
  const std::vector<std::string> before = screenText();
  keys({keys::enter, asciiKey(c.answer[0])});
  engine.runPrintJob(false);

  const auto shown = lastWaitShowing(c.waitRow, c.waitText);
  ASSERT_TRUE(shown) << c.waitText;
  const std::vector<std::string>& screenShown = *shown;
  // The progress strip (rows 1 to 3) is the job's own; the file list around
  // it and the dialogue is as it was.
  for (int r = 0; r < 25; ++r)
    for (int col = 0; col < 80; ++col) {
      const bool inWindow = (r >= c.top && r <= c.bottom && col >= c.left && col <= c.right) ||
                            (r >= c.boxTop && r <= c.boxBottom && col >= c.boxLeft && col <= c.boxRight);
      const bool onStrip = r >= 1 && r <= 3 && col >= 1 && col <= 78;
      if (!inWindow && !onStrip) {
        EXPECT_EQ(screenShown[r][col], before[r][col]) << "row " << r << " col " << col;
      }
    }
  std::string cause;
  for (int r = c.causeRow; r < c.causeRow + c.causeRows; ++r) {
    const std::string row = screenShown[r].substr(c.causeCol, c.causeWidth);
    EXPECT_EQ(screenShown[r][c.causeCol + c.causeWidth], ' ') << screenShown[r];  // its margin
    cause += row.substr(0, row.find_last_not_of(' ') + 1) + " ";
  }
  if (c.boxTop != c.top) {
    EXPECT_EQ(screenShown[c.boxBottom][c.boxLeft], '\xC8') << screenShown[c.boxBottom];  // framed
  }
  expectCutCause(cause);
}

INSTANTIATE_TEST_SUITE_P(Dialogues, LongCause, ::testing::ValuesIn(longCauseCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PrinterWait, AJobIntoAFileNamesTheFileUntilTheNextKey) {
  printA("short\r\n");
  engine.runPrintJob(false);
  const std::string shown = "Printed into " + printerFolder.file("printer.out");
  keys({keys::down});
  engine.holdJobDestination();
  // Shown while the program waited, however long: the key ended the stay.
  ASSERT_FALSE(snapshots.empty());
  EXPECT_NE(snapshots.back()[3].find(shown), std::string::npos) << snapshots.back()[3];
  EXPECT_EQ(text(3, 0, 80).find("Printed into"), std::string::npos);  // the strip is gone again
  EXPECT_EQ(screen.keyWaiting(), std::optional<KeyCode>(keys::down));  // left for the list
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// F in the Print menu: one form feed, never held by the printer, and a
// failure said below the notice.
struct LoneFormFeedCase {
  const char* name;
  const char* setting;
  const char* cause;  // in the box under the notice
};

const LoneFormFeedCase loneFormFeedCases[] = {
    {"ToAFullDevice", "/dev/full", "/dev/full: No space left on device"},
    {"ToAStuckCommand", "|sleep 119.832", "the printer command did not read the end of the job"},
    {"ToACommandThatFails", "|cat >/dev/null; echo 'out of paper' >&2; exit 2", "exit status 2: out of paper"},
};

class LoneFormFeed : public PrinterWait, public ::testing::WithParamInterface<LoneFormFeedCase> {};

TEST_P(LoneFormFeed, NeverHoldsTheMenuAndSaysWhyItFailed) {
  const LoneFormFeedCase& c = GetParam();
  printInto(c.setting);
  showList({"A.TXT"});
  keys({asciiKey('f'), asciiKey('x'), keys::esc});
  const Clock::time_point start = Clock::now();
  engine.showPrintMenu();
  EXPECT_LT(msBetween(start, Clock::now()), 2000.0);
  EXPECT_TRUE(firstShown(18, "Form Feed sent!", start));
  EXPECT_TRUE(firstShown(21, c.cause, start)) << c.cause;
  EXPECT_TRUE(processGroupGone(printer.commandPid()) || printer.commandPid() < 0);
}

TEST_F(PrinterWait, ALoneFormFeedsLongCauseStaysInItsBox) {
  printInto(std::string("|cat >/dev/null; echo '") + longCause + "' >&2; exit 1");
  showList({"A.TXT"});
  keys({asciiKey('f'), asciiKey('x'), keys::esc});
  engine.showPrintMenu();
  ASSERT_FALSE(snapshots.empty());
  const std::vector<std::string>& menu = snapshots.front();  // the menu, before F
  const auto shown = std::find_if(console.presented.begin(), console.presented.end(),
                                  [](const auto& rows) { return rows[18].find("Form Feed sent!") != std::string::npos; });
  ASSERT_NE(shown, console.presented.end());
  const std::vector<std::string>& notice = *shown;
  // The notice (rows 17 to 19) and the cause's framed box under it (rows
  // 20 to 23, columns 22 to 79); the menu all around as it was.
  for (int r = 0; r < 25; ++r)
    for (int col = 0; col < 80; ++col) {
      const bool inNotice = r >= 17 && r <= 19 && col >= 22 && col <= 40;
      const bool inBox = r >= 20 && r <= 23 && col >= 22;
      if (!inNotice && !inBox) {
        EXPECT_EQ(notice[r][col], menu[r][col]) << "row " << r << " col " << col;
      }
    }
  EXPECT_EQ(notice[23][22], '\xC8') << notice[23];
  std::string first = notice[21].substr(24, 54);
  first.erase(first.find_last_not_of(' ') + 1);
  expectCutCause(first + " " + notice[22].substr(24, 54));
}

INSTANTIATE_TEST_SUITE_P(Targets, LoneFormFeed, ::testing::ValuesIn(loneFormFeedCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace kf::test
