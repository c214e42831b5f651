/*
 * Drives the file list with clicks and keys and reads the result back from screen cells and the
 * live settings. Most tests share a fixture that starts the program on a small folder, so rows 5
 * to 8 hold SUB, A.TXT, B.TXT and C.TXT, with the bar on SUB. Menus are recognised by their text
 * at a fixed place, and toggles by the text or colour of their spot on the status line. A menu
 * left open would take the next key or click, so the tests close one before they go on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "../browser/browser_test_support.h"
#include "browser/menu_bar.h"
#include "harness/test_names.h"

namespace kf::test {
namespace {

// Both helpers look for a menu's text at its fixed position, so moving a menu breaks them even if
// it still opens.
bool dirMenuOpen(const TestApp& t) { return t.text(6, 48, 14) == "[D] change Dir"; }
bool quitMenuOpen(const TestApp& t) { return t.text(5, 57, 17) == "  Quit Kestrafon?"; }

// A folder SUB and three files, the first two plain.
class CommandInput : public ::testing::Test {
 protected:
  // The folder is filled before the start because the list is read then; a file added later stays
  // unseen until Ctrl-R.
  void SetUp() override {
    t.makeFolder("SUB");
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) writeOldFile(t, name);
    t.startToMainScreen();
  }
  TestApp t;
};

// Tries both edges and the columns between for each band. The bands join without gaps from 0 to
// 78, and column 79 belongs to no command, which is reported as 0.
TEST(MenuBarCommands, EachColumnBandOpensItsItem) {
  const struct { int from, to; uint8_t command; } bands[] = {
      {0, 7, 'V'}, {8, 15, 'P'}, {16, 22, 'F'}, {23, 37, 'R'}, {38, 47, 'X'},
      {48, 53, 'D'}, {54, 60, 'S'}, {61, 67, 'H'}, {68, 78, 'Q'}};
  for (const auto& b : bands)
    for (int c = b.from; c <= b.to; ++c) EXPECT_EQ(menuBarCommandAt(c), b.command) << c;
  EXPECT_EQ(menuBarCommandAt(79), 0);
}

// The column picks the command whichever row of the box is hit: row 1, column 50 falls in 48 to 53
// and opens the Dir menu. The last checks show that these clicks left the bar alone and that Esc
// closed just the View menu.
TEST_F(CommandInput, AClickOnTheTopBoxAboveAWordOpensItsMenu) {
  t.click(1, 50);
  EXPECT_TRUE(dirMenuOpen(t));
  t.key(keys::esc);
  t.click(3, 72);
  EXPECT_TRUE(quitMenuOpen(t));
  t.key(keys::esc);
  t.click(3, 4);
  EXPECT_EQ(t.text(6, 2, 11), "[V]iew file");
  t.key(keys::esc);
  EXPECT_EQ(barCell(t), (CellPos{5, 1}));
  EXPECT_FALSE(quitMenuOpen(t));
}

// In this order each key differs from the one before it, so every later press has to change the
// mode. The shown texts are padded to three cells, which would expose remains of a longer numeral
// such as III.
TEST_F(CommandInput, DigitsSetThePrintModeShownOnTheStatusLine) {
  const struct { char key; const char* shown; } cases[] = {{'2', "II "}, {'0', "0  "}, {'3', "III"}, {'1', "I  "}};
  for (const auto& c : cases) {
    t.key(asciiKey(c.key));
    EXPECT_EQ(t.text(24, 9, 3), c.shown);
    EXPECT_EQ(t.app().settings.pmode, c.key - '0');
  }
}

struct StatusClick {
  int col;
  std::function<bool(TestApp&)> changed;
  const char* what;
};

class StatusLineClick : public CommandInput, public ::testing::WithParamInterface<StatusClick> {};

// Each case gets a newly started program, so its check describes the first flip away from the
// defaults.
TEST_P(StatusLineClick, RunsTheToggleUnderThePointer) {
  t.click(24, GetParam().col);
  EXPECT_TRUE(GetParam().changed(t)) << GetParam().what;
}

// Colour 0x6E marks an option that is on and 0x31 one that is off, so the click on sound sets
// soundOff to 1 and leaves its glyph at 0x31. For mark all, rows 6 and 8 are the first and last
// file; row 5 is the folder.
INSTANTIATE_TEST_SUITE_P(
    Regions, StatusLineClick,
    ::testing::Values(
        StatusClick{5, [](TestApp& run) { return run.text(24, 9, 3) == "II "; }, "print mode"},
        StatusClick{20, [](TestApp& run) { return run.text(24, 22, 5) == " OFF "; }, "header"},
        StatusClick{30, [](TestApp& run) { return glyphIn(run, 6, 1) == 0x11 && glyphIn(run, 8, 1) == 0x11; },
                    "mark all"},
        StatusClick{50, [](TestApp& run) { return run.text(24, 43, 25) == "User Defined Box Graphics"; },
                    "box set"},
        StatusClick{72, [](TestApp& run) { return run.attrAt(24, 72) == 0x31 && run.app().settings.soundOff == 1; },
                    "sound"},
        StatusClick{74, [](TestApp& run) { return run.attrAt(24, 74) == 0x6E; }, "auto mark"},
        StatusClick{78, [](TestApp& run) { return run.attrAt(24, 78) == 0x31 && run.app().settings.filterOn == 0; },
                    "filter"}),
    namedBy([](const StatusClick& c) { return std::string(c.what); }));

TEST_F(CommandInput, ClicksOnTheSeparatorsOfTheStatusLineChangeNothing) {
  const std::string before = t.row(24);
  const SettingsBlock settings = t.app().settings;
  for (int col : {13, 27, 41, 71, 73}) {
    t.click(24, col);
    EXPECT_EQ(t.row(24), before) << col;
  }
  // Catches a flipped setting that leaves the text of the row unchanged, such as sound, which the
  // other tests see by its colour.
  EXPECT_EQ(std::memcmp(&settings, &t.app().settings, sizeof settings), 0);
}

// Ctrl-F and Alt-B are pressed twice to show the way back. The IBM text is padded to 25 cells, the
// length of the User Defined one, so no letters of the longer name may remain.
TEST_F(CommandInput, TheToggleKeysFlipTheirOptionAndIndicator) {
  t.key(ctrlKey('F'));
  EXPECT_EQ(t.app().settings.filterOn, 0);
  EXPECT_EQ(t.attrAt(24, 78), 0x31);
  t.key(altKey('S'));
  EXPECT_EQ(t.app().settings.soundOff, 1);
  EXPECT_EQ(t.attrAt(24, 72), 0x31);
  t.key(altKey('M'));
  EXPECT_EQ(t.attrAt(24, 74), 0x6E);
  t.key(altKey('B'));
  EXPECT_EQ(t.text(24, 43, 25), "User Defined Box Graphics");
  t.key(altKey('B'));
  EXPECT_EQ(t.text(24, 43, 25), "IBM Box Graphics         ");
  t.key(ctrlKey('F'));
  EXPECT_EQ(t.attrAt(24, 78), 0x6E);
}

// The first click on a name moves the bar there; one on the name already under the bar opens its
// menu. Columns 8 and 3 of row 5 count as the same name.
TEST_F(CommandInput, ASecondClickOnAFolderOpensTheDirMenuAClickElsewhereOnlyMovesTheBar) {
  t.click(7, 20);  // outside any name: nothing
  EXPECT_EQ(barCell(t), (CellPos{5, 1}));
  t.click(7, 5);
  EXPECT_EQ(barCell(t), (CellPos{7, 1}));
  EXPECT_FALSE(dirMenuOpen(t));
  t.click(5, 8);
  EXPECT_EQ(barCell(t), (CellPos{5, 1}));
  EXPECT_FALSE(dirMenuOpen(t));
  t.click(5, 3);
  EXPECT_TRUE(dirMenuOpen(t));
}

// Esc has two roles here: the first closes the Quit menu, the second, pressed on the bare list,
// opens it again. N then closes it, so F1 reaches the list.
TEST_F(CommandInput, QEscAndF1ReachTheirMenus) {
  t.key(asciiKey('q'));
  EXPECT_TRUE(quitMenuOpen(t));
  t.key(keys::esc);
  t.key(keys::esc);
  EXPECT_TRUE(quitMenuOpen(t));
  t.key(asciiKey('n'));
  t.key(keys::function(1));
  EXPECT_EQ(t.text(6, 60, 13), "[H]elp screen");
}

TEST_F(CommandInput, CtrlRReadsTheDirectoryAgain) {
  writeOldFile(t, "NEW.TXT");
  EXPECT_EQ(pageNames(t).size(), 4u);
  t.key(ctrlKey('R'));
  EXPECT_EQ(pageNames(t), (std::vector<std::string>{"SUB", "A.TXT", "B.TXT", "C.TXT", "NEW.TXT"}));
}

// A full page holds 114 names, so of 120 files the second page starts with F115 and has 6 left.
TEST(CommandInputPaging, AClickOnThePageDnHintShowsTheNextPage) {
  TestApp t;
  writeNumberedFiles(t, "F", 120);
  t.startToMainScreen();
  t.click(4, 6);
  EXPECT_EQ(nameOfEntry(t, 0), "F115.TXT");
  EXPECT_EQ(pageNames(t).size(), 6u);
}

// With no folder here, A.TXT is in row 5 and Down brings the bar to B.TXT in row 6, where Space
// puts the mark. The first Esc closes Help, the second opens the Quit menu that Y confirms.
TEST(CommandInputWithoutMouse, TheKeyboardAloneDrivesTheList) {
  AppOptions noMouse;
  noMouse.mouse = false;
  TestApp t(noMouse);
  writeOldFile(t, "A.TXT");
  writeOldFile(t, "B.TXT");
  t.startToMainScreen();
  t.key(keys::down);
  t.key(keys::space);
  EXPECT_EQ(glyphIn(t, 6, 1), 0x11);
  t.key(asciiKey('h'));
  EXPECT_EQ(t.text(6, 60, 13), "[H]elp screen");
  t.key(keys::esc);
  t.key(keys::esc);
  t.key(asciiKey('y'));
  EXPECT_TRUE(t.exited());
}

}  // namespace
}  // namespace kf::test
