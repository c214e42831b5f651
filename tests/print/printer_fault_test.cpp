// Printer faults with real destinations: a command that stops reading, a
// command that fails at the end, a device that is missing or full.
#include "engine_fixture.h"

namespace kf::test {
namespace {

// Lines long enough that the job outgrows the printer buffer and a pipe.
std::string longLines(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + " " + std::string(40, '=') + "\r\n";
  return s;
}

class CommandPrinter : public PrintEngineTest {
 protected:
  explicit CommandPrinter(const std::string& command) : PrintEngineTest("|" + command) {}
  void printA(const std::string& content) {
    setCode(settings.endCode, {'#', 'E'});
    drive.write("A.TXT", content);
    setFileTime(drive.file("A.TXT"));
    showList({"A.TXT"});
    keys({keys::enter});
  }
};

// A folder for what the commands capture; a base of its own, so that it
// exists before the printer command naming it is made.
struct CaptureFolder {
  TemporaryFolder here;
};

class StopsReading : protected CaptureFolder, public CommandPrinter {
 protected:
  // The first run reads 3000 bytes and goes away; a second run takes all.
  StopsReading()
      : CommandPrinter("cd '" + here.path().string() +
                       "' && if [ -e started ]; then cat > part2; else touch started; head -c 3000 > part1; fi") {}
};

TEST_F(StopsReading, YesWithAStartPageResumesThere) {
  const std::string content = longLines(20000);
  printA(content);
  keys({asciiKey('y')});
  typed("3");
  keys({keys::enter});
  EXPECT_FALSE(engine.runPrintJob(false));
  const auto prompt = lastWaitShowing(3, "Print Error!");
  ASSERT_TRUE(prompt);
  EXPECT_EQ((*prompt)[3].substr(2, 30), "Print Error!  Continue?  (y/n)");

  ReferenceJob whole({'#', 'E'}), fromPageThree({'#', 'E'});
  EXPECT_TRUE(sameBytes(here.read("part1"), whole.run(content).substr(0, 3000)));
  const std::string resumed = here.read("part2");
  EXPECT_TRUE(sameBytes(resumed, fromPageThree.run(content, "3", "999")));
  EXPECT_GT(resumed.size(), 100000u);
}

TEST_F(StopsReading, NoEndsTheJobWithNothingMoreSent) {
  printA(longLines(20000));
  keys({asciiKey('n')});
  const int beepsBefore = console.beeps();
  engine.runPrintJob(false);
  EXPECT_EQ(here.read("part1").size(), 3000u);
  EXPECT_FALSE(here.exists("part2"));
  EXPECT_FALSE(lastWaitShowing(11, "PRINTER NOT READY"));
  EXPECT_EQ(console.beeps(), beepsBefore + 2);  // the prompt and the end of the job
  EXPECT_EQ(engine.output.printerErrorCode, 0);
  EXPECT_FALSE(engine.output.printerNotReady);
}

class FailsAtTheEnd : protected CaptureFolder, public CommandPrinter {
 protected:
  FailsAtTheEnd() : CommandPrinter("cat > '" + here.file("out") + "'; exit 3") {}
};

TEST_F(FailsAtTheEnd, ShowsTheNotReadyNotice) {
  settings.printerNumber = 1;
  printA("short\r\n");
  keys({asciiKey(' ')});
  engine.runPrintJob(false);
  const auto notice = lastWaitShowing(11, "PRINTER NOT READY or Serial Printer.");
  ASSERT_TRUE(notice);
  const std::vector<std::string>& w = *notice;
  EXPECT_EQ(w[10].substr(21, 8), "LPT #  2");
  EXPECT_EQ(w[11].substr(21, 36), "PRINTER NOT READY or Serial Printer.");
  EXPECT_EQ(w[12].substr(21, 29), "If you have a serial printer ");
  EXPECT_EQ(w[13].substr(21, 32), "redirected with the mode command");
  EXPECT_EQ(w[14].substr(21, 33), "then set it up in the setup menu.");
  // The command had the whole job: the End code went with it, in the same
  // spooler job, before the command's failure could be known.
  EXPECT_EQ(here.read("out").substr(402), "short\r\n\f#E");
}

class GoneBeforeTheEnd : public CommandPrinter {
 protected:
  GoneBeforeTheEnd() : CommandPrinter("exit 3") {}
};

TEST_F(GoneBeforeTheEnd, ShowsTheNotReadyNotice) {
  printA("short\r\n");
  keys({asciiKey(' ')});
  engine.runPrintJob(false);
  EXPECT_TRUE(lastWaitShowing(11, "PRINTER NOT READY or Serial Printer."));
}

class MissingDevice : public PrintEngineTest {
 protected:
  MissingDevice() : PrintEngineTest("/nonexistent-folder/lp0") {}
};

TEST_F(MissingDevice, IsAFaultThatCanBeGivenUp) {
  drive.write("A.TXT", "text\r\n");
  showList({"A.TXT"});
  keys({keys::enter, asciiKey('y'), keys::enter, asciiKey('n')});
  engine.runPrintJob(false);
  // Asked twice: the device is opened again for the new start, and fails again.
  int prompts = 0;
  for (const auto& shot : snapshots)
    if (shot[3].find("Print Error!  Continue?  (y/n)") != std::string::npos &&
        shot[11].find("Start at page:") == std::string::npos)
      ++prompts;
  EXPECT_EQ(prompts, 2);
  EXPECT_FALSE(lastWaitShowing(11, "PRINTER NOT READY"));
}

TEST_F(MissingDevice, IsNotReportedByTheSerialMethod) {
  settings.serialPrinter = 1;
  drive.write("A.TXT", "text\r\n");
  showList({"A.TXT"});
  keys({keys::enter});
  engine.runPrintJob(false);
  EXPECT_FALSE(lastWaitShowing(3, "Print Error!"));
  EXPECT_FALSE(lastWaitShowing(11, "PRINTER NOT READY"));
}

class FullDevice : public PrintEngineTest {
 protected:
  FullDevice() : PrintEngineTest("/dev/full") {}
};

TEST_F(FullDevice, LastBytesThatCannotBeWrittenGiveTheNotice) {
  drive.write("A.TXT", "text\r\n");
  showList({"A.TXT"});
  keys({keys::enter, asciiKey(' ')});
  engine.runPrintJob(false);
  EXPECT_FALSE(lastWaitShowing(3, "Print Error!"));
  EXPECT_TRUE(lastWaitShowing(11, "PRINTER NOT READY or Serial Printer."));
}

}  // namespace
}  // namespace kf::test
