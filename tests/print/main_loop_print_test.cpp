// The print commands of the main screen, through the real program: P and
// the Print menu, Ctrl-P, the mode digits, Ctrl-F, Ctrl-N and Alt-P.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "harness/test_app.h"
#include "print/engine_fixture.h"

namespace kf::test {
namespace {

class MainScreenPrint : public ::testing::Test {
 protected:
  MainScreenPrint() : t(options()) {}
  static AppOptions options() {
    AppOptions o;
    o.environment = {"KESTRAFON_PRINTER=printer.out"};
    return o;
  }
  void SetUp() override { t.startToMainScreen(); }
  // The printer file lies in the start folder (the temporary drive).
  std::string printed() const { return t.readFile("printer.out"); }
  TestApp t;
};

TEST_F(MainScreenPrint, POpensThePrintMenuAndEscClosesIt) {
  const std::string before = t.row(10);
  t.key(asciiKey('p'));
  EXPECT_EQ(t.text(8, 10, 10), "  [P]rint ");
  EXPECT_EQ(t.text(4, 8, 9), "\xBA       \xC8");
  t.key(keys::esc);
  EXPECT_EQ(t.row(10), before);
  EXPECT_FALSE(t.exited());
}

TEST_F(MainScreenPrint, ModeDigitsInTheMenuAndOnTheList) {
  t.key(asciiKey('p'));
  t.key(asciiKey('3'));
  EXPECT_EQ(t.app().settings.pmode, 3);
  t.key(keys::esc);
  t.key(asciiKey('0'));
  EXPECT_EQ(t.app().settings.pmode, 0);
  t.key(asciiKey('2'));
  EXPECT_EQ(t.app().settings.pmode, 2);
}

TEST_F(MainScreenPrint, SkipsSwitchLastsBetweenMenus) {
  t.key(asciiKey('p'));
  t.key(asciiKey('o'));
  t.key(keys::esc);
  t.key(asciiKey('p'));
  EXPECT_EQ(t.text(22, 21, 11), " SKIPS OFF!");
  t.key(keys::esc);
}

TEST_F(MainScreenPrint, FormfeedFromTheMenuReachesThePrinter) {
  t.key(asciiKey('p'));
  t.key(asciiKey('f'));
  EXPECT_EQ(printed(), "\f");
  t.key(keys::esc);
}

// A command that took the whole job but is still at work is left to finish
// in the background; the next command of the list reaps it once it ends.
TEST(BackgroundPrintCommand, IsReapedAtTheNextCommandAfterItEnds) {
  AppOptions o;
  o.environment = {"KESTRAFON_PRINTER=|cat > /dev/null; sleep 0.8"};
  TestApp t(o);
  t.startToMainScreen();
  t.key(asciiKey('p'));
  t.key(asciiKey('f'));
  t.key(keys::esc);
  const pid_t command = t.app().printer.commandPid();
  ASSERT_GT(command, 0);
  ASSERT_EQ(t.app().printer.commandsInBackground(), 1u) << "the command should still be at work";
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  t.key(ctrlKey('R'));  // read the folder again: a command of the main loop
  EXPECT_EQ(t.app().printer.commandsInBackground(), 0u);
  EXPECT_TRUE(kill(command, 0) != 0 && errno == ESRCH) << "the ended command is still a zombie";
}

TEST_F(MainScreenPrint, CtrlFAndCtrlNToggleTheirSettings) {
  t.key(ctrlKey('F'));
  EXPECT_EQ(t.app().settings.filterOn, 0);
  t.key(ctrlKey('F'));
  EXPECT_EQ(t.app().settings.filterOn, 1);
  const int beeps = t.beeps();
  t.key(ctrlKey('N'));
  EXPECT_EQ(t.app().settings.lineNumbersOn, 1);
  EXPECT_EQ(t.beeps(), beeps + 1);
  t.key(ctrlKey('N'));
  EXPECT_EQ(t.app().settings.lineNumbersOn, 0);
}

TEST_F(MainScreenPrint, CtrlPAsksForTheNameThenThePages) {
  t.key(ctrlKey('P'));
  // The name under the bar is asked for first (here an empty cell).
  EXPECT_EQ(t.charAt(4, 0), 0xC9);
  t.key(keys::enter);
  EXPECT_EQ(t.text(11, 27, 14), "Start at page:");
  t.key(keys::esc);
  EXPECT_EQ(t.text(11, 27, 14), std::string(14, ' '));
  EXPECT_FALSE(t.exited());
}

TEST_F(MainScreenPrint, AltPShowsThePreviewInTheTodayColour) {
  t.key(altKey('P'));
  EXPECT_EQ(t.text(16, 13, 17), " In print mode   ");
  EXPECT_EQ(t.attrAt(16, 13), t.app().settings.todayAttr);
  EXPECT_EQ(t.text(18, 45, 5), "    1");
  t.key(asciiKey(' '));
  EXPECT_NE(t.text(16, 13, 17), " In print mode   ");
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// The same commands on a list of real files.
class ListPrint : public ::testing::Test {
 protected:
  ListPrint() : t(options()) {}
  static AppOptions options() {
    AppOptions o;
    o.environment = {"KESTRAFON_PRINTER=/dev/null"};
    return o;
  }
  void SetUp() override {
    t.writeFile("A.TXT", "first file\r\n");
    t.writeFile("B.TXT", "second file\r\n");
    t.writeFile("C.TXT", numberedLines(200));
    // The printer file lies outside the listed folder.
    t.app().printer.useTarget({PrinterTarget::Kind::file, spool.file("printer.out")});
    t.startToMainScreen();
    ASSERT_EQ(t.text(5, 1, 5), "A.TXT");
  }
  std::string printed() const { return spool.read("printer.out"); }
  TemporaryFolder spool;
  TestApp t;
};

TEST_F(ListPrint, TheMarkedFilesThroughThePrintMenu) {
  const std::string menuBar = t.row(3);
  t.key(asciiKey(' '));  // A
  t.key(keys::down);
  t.key(keys::down);
  t.key(asciiKey(' '));  // C
  EXPECT_EQ(t.charAt(5, 13), 0x1B);  // marked, dated today
  t.key(asciiKey('p'));
  t.key(asciiKey('p'));
  const std::string out = printed();
  EXPECT_EQ(out.substr(402, 13), "first file\r\n\f");
  EXPECT_EQ(out.substr(out.size() - 11), "line 200\r\n\f");
  EXPECT_EQ(out.find("second file"), std::string::npos);
  EXPECT_EQ(t.charAt(5, 13), 0xFE);  // unmarked again
  EXPECT_EQ(t.charAt(7, 13), 0xFE);
  // Where the job went stays on the strip while the program waits.
  EXPECT_EQ(t.text(3, 2, 13), "Printed into ");
  t.key(keys::up);  // ends the stay, then moves the bar as ever
  EXPECT_EQ(t.row(3), menuBar);  // the strip is gone
  EXPECT_EQ(t.attrAt(6, 1), t.app().settings.cursorAttr);
}

// The key or click that ends the stay of the destination is not lost: the
// list acts on it as it would have without the strip.
struct StayEndCase {
  const char* name;
  std::function<void(TestApp&)> input;
  int barRow;  // where the bar is afterwards, column 1
};

class DestinationStay : public ListPrint, public ::testing::WithParamInterface<StayEndCase> {};

TEST_P(DestinationStay, EndsAtTheNextInputWhichActsAsEver) {
  const std::string menuBar = t.row(3);
  t.key(keys::down);  // B.TXT
  t.key(asciiKey('p'));
  t.key(asciiKey('p'));
  t.key(keys::enter);  // its name confirmed
  ASSERT_NE(printed().find("second file"), std::string::npos);
  for (int wait = 0; wait < 3; ++wait) {
    EXPECT_EQ(t.text(3, 2, 13), "Printed into ");  // however often the program looks
    t.mouseMove(20, 40);                           // movement alone does not end it
  }
  GetParam().input(t);
  EXPECT_EQ(t.row(3), menuBar);
  EXPECT_EQ(t.attrAt(GetParam().barRow, 1), t.app().settings.cursorAttr);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DestinationStay,
                         ::testing::Values(StayEndCase{"AKey", [](TestApp& app) { app.key(keys::down); }, 7},
                                           StayEndCase{"AClick", [](TestApp& app) { app.click(5, 3); }, 5}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ListPrint, CtrlPPrintsAPageRangeOfTheFileUnderTheBar) {
  t.app().settings.headerOff = 1;
  t.key(keys::down);
  t.key(keys::down);
  t.key(ctrlKey('P'));
  t.key(keys::enter);  // the name
  t.type("2");
  t.key(keys::enter);
  t.key(keys::enter);  // the last page: the same
  std::string expected;
  for (int i = 61; i <= 120; ++i) expected += "line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(printed(), expected + "\f");
  EXPECT_EQ(t.text(7, 1, 5), "C.TXT");
}

TEST_F(ListPrint, AltPCountsTheFileUnderTheBar) {
  t.key(keys::down);
  t.key(keys::down);
  t.key(altKey('P'));
  EXPECT_EQ(t.text(16, 1, 5), "C.TXT");
  EXPECT_EQ(t.text(18, 45, 5), "    4");  // mode 0: 61, 66, 66, 7 lines
  EXPECT_EQ(t.text(19, 45, 5), "    4");  // mode 1: 55, 60, 60, 25
  t.key(asciiKey(' '));
}

TEST_F(ListPrint, CtrlNShowsTheLineNumberGlyph) {
  t.key(ctrlKey('N'));
  EXPECT_EQ(t.charAt(24, 76), '#');
  EXPECT_EQ(t.attrAt(24, 76), t.app().settings.cursorAttr);
  t.key(ctrlKey('N'));
  EXPECT_EQ(t.attrAt(24, 76), t.app().settings.hiliteAttr);
}

TEST_F(ListPrint, AMarkedFileGoneFromTheDiskEndsTheJobAndTheListIsReadAgain) {
  t.key(asciiKey(' '));
  std::filesystem::remove(t.hostPath("A.TXT"));
  t.key(asciiKey('p'));
  t.key(asciiKey('p'));
  EXPECT_EQ(t.text(3, 2, 28), "File not found!  Press a key");
  t.key(keys::enter);
  EXPECT_EQ(t.text(5, 1, 5), "B.TXT");
  EXPECT_EQ(printed(), "");
}

// Found by the whole-program fuzz target: the printer file itself printed
// (it lies in the start folder, so it is on the list) grew as fast as it was
// read, and the job never ended. A file is printed as it was when its
// printing began.
TEST(PrintingThePrinterFile, EndsAfterTheBytesItHeldAtTheStart) {
  TestApp t({.environment = {"KESTRAFON_PRINTER=printer.out"}});
  // Many pages: the printer is written out at every page break, while the
  // file is still being read.
  std::string lines;
  for (int i = 0; i < 300; ++i) lines += "line " + std::to_string(i) + "\r\n";
  t.writeFile("printer.out", lines);
  t.startToMainScreen();
  ASSERT_EQ(t.text(5, 1, 11), "PRINTER.OUT");
  t.key(asciiKey(' '));  // marked
  t.key(asciiKey('p'));
  t.key(asciiKey('p'));
  const std::string printed = t.readFile("printer.out");
  size_t copies = 0;
  for (size_t at = printed.find("line 299\r"); at != std::string::npos; at = printed.find("line 299\r", at + 1)) ++copies;
  EXPECT_EQ(copies, 2u);  // what was there, and the one printed copy
  EXPECT_LT(printed.size(), 3 * lines.size());
}

}  // namespace
}  // namespace kf::test
