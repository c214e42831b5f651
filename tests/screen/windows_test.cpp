/*
 * Exercises the window calls, which work on the rectangle from setWindow(), the colour in
 * CurrentAttr and, for the saved contents, a stack of limited size. A push stores the cells under
 * the window and clears them; a pop puts back both the cells and the rectangle. Pushes and pops
 * must pair up, even where a push was refused.
 */
#include "screen_fixture.h"

namespace kf::test {
namespace {

TEST_F(ScreenTest, FrameOfThreeByThreeDrawsEightCellsAndLeavesTheCentre) {
  fill('.', 0x07);
  screen.setWindow(5, 5, 7, 7);
  screen.CurrentAttr = 0x1F;
  screen.drawFrame();
  EXPECT_EQ(text(5, 5, 3), "\xC9\xCD\xBB");
  EXPECT_EQ(text(6, 5, 3), "\xBA.\xBA");
  EXPECT_EQ(text(7, 5, 3), "\xC8\xCD\xBC");
  EXPECT_EQ(attr(6, 6), 0x07);
  EXPECT_EQ(attr(5, 5), 0x1F);
  // The cursor ends on the frame's bottom left corner.
  EXPECT_EQ(screen.CursorPos, (CursorPosition{7, 5}));
}

TEST_F(ScreenTest, PushSavesAndClearsAndPopRestores) {
  fill('x', 0x17);
  screen.setWindow(4, 10, 8, 30);
  screen.CurrentAttr = 0x70;
  ASSERT_TRUE(screen.pushWindow());
  EXPECT_EQ(text(6, 10, 3), "   ");
  EXPECT_EQ(attr(6, 10), 0x70);
  EXPECT_EQ(screen.CursorPos, (CursorPosition{8, 10}));
  // Another window is set before the pop, so the rectangle and the cells to restore must come from
  // the store and not from the current window.
  screen.setWindow(0, 0, 24, 79);
  screen.popWindow();
  EXPECT_EQ(text(6, 10, 3), "xxx");
  EXPECT_EQ(attr(6, 10), 0x17);
  EXPECT_EQ(screen.TextWindow, (WindowRect{10, 4, 30, 8}));
  EXPECT_EQ(screen.windowStoreUsed(), 0u);
}

TEST_F(ScreenTest, SecondFullScreenPushIsRefusedAndItsPopRestoresNothing) {
  fill('a', 0x07);
  screen.setWindow(0, 0, 24, 79);
  // A full screen is 80 * 25 cells of 2 bytes, 4000, and 6 bytes more for the entry; a second one
  // does not fit.
  ASSERT_TRUE(screen.pushWindow());  // 4006 bytes
  fill('b', 0x07);
  EXPECT_FALSE(screen.pushWindow());
  EXPECT_EQ(text(0, 0, 1), "b");  // the refused push did not clear
  // A caller may pop without checking the push. The refused push is therefore remembered, or this
  // pop would bring back the a screen too early.
  screen.popWindow();             // belongs to the refused push
  EXPECT_EQ(text(0, 0, 1), "b");
  screen.popWindow();
  EXPECT_EQ(text(0, 0, 1), "a");
  screen.popWindow();  // empty stack: nothing
  EXPECT_EQ(text(0, 0, 1), "a");
}

TEST_F(ScreenTest, NestedWindowsPopInReverseOrder) {
  fill('0', 0x07);
  screen.setWindow(2, 2, 10, 40);
  screen.pushWindow();
  screen.printAt(5, 5, "one");
  screen.setWindow(4, 4, 6, 20);
  screen.pushWindow();
  // Overwrites "one", which the second push has saved along with its window.
  screen.printAt(5, 5, "two");
  screen.popWindow();
  EXPECT_EQ(text(5, 5, 3), "one");
  screen.popWindow();
  EXPECT_EQ(text(5, 5, 3), "000");
}

TEST_F(ScreenTest, RecolourRowKeepsCharactersAndSkipsTheTopRows) {
  fill('z', 0x07);
  screen.setWindow(0, 10, 24, 20);
  screen.CursorPos = {3, 0};
  screen.recolourRow(0x4E);
  EXPECT_EQ(attr(3, 10), 0x07);
  // Row 4 is the first that takes the colour; the call on row 3 changed nothing.
  screen.CursorPos = {4, 0};
  screen.recolourRow(0x4E);
  EXPECT_EQ(attr(4, 9), 0x07);
  EXPECT_EQ(attr(4, 10), 0x4E);
  EXPECT_EQ(attr(4, 19), 0x4E);
  EXPECT_EQ(attr(4, 20), 0x07);  // the right column stays
  EXPECT_EQ(text(4, 10, 1), "z");
  EXPECT_EQ(screen.CursorPos.col, 20);
}

TEST_F(ScreenTest, ScrollLeavesTheRightmostColumn) {
  screen.setWindow(10, 0, 11, 4);
  screen.printAt(10, 0, "abcde");
  screen.printAt(11, 0, "fghij");
  screen.CurrentAttr = 0x07;
  screen.scrollWindowUp();
  // Only columns 0 to 3 move: "fghi" comes up beside the e that stays, and the row left free is
  // blanked around the j.
  EXPECT_EQ(text(10, 0, 5), "fghie");
  EXPECT_EQ(text(11, 0, 5), "    j");
}

}  // namespace
}  // namespace kf::test
