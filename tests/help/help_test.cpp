/*
 * Opens the help menu and its reference windows in the real program and checks text, frame
 * characters and colours at fixed screen cells. The HelpMenu fixture lists one old file and
 * presses H, so its tests begin with the menu open and read its state off the screen through
 * helpMenuOpen and helpBarRow. ReferenceFromTheList opens windows straight from the file list and
 * checks that the list comes back row for row. The last test compares the whole help page with a
 * stored screen.
 */
#include <gtest/gtest.h>

#include "../browser/browser_test_support.h"
#include "harness/test_names.h"

namespace kf::test {
namespace {

bool helpMenuOpen(const TestApp& t) { return t.text(6, 60, 13) == "[H]elp screen"; }
// The five items stand on every other row from 6 to 14; the bar is on the row whose cells in
// columns 55 and 78 both have the attribute 0x31. The result is -1 when no row does.
int helpBarRow(const TestApp& t) {
  for (int r = 6; r <= 14; r += 2)
    if (t.attrAt(r, 55) == 0x31 && t.attrAt(r, 78) == 0x31) return r;
  return -1;
}

class HelpMenu : public ::testing::Test {
 protected:
  // The file is written before the program starts, so that the first listing has it. A failed
  // ASSERT here keeps the test body from running.
  void SetUp() override {
    writeOldFile(t, "A.TXT");
    t.startToMainScreen();
    t.key(asciiKey('h'));
    ASSERT_TRUE(helpMenuOpen(t));
  }
  TestApp t;
};

TEST_F(HelpMenu, UpFromTheFirstItemGoesToAbortAndAClickBetweenItemsDoesNothing) {
  t.key(keys::up);
  EXPECT_EQ(helpBarRow(t), 14);
  // Row 7 lies between the items on rows 6 and 8.
  t.click(7, 62);
  EXPECT_TRUE(helpMenuOpen(t));
  EXPECT_EQ(helpBarRow(t), 14);
  t.click(10, 62);  // an item: the bar goes there and it opens
  EXPECT_EQ(t.text(10, 14, 8), "CTRL-KEY");
}

TEST_F(HelpMenu, TheHelpPageShowsItsTextAndSamplesThenTheMenuIsBack) {
  // Puts the bar on row 10, so that finding it on row 6 at the end shows that the menu went to the
  // item whose page was open.
  t.key(keys::down);
  t.key(keys::down);
  t.key(asciiKey('h'));
  EXPECT_EQ(t.row(1), "      Use the cursor keys to move to the file you want to print." + std::string(16, ' '));
  EXPECT_EQ(t.text(2, 0, 51), "      [Home] = top-left       [End] = bottom-right ");
  EXPECT_EQ(t.text(11, 0, 39), "      [ 1]       Put you in Print\xFAMode1");
  EXPECT_EQ(t.text(17, 27, 31), std::string(8, '\xCD') + "\x10  shows TODAY'S Files ");
  EXPECT_EQ(t.text(18, 27, 35), "Yellow/Red shows files you Deleted ");
  EXPECT_EQ(t.text(20, 0, 69),
            "      [Alt-C] \xCD\x10 to change Colors | [Alt-F] \xCD\x10 to toggle Cursor Blink");
  EXPECT_EQ(t.text(22, 0, 54), "      [Alt-I]    Toggle on/off the Infomation Display.");
  EXPECT_EQ(t.text(24, 0, 29), "      [Alt-S]    Toggle Sound");
  EXPECT_EQ(t.text(17, 6, 13), " Today'sF.ile");
  // The high digit is the background and the low digit the foreground: 0x09 is bright blue on
  // black, and the 0x4E below is yellow on red.
  EXPECT_EQ(t.attrAt(17, 7), 0x09);
  EXPECT_EQ(t.text(18, 6, 13), " Deleted_.fil");
  EXPECT_EQ(t.attrAt(18, 7), 0x4E);
  EXPECT_EQ(t.text(9, 40, 10), "DIRECTORY ");
  EXPECT_EQ(t.attrAt(9, 40), 0x31);
  EXPECT_EQ(t.attrAt(1, 10), 0x07);
  t.key(keys::space);
  EXPECT_TRUE(helpMenuOpen(t));
  EXPECT_EQ(helpBarRow(t), 6);
  EXPECT_EQ(nameIn(t, 5, 1), "A.TXT");
}

TEST_F(HelpMenu, TheAltKeyWindowHasAHighlightedTitleAndItsEntries) {
  t.key(asciiKey('a'));
  EXPECT_EQ(t.text(10, 14, 8), "ALT-KEYS");
  EXPECT_EQ(t.attrAt(10, 14), 0x31);
  EXPECT_EQ(t.attrAt(10, 17), 0x1F);  // the hyphen is no letter
  EXPECT_EQ(t.charAt(10, 12), 0xC9);
  EXPECT_EQ(t.attrAt(10, 12), 0x31);
  EXPECT_EQ(t.text(12, 14, 30), "[Alt-A]    This Alt-Key Screen");
  EXPECT_EQ(t.text(16, 14, 32), "[Alt-F]    Toggle Cursor Flash \x0F");
  EXPECT_EQ(t.text(18, 14, 38), "[Alt-M]    Toggle auto Mark advance  \x11");
  EXPECT_EQ(t.text(21, 14, 27), "[Alt-S]    Toggle Sound   \x0E");
  // The lower right corner of a double frame in code page 437, which pins down where the window
  // ends.
  EXPECT_EQ(t.charAt(23, 68), 0xBC);
  t.click(15, 30);
  EXPECT_TRUE(helpMenuOpen(t));
  EXPECT_EQ(helpBarRow(t), 8);
}

TEST_F(HelpMenu, TheCtrlKeyAndMouseWindows) {
  t.key(asciiKey('c'));
  EXPECT_EQ(t.text(10, 14, 9), "CTRL-KEYS");
  EXPECT_EQ(t.text(15, 14, 44), "[Ctrl-F]   Toggle Filter on/off for removing");
  EXPECT_EQ(t.text(16, 14, 50), "           characters < 32  Except Tabs Lf CR.   \x15");
  EXPECT_EQ(t.text(22, 14, 52), "[Ctrl-X]   Toggle Sorting > Alpha - Extension - None");
  t.key(keys::enter);
  t.key(asciiKey('m'));
  // The literal is split after the first \xFF because a hex escape takes in every hex digit that
  // follows, and the F of F10 is one.
  EXPECT_EQ(t.text(10, 14, 27), "MOUSE-KEYS\xFF" "F10=This\xFF" "screen\xFF");
  EXPECT_EQ(t.charAt(10, 79), 0xBB);
  // 65 characters from column 14 end at column 78, right beside the frame in column 79.
  EXPECT_EQ(t.text(20, 14, 65), "mouse and clicking the left button. Inside a menu the LEFT button");
  EXPECT_EQ(t.text(22, 14, 57), "If you reverse the buttons then reverse Left/Right above.");
  t.key(keys::enter);
  EXPECT_TRUE(helpMenuOpen(t));
}

TEST_F(HelpMenu, VShowsTheViewersOwnKeys) {
  t.key(asciiKey('v'));
  EXPECT_EQ(t.text(10, 14, 9), "VIEW-KEYS");
  const std::string find = "[/] [F7]    Find a text, capitals or not";
  const std::string utf8 = "[U]         Toggle UTF-8 text / Ibm characters";
  EXPECT_EQ(t.text(12, 14, static_cast<int>(find.size())), find);
  EXPECT_EQ(t.text(16, 14, static_cast<int>(utf8.size())), utf8);
  t.key(keys::enter);
  EXPECT_TRUE(helpMenuOpen(t));
}

TEST_F(HelpMenu, LShowsThePagingAndFindKeysOfTheList) {
  t.key(asciiKey('l'));
  EXPECT_EQ(t.text(10, 14, 9), "LIST-KEYS");
  const std::string pageUp = "[Page Up]   Previous page, the last before the first";
  const std::string find = "[/]         Find a file by the start of its name,";
  EXPECT_EQ(t.text(13, 14, static_cast<int>(pageUp.size())), pageUp);
  EXPECT_EQ(t.text(14, 14, static_cast<int>(find.size())), find);
  EXPECT_EQ(t.charAt(23, 68), 0xBC);  // every line inside the frame
  t.key(keys::enter);
  EXPECT_TRUE(helpMenuOpen(t));
}

TEST_F(HelpMenu, QAndEscClose) {
  t.key(asciiKey('q'));
  EXPECT_FALSE(helpMenuOpen(t));
  t.key(keys::function(1));
  EXPECT_TRUE(helpMenuOpen(t));
  t.key(keys::esc);
  EXPECT_FALSE(helpMenuOpen(t));
  EXPECT_EQ(nameIn(t, 5, 1), "A.TXT");
}

struct ReferenceCase {
  KeyCode key;
  std::string title;
};

class ReferenceFromTheList : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceFromTheList, OpensAndAKeyRestoresTheList) {
  TestApp t;
  writeOldFile(t, "A.TXT");
  writeOldFile(t, "B.TXT");
  t.startToMainScreen();
  // Moves the bar off the first file, so that a list rebuilt with the bar at the top would not
  // pass.
  t.key(keys::down);
  std::vector<std::string> before;
  for (int r = 2; r <= 24; ++r) before.push_back(t.row(r));
  t.key(GetParam().key);
  EXPECT_EQ(t.text(10, 14, GetParam().title.size()), GetParam().title);
  t.key(keys::space);
  for (int r = 2; r <= 24; ++r) EXPECT_EQ(t.row(r), before[r - 2]) << "row " << r;
  EXPECT_EQ(barCell(t), (CellPos{6, 1}));
}

INSTANTIATE_TEST_SUITE_P(Keys, ReferenceFromTheList,
                         ::testing::Values(ReferenceCase{altKey('A'), "ALT-KEYS"},
                                           ReferenceCase{ctrlKey('A'), "CTRL-KEYS"},
                                           ReferenceCase{keys::function(10), "MOUSE-KEYS"}),
                         namedBy([](const ReferenceCase& c) { return c.title; }));

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

TEST(Golden, HelpPage) {
  TestApp t;
  t.startToMainScreen();
  t.key(asciiKey('h'));
  // The bar starts on the first item, so Enter opens the help page.
  t.key(keys::enter);
  expectScreenMatchesGolden(t, "help_page");
}

}  // namespace
}  // namespace kf::test
