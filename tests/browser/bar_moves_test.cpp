/*
 * Checks where the bar of the file list lands after a key, reading its place back from the screen
 * colours. Each table case fills a folder with numbered files, starts the program, clicks the
 * start cell and presses one key. Two further tests cover the right edge of a full page and an
 * empty list.
 */
#include <gtest/gtest.h>

#include "browser_test_support.h"
#include "harness/test_names.h"

namespace kf::test {
namespace {

// Cells are {row, column} on the screen. Entry k stands at row 5 + k % 19 and column 1 + 13 * (k /
// 19), so entry 20 is {6, 14}.
struct MoveCase {
  const char* what;
  int entries;
  CellPos start;
  KeyCode key;
  CellPos expected;
};

class BarMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(BarMoves, LandOnTheRightCell) {
  const MoveCase& c = GetParam();
  TestApp t;
  writeNumberedFiles(t, "F", c.entries);
  t.startToMainScreen();
  // A click anywhere in a cell puts the bar on it.
  if (!(c.start == CellPos{5, 1})) t.click(c.start.row, c.start.col + 3);
  // Also proves that the bar begins on {5, 1}, the one start cell that gets no click.
  ASSERT_EQ(barCell(t), c.start);
  t.key(c.key);
  EXPECT_EQ(barCell(t), c.expected) << c.what;
  // The cell the bar left has its own colours again.
  if (!(c.expected == c.start)) {
    EXPECT_TRUE(cellColoured(t, c.start.row, c.start.col, 0x07)) << c.what;
  }
}

// Left and right wrap to a neighbouring row: with 21 entries, right from {6, 14} gives {7, 1};
// with 40, left from {6, 1} gives {5, 27}. End with 30 entries lands on entry 29, at row 5 + 10 in
// the second column.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarMoves,
    ::testing::Values(MoveCase{"down off a full single column", 19, {23, 1}, keys::down, {6, 1}},
                      MoveCase{"down into the next column", 20, {23, 1}, keys::down, {5, 14}},
                      MoveCase{"down on the last entry", 21, {6, 14}, keys::down, {6, 14}},
                      MoveCase{"right on the last entry", 21, {6, 14}, keys::right, {7, 1}},
                      MoveCase{"right to an empty cell", 30, {10, 14}, keys::right, {11, 1}},
                      MoveCase{"right", 30, {5, 1}, keys::right, {5, 14}},
                      MoveCase{"left on the first cell", 21, {5, 1}, keys::left, {5, 1}},
                      MoveCase{"up on the first cell", 21, {5, 1}, keys::up, {5, 1}},
                      MoveCase{"up from the top of a column", 21, {5, 14}, keys::up, {23, 1}},
                      MoveCase{"up", 30, {6, 14}, keys::up, {5, 14}},
                      MoveCase{"left from column 1", 40, {6, 1}, keys::left, {5, 27}},
                      MoveCase{"left", 30, {5, 14}, keys::left, {5, 1}},
                      MoveCase{"right on the last cell of a full page", 114, {23, 66}, keys::right, {23, 66}},
                      MoveCase{"down on the last cell of a full page", 114, {23, 66}, keys::down, {23, 66}},
                      MoveCase{"end", 30, {5, 1}, keys::end, {15, 14}},
                      MoveCase{"home", 30, {12, 14}, keys::home, {5, 1}}),
    namedBy([](const MoveCase& c) { return std::string(c.what); }));

TEST(BarMovesAtThePageEnd, RightOnTheLastCellSetsPageEndReached) {
  TestApp t;
  writeNumberedFiles(t, "F", 114);
  t.startToMainScreen();
  t.click(23, 54);
  // From entry 94 to entry 113, the last of the page. Arriving there leaves the flag unset; only
  // the next press, which has nowhere to go, sets it.
  t.key(keys::right);
  ASSERT_EQ(barCell(t), (CellPos{23, 66}));
  ASSERT_FALSE(t.app().browser.pageEndReached);
  t.key(keys::right);
  EXPECT_TRUE(t.app().browser.pageEndReached);
}

TEST(BarMovesOnAnEmptyList, HomeEndSpaceAndTabKeepTheBarOnTheFirstCell) {
  TestApp t;
  t.startToMainScreen();
  // The keys follow one another in the same run, so each starts from what the last one left.
  for (KeyCode k : {keys::end, keys::space, keys::tab, keys::home, keys::down, keys::right}) {
    t.key(k);
    EXPECT_EQ(barCell(t), (CellPos{5, 1}));
    // Column 13 holds the glyph beside the first name, where Space would show a mark.
    EXPECT_EQ(t.charAt(5, 13), ' ');
  }
}

}  // namespace
}  // namespace kf::test
