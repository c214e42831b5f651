// The print commands of the main screen, through the real program: P and
// the Print menu, Ctrl-P, the mode digits, Ctrl-F, Ctrl-N and Alt-P.
#include <gtest/gtest.h>

#include "harness/test_app.h"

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
  EXPECT_EQ(t.app().shell.menuChain, 2);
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
