/*
 * Checks that the guard records the window, cursor and colour when it is built and puts them back
 * when its scope ends or when restore() is called, whichever comes first. The inner braces set the
 * moment of destruction, so the values tested after them are the guard's work.
 */
#include "screen/screen_state_guard.h"

#include "screen_fixture.h"

namespace kf::test {
namespace {

TEST_F(ScreenTest, TheGuardPutsBackWhatAPushedAndPoppedDialogueLeaves) {
  screen.setWindow(5, 1, 23, 78);
  screen.CursorPos = {7, 14};
  screen.CurrentAttr = 0x1E;
  {
    const ScreenStateGuard saved(screen);
    screen.CurrentAttr = 0x4F;
    screen.setWindow(10, 20, 12, 40);
    screen.pushWindow();
    screen.drawFrame();
    // setWindow() takes top, left, bottom, right, while WindowRect lists left, top, right, bottom:
    // 10, 20, 12, 40 reads back as 20, 10, 40, 12.
    screen.popWindow();
    // popWindow alone leaves the dialogue's window and its corner.
    EXPECT_EQ(screen.TextWindow, (WindowRect{20, 10, 40, 12}));
  }
  EXPECT_EQ(screen.TextWindow, (WindowRect{1, 5, 78, 23}));
  EXPECT_EQ(screen.CursorPos, (CursorPosition{7, 14}));
  EXPECT_EQ(screen.CurrentAttr, 0x1E);
}

TEST_F(ScreenTest, AnEarlyRestoreLeavesWhatIsDoneAfterIt) {
  screen.CursorPos = {5, 1};
  screen.CurrentAttr = 0x07;
  {
    ScreenStateGuard saved(screen);
    screen.CursorPos = {9, 9};
    screen.CurrentAttr = 0x70;
    saved.restore();
    EXPECT_EQ(screen.CursorPos, (CursorPosition{5, 1}));
    EXPECT_EQ(screen.CurrentAttr, 0x07);
    screen.CursorPos = {6, 1};  // the bar moves on after the dialogue
  }
  // The destructor must not restore a second time, or the cursor would be back on row 5.
  EXPECT_EQ(screen.CursorPos, (CursorPosition{6, 1}));
}

}  // namespace
}  // namespace kf::test
