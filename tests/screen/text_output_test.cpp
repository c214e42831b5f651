/*
 * Prints short strings and reads the cells back from the machine's video memory to pin down how
 * control bytes, spaces and edges are handled. Printing starts at the given cell, writes in
 * CurrentAttr and carries the cursor along. The window gives the column for a new line but does
 * not clip.
 */
#include "screen_fixture.h"

namespace kf::test {
namespace {

TEST_F(ScreenTest, HighlightByteWritesNextCharacterInHighlightColour) {
  screen.CurrentAttr = 0x07;
  screen.printAt(10, 5, "a\x01Xb");
  EXPECT_EQ(text(10, 5, 3), "aXb");
  EXPECT_EQ(attr(10, 5), 0x07);
  EXPECT_EQ(attr(10, 6), settings.hiliteAttr);
  EXPECT_EQ(attr(10, 7), 0x07);
  EXPECT_EQ(screen.CurrentAttr, 0x07);
  // The highlight byte takes no cell: three characters from column 5 end at column 8.
  EXPECT_EQ(screen.CursorPos.col, 8);
}

TEST_F(ScreenTest, SkippedSpacesLeaveTheCellUnderThem) {
  fill('.', 0x12);
  screen.CurrentAttr = 0x07;
  screen.skipSpaces = true;
  screen.printAt(3, 0, "a b\xFF");
  EXPECT_EQ(text(3, 0, 4), "a.b\xFF");
  EXPECT_EQ(attr(3, 1), 0x12);
  EXPECT_EQ(attr(3, 3), 0x07);  // the opaque blank is written
}

TEST_F(ScreenTest, NewLineReturnsToTheWindowsLeftColumn) {
  screen.setWindow(2, 10, 20, 60);
  // A CR alone goes down a row as well, to column 10, the window's left edge, and not to column
  // 30.
  screen.printAt(4, 30, "ab\rcd");
  EXPECT_EQ(text(4, 30, 2), "ab");
  EXPECT_EQ(text(5, 10, 2), "cd");
  EXPECT_EQ(machine.video().cursorRow, 5);
  EXPECT_EQ(machine.video().cursorCol, 12);
}

TEST_F(ScreenTest, TextIsNotClippedAndRunsIntoTheNextRow) {
  screen.setWindow(0, 70, 5, 75);
  // Six characters fill columns 74 to 79, past the window's right edge at 75; the other four go on
  // at column 0 of the next row.
  screen.printAt(1, 74, "abcdefghij");
  EXPECT_EQ(text(1, 74, 6), "abcdef");
  EXPECT_EQ(text(2, 0, 4), "ghij");
}

TEST_F(ScreenTest, WritesPastTheLastCellAreDiscarded) {
  screen.printAt(24, 78, "xyz");
  EXPECT_EQ(text(24, 78, 2), "xy");
  // The z would fall behind the last cell and must not wrap round to the top left corner.
  EXPECT_EQ(text(0, 0, 1), " ");
}

TEST_F(ScreenTest, LogoMarkupDrawsTheFillCharacterInPlaceOfB0) {
  screen.logoFill = 0xFA;
  screen.printLogoMarkup(reinterpret_cast<const uint8_t*>("\xB0\x01\xB0"));
  EXPECT_EQ(machine.readChar(0, 0), 0xFA);
  EXPECT_EQ(machine.readChar(0, 1), 0xFA);
  EXPECT_EQ(attr(0, 1), settings.hiliteAttr);
}

TEST_F(ScreenTest, SetCursorTakesANegativeRowAsRowZero) {
  screen.CursorPos = {-3, 12};
  screen.setCursor();
  EXPECT_EQ(screen.CursorPos.row, 0);
  EXPECT_EQ(machine.video().cursorRow, 0);
  EXPECT_EQ(machine.video().cursorCol, 12);
}

}  // namespace
}  // namespace kf::test
