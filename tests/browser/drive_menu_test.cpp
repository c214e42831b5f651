/*
 * Drives the drive menu by keys and mouse and reads the result back from the screen. The fixture
 * starts the program on C: with one extra drive, whose letter sets how long the menu is, and opens
 * the menu with x. Tests then move the bar or choose, and look at the path line, the list and the
 * beeps. A mark on a file shows whether the list was drawn again.
 */
#include <gtest/gtest.h>

#include "browser_test_support.h"

namespace kf::test {
namespace {

// Looks at the title alone, so it also tells when the menu has closed.
bool driveMenuOpen(const TestApp& t) { return t.text(5, 33, 21) == "Enter letter of Drive"; }

// The row the bar is on: painted in the highlight colour from column 33 to 54.
int barRow(const TestApp& t) {
  // The menu has 17 rows for drives, 7 to 23; with fewer drives the lower ones stay unused.
  for (int r = 7; r <= 23; ++r)
    if (t.attrAt(r, 33) == 0x31 && t.attrAt(r, 54) == 0x31) return r;
  return -1;
}

std::string letterOn(const TestApp& t, int row) { return t.text(row, 43, 2); }

class DriveMenu : public ::testing::Test {
 protected:
  // Must come first in a test, since app is empty until then. Adding 32 makes the letter lower
  // case: drive E is the folder "e" inside the start folder, which is why C: lists that folder
  // above ON_C.TXT.
  void open(char lastDrive, bool mouse = true) {
    AppOptions options;
    options.extraDrives[lastDrive] = std::string(1, static_cast<char>(lastDrive + 32));
    options.mouse = mouse;
    app = std::make_unique<TestApp>(options);
    writeOldFile(*app, "ON_C.TXT");
    writeOldFile(*app, std::string(1, static_cast<char>(lastDrive + 32)) + "/ON_OTHER.TXT");
    app->startToMainScreen();
    app->key(asciiKey('x'));
    // A failure here ends open() alone; the test body still runs on.
    ASSERT_TRUE(driveMenuOpen(*app));
  }
  // Marks ON_C.TXT (after the folder of the other drive), to tell a redraw
  // (which drops the mark) from none.
  void markFile() {
    // open() leaves the menu up, so it is closed to reach the list and opened again at the end.
    // Down passes the folder on row 5 to ON_C.TXT on row 6.
    t().key(keys::esc);
    t().key(keys::down);
    t().key(keys::space);
    ASSERT_EQ(glyphIn(t(), 6, 1), 0x11);
    t().key(asciiKey('x'));
  }
  TestApp& t() { return *app; }
  std::unique_ptr<TestApp> app;
};

TEST_F(DriveMenu, WithFiveDrivesTheBarWrapsBetweenAAndE) {
  open('E');
  // Each letter up to the last drive has a row, even A:, which cannot be read. Row 9 gives 'A' +
  // 2, C:.
  for (int r = 7; r <= 11; ++r) EXPECT_EQ(letterOn(t(), r), std::string(1, static_cast<char>('A' + r - 7)) + ":");
  EXPECT_EQ(t().charAt(12, 32), 0xC8);  // the frame ends below E:
  EXPECT_EQ(t().charAt(4, 38), 0xBC);
  EXPECT_EQ(t().charAt(4, 48), 0xC8);
  EXPECT_EQ(t().text(6, 33, 22), "[~\x19~] [~\x18~]  [~Enter~]");
  EXPECT_EQ(t().attrAt(6, 35), 0x6E);
  EXPECT_EQ(barRow(t()), 7);
  for (int i = 0; i < 4; ++i) t().key(keys::down);
  EXPECT_EQ(barRow(t()), 11);
  t().key(keys::down);
  EXPECT_EQ(barRow(t()), 7);
  t().key(keys::up);
  EXPECT_EQ(barRow(t()), 11);
  EXPECT_EQ(t().attrAt(7, 40), 0x1F);
}

TEST_F(DriveMenu, WithTwentySixDrivesTheListScrolls) {
  open('Z');
  EXPECT_EQ(letterOn(t(), 7), "A:");
  EXPECT_EQ(letterOn(t(), 23), "Q:");
  // 16 steps take the bar from row 7 to row 23 without scrolling; the next one moves the list
  // instead.
  for (int i = 0; i < 16; ++i) t().key(keys::down);
  EXPECT_EQ(barRow(t()), 23);
  t().key(keys::down);
  EXPECT_EQ(letterOn(t(), 23), "R:");
  EXPECT_EQ(letterOn(t(), 7), "B:");
  EXPECT_EQ(barRow(t()), 23);
  EXPECT_EQ(t().attrAt(22, 40), 0x1F);  // the row that scrolled up left the bar behind
  // With the 17 steps before, these make 25, from A to Z. The last 17 letters, J to Z, then fill
  // the rows.
  for (int i = 0; i < 8; ++i) t().key(keys::down);
  EXPECT_EQ(letterOn(t(), 23), "Z:");
  EXPECT_EQ(letterOn(t(), 7), "J:");
  t().key(keys::down);
  EXPECT_EQ(letterOn(t(), 7), "A:");
  EXPECT_EQ(letterOn(t(), 23), "Q:");
  EXPECT_EQ(barRow(t()), 7);
  // Wrapping upward shows the last full page again, not just Z: at the top.
  t().key(keys::up);
  EXPECT_EQ(letterOn(t(), 7), "J:");
  EXPECT_EQ(letterOn(t(), 23), "Z:");
  EXPECT_EQ(barRow(t()), 23);
  t().key(keys::up);
  EXPECT_EQ(barRow(t()), 22);
  EXPECT_EQ(letterOn(t(), 22), "Y:");
  t().key(keys::down);
  t().key(keys::enter);
  EXPECT_EQ(t().text(0, 24, 8), "PATH:Z:\\");
  EXPECT_EQ(nameOfEntry(t(), 0), "ON_OTHER.TXT");
}

// The bar is still on A: when e is pressed, and no Enter is needed.
TEST_F(DriveMenu, ALetterSelectsItsDriveWhereverTheBarIs) {
  open('E');
  t().key(asciiKey('e'));
  EXPECT_FALSE(driveMenuOpen(t()));
  EXPECT_EQ(t().text(0, 24, 8), "PATH:E:\\");
  EXPECT_EQ(pageNames(t()), (std::vector<std::string>{"ON_OTHER.TXT"}));
}

TEST_F(DriveMenu, ALetterBeyondTheLastDriveRedrawsTheSameDirectory) {
  open('E');
  markFile();
  const int beepsBefore = t().beeps();
  // The list ends at E:, so y names no drive in it. Unlike an unreadable drive, this makes no
  // beep.
  t().key(asciiKey('y'));
  EXPECT_FALSE(driveMenuOpen(t()));
  EXPECT_EQ(t().text(0, 24, 8), "PATH:C:\\");
  EXPECT_EQ(glyphIn(t(), 6, 1), 0xB3);  // redrawn: the mark is gone
  EXPECT_EQ(t().beeps(), beepsBefore);
}

TEST_F(DriveMenu, ADriveThatCannotBeReadBeepsAndTheStartDriveIsReadAgain) {
  open('E');
  const int beepsBefore = t().beeps();
  t().key(asciiKey('a'));
  EXPECT_EQ(t().text(0, 24, 8), "PATH:C:\\");
  EXPECT_EQ(nameIn(t(), 6, 1), "ON_C.TXT");
  EXPECT_GT(t().beeps(), beepsBefore);
}

TEST_F(DriveMenu, EscAndARightClickCloseWithoutARedraw) {
  open('E');
  markFile();
  t().key(keys::esc);
  EXPECT_FALSE(driveMenuOpen(t()));
  // Redrawing would have put 0xB3 here in place of the mark.
  EXPECT_EQ(glyphIn(t(), 6, 1), 0x11);
  t().key(asciiKey('x'));
  t().rightClick(10, 40);
  EXPECT_FALSE(driveMenuOpen(t()));
  EXPECT_EQ(glyphIn(t(), 6, 1), 0x11);
}

TEST_F(DriveMenu, TheLegendButtonsMoveTheBarAndChoose) {
  open('E');
  t().click(6, 35);  // the down button
  t().click(6, 35);
  EXPECT_EQ(barRow(t()), 9);
  t().click(6, 38);  // between the buttons
  EXPECT_EQ(barRow(t()), 9);
  t().click(6, 41);  // the up button
  EXPECT_EQ(barRow(t()), 8);
  t().click(6, 35);
  t().click(6, 35);
  t().click(6, 35);
  // Two steps down, one up and three down: row 7 + 4 is 11, E:.
  t().click(6, 50);  // Enter: drive E
  EXPECT_EQ(t().text(0, 24, 8), "PATH:E:\\");
}

TEST_F(DriveMenu, WithoutAMouseThereIsNoLegend) {
  open('E', false);
  // The row stays blank but is not given up: the drives still begin on row 7, and the keys work as
  // before.
  EXPECT_EQ(t().text(6, 33, 22), std::string(22, ' '));
  t().key(keys::down);
  EXPECT_EQ(barRow(t()), 8);
}

}  // namespace
}  // namespace kf::test
