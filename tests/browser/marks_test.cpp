/*
 * Drives the marking of files in the list by key and mouse and reads the result from each cell's
 * glyph and colour. The fixture lists one entry of each kind, so a test can name its target by
 * entry number. The last tests mark files through the keyboard, then call the browser's walk over
 * the marked files directly.
 */
#include <gtest/gtest.h>

#include "browser_test_support.h"

namespace kf::test {
namespace {

// SUB, A.TXT (plain), B.TXT (today), C.TXT (plain), EMPTY.TXT (no bytes).
class Marks : public ::testing::Test {
 protected:
  void SetUp() override {
    t.makeFolder("SUB");
    writeOldFile(t, "A.TXT");
    t.writeFile("B.TXT", "today\r\n");
    // Writing leaves the host's own date, so the file is moved to the day the tests take as today.
    setFileTime(t, "B.TXT", todayYear, todayMonth, todayDay);
    writeOldFile(t, "C.TXT");
    writeOldFile(t, "EMPTY.TXT", "");
    t.startToMainScreen();
    // Entry numbers in the tests rest on this order: SUB is 0 on row 5, A.TXT is 1 on row 6. If it
    // fails, the test body is not run.
    ASSERT_EQ(pageNames(t), (std::vector<std::string>{"SUB", "A.TXT", "B.TXT", "C.TXT", "EMPTY.TXT"}));
  }
  uint8_t glyph(int entry) const { return glyphIn(t, cellRow(entry), cellCol(entry)); }
  bool coloured(int entry, uint8_t attr) const { return cellColoured(t, cellRow(entry), cellCol(entry), attr); }
  TestApp t;
};

TEST_F(Marks, SpaceMarksAPlainFileAndTheCellTurnsToTheMarkColourOnceLeft) {
  t.key(keys::down);
  t.key(keys::space);
  EXPECT_EQ(glyph(1), 0x11);
  EXPECT_TRUE(coloured(1, 0x6E));  // still under the bar
  // The bar's colour hides the mark's, so the bar has to leave before the cell can be checked.
  t.key(keys::down);
  EXPECT_TRUE(coloured(1, 0x1F));
  t.key(keys::up);
  t.key(keys::space);
  EXPECT_EQ(glyph(1), 0xB3);
  t.key(keys::down);
  EXPECT_TRUE(coloured(1, 0x07));
}

TEST_F(Marks, AFileDatedTodayShowsTheTodayMarkGlyphAndBack) {
  t.key(keys::down);
  t.key(keys::down);
  t.key(keys::space);
  EXPECT_EQ(glyph(2), 0x1B);
  t.key(keys::down);
  EXPECT_TRUE(coloured(2, 0x1F));
  t.key(keys::up);
  t.key(keys::space);
  EXPECT_EQ(glyph(2), 0xFE);
  t.key(keys::down);
  EXPECT_TRUE(coloured(2, 0x09));
}

TEST_F(Marks, FoldersAndEmptyFilesCannotBeMarked) {
  t.key(keys::space);
  EXPECT_EQ(glyph(0), 0xBA);
  // End goes to the last entry, EMPTY.TXT.
  t.key(keys::end);
  t.key(keys::space);
  EXPECT_EQ(glyph(4), 0xB3);
}

TEST_F(Marks, TabInvertsEveryMarkableFileOfThePage) {
  t.key(keys::down);
  // With A.TXT already marked, Tab has to clear one mark and set two.
  t.key(keys::space);
  t.key(keys::tab);
  EXPECT_EQ(glyph(0), 0xBA);
  EXPECT_EQ(glyph(1), 0xB3);
  EXPECT_EQ(glyph(2), 0x1B);
  EXPECT_EQ(glyph(3), 0x11);
  EXPECT_EQ(glyph(4), 0xB3);
  EXPECT_EQ(barCell(t), (CellPos{6, 1}));  // the bar stays where it was
  EXPECT_TRUE(coloured(3, 0x1F));
}

TEST_F(Marks, AutoAdvanceMovesTheBarOnAfterSpaceAndAfterARightClick) {
  t.key(altKey('M'));
  EXPECT_EQ(t.attrAt(24, 74), 0x6E);
  t.key(keys::down);
  t.key(keys::space);
  EXPECT_EQ(glyph(1), 0x11);
  EXPECT_EQ(barCell(t), (CellPos{7, 1}));
  // Row 8 is entry 3, C.TXT; the bar goes there and then one further, to row 9.
  t.rightClick(8, 5);
  EXPECT_EQ(glyph(3), 0x11);
  EXPECT_EQ(barCell(t), (CellPos{9, 1}));
}

TEST_F(Marks, ARightClickMarksTheFileUnderThePointer) {
  t.rightClick(8, 10);
  EXPECT_EQ(glyph(3), 0x11);
  EXPECT_EQ(barCell(t), (CellPos{8, 1}));
}

TEST_F(Marks, TheWalkHandsOverEachMarkedFileInListOrderAndUnmarksIt) {
  t.key(keys::down);
  t.key(keys::space);
  t.key(keys::down);
  t.key(keys::down);
  t.key(keys::space);
  // The program waits for input: its browser is ours to call until we feed more.
  Browser& browser = t.app().browser;
  std::vector<std::string> handed;
  // During the callback, search holds the file being handed over. Returning true lets the walk go
  // on to the next mark.
  const int count = browser.walkMarkedFiles([&] {
    handed.push_back(browser.search.nameString());
    return true;
  });
  EXPECT_EQ(count, 2);
  EXPECT_EQ(handed, (std::vector<std::string>{"A.TXT", "C.TXT"}));
  EXPECT_EQ(glyph(1), 0xB3);
  EXPECT_EQ(glyph(3), 0xB3);
  EXPECT_TRUE(browser.listDone);
}

TEST_F(Marks, AMarkOnAFileThatVanishedStaysThroughTheWalk) {
  t.key(keys::down);
  t.key(keys::space);
  std::filesystem::remove(t.hostPath("A.TXT"));
  Browser& browser = t.app().browser;
  // The vanished file still counts, though its mark is not cleared.
  int count = browser.walkMarkedFiles([] { return true; });
  EXPECT_EQ(count, 1);
  EXPECT_EQ(glyph(1), 0x11);
}

}  // namespace
}  // namespace kf::test
