/*
 * Feeds pointer events and raw pixel positions to a Screen on the headless console and checks what
 * it makes of them: button flags, cursor cells, limits, delays and menu choices. Events go through
 * the console queue and are taken up by a poll, while the cell and menu tests set mouseX and
 * mouseY directly. Settings are changed after the fixture has built the screen, so the toolkit has
 * to see later changes.
 */
#include "screen_fixture.h"

namespace kf::test {
namespace {

TEST_F(ScreenTest, ReversedButtonsMakeThePhysicalRightButtonTheLeft) {
  settings.mouseReversed = 1;
  console.feed(InputEvent::ofMouse(10, 10, 2));
  pollAsAWaitingLoopDoes();
  EXPECT_EQ(screen.leftDown, 1);
  EXPECT_EQ(screen.rightDown, 0);
  EXPECT_EQ(screen.anyDown, 1);
}

// rightDown is 2 here, not 0, so code that takes a nonzero rightDown for a right click would react
// to the middle button.
TEST_F(ScreenTest, MiddleButtonIsNoRightClickButCountsAsDown) {
  console.feed(InputEvent::ofMouse(10, 10, 4));
  pollAsAWaitingLoopDoes();
  EXPECT_EQ(screen.leftDown, 0);
  EXPECT_EQ(screen.rightDown, 2);
  EXPECT_NE(screen.anyDown, 0);
}

// Press and release are both queued before the first poll, yet each poll takes one change.
// mousePressedSince then reports the press although the button is up again, and its second call
// finds nothing new.
TEST_F(ScreenTest, EveryPressIsSeenByAPollAndCountedSince) {
  console.feed(InputEvent::ofMouse(10, 10, 1));
  console.feed(InputEvent::ofMouse(10, 10, 0));
  pollAsAWaitingLoopDoes();
  EXPECT_EQ(screen.leftDown, 1);  // a press and its release never fall between two polls
  screen.pollMouse();
  EXPECT_EQ(screen.leftDown, 0);
  screen.mousePressedSince();
  EXPECT_EQ(screen.leftDown, 1);
  EXPECT_EQ(screen.anyDown, 1);
  screen.mousePressedSince();
  EXPECT_EQ(screen.anyDown, 0);
}

struct CellCase {
  int x, y, row, col;
};

// Away from the corner a cell is the pixel divided by 8: 632,192 gives column 79, row 24. Both 0,0
// and 8,8 land on row 0, column 1.
TEST_F(ScreenTest, MouseToCellRoundsUpAndKeepsTheTopLeftRule) {
  const CellCase cases[] = {{0, 0, 0, 1}, {8, 8, 0, 1}, {16, 24, 3, 2}, {632, 192, 24, 79}};
  for (const CellCase& c : cases) {
    screen.mouseX = c.x;
    screen.mouseY = c.y;
    screen.mouseToCell();
    EXPECT_EQ(screen.CursorPos.row, c.row) << c.x << "," << c.y;
    EXPECT_EQ(screen.CursorPos.col, c.col) << c.x << "," << c.y;
  }
}

// The pointer is placed 8 pixels inside the left limit, on the top one. The event names row 20,
// column 2, so y 160 is cut to 72 and x 16 is raised to 448.
TEST_F(ScreenTest, LimitsClampThePointerAndPlaceIt) {
  screen.setMouseLimits(448, 632, 56, 72);
  EXPECT_EQ(machine.mouseDriver().x(), 456);
  EXPECT_EQ(machine.mouseDriver().y(), 56);
  console.feed(InputEvent::ofMouse(20, 2, 0));
  pollAsAWaitingLoopDoes();
  EXPECT_EQ(screen.mouseX, 448);
  EXPECT_EQ(screen.mouseY, 72);
}

// This console lacks the fixture's idle handler, so an endless wait would hang here instead of
// throwing.
TEST_F(ScreenTest, WithoutAMouseEveryServiceReturnsAtOnce) {
  HeadlessConsole quiet;
  Machine noMouse(quiet, false);
  Screen s(noMouse, toolkitSettings());
  s.resetMouse();
  EXPECT_FALSE(s.mousePresent);
  s.waitMouseRelease();
  s.pollMouse();
  EXPECT_EQ(s.anyDown, 0);
}

TEST_F(ScreenTest, ScrollDelayFollowsTheSpeedSetting) {
  struct {
    uint8_t speed;
    uint64_t ms;
  } const cases[] = {{100, 0}, {200, 0}, {99, 3}, {0, 135}, {75, 35}};
  // At 100 and above there is no delay, and 200 must not wrap into a long one.
  for (const auto& c : cases) {
    settings.mouseScrollSpeed = c.speed;
    const uint64_t before = console.monotonicMs();
    screen.mouseScrollDelay();
    EXPECT_EQ(console.monotonicMs() - before, c.ms) << int(c.speed);
  }
}

TEST_F(ScreenTest, BeepIsSilentWhenSoundIsOff) {
  screen.beep();
  settings.soundOff = 1;
  screen.beep();
  EXPECT_EQ(console.beeps(), 1);
}

TEST_F(ScreenTest, WaitKeyOrClickReturnsWhileTheButtonIsHeld) {
  console.feed(InputEvent::ofMouse(5, 5, 1));
  EXPECT_FALSE(screen.waitKeyOrClick().has_value());
  EXPECT_EQ(screen.leftDown, 1);
  // The release queued ahead of the keys must not end the second wait.
  console.feed(InputEvent::ofMouse(5, 5, 0));
  queueKeys("ab");
  EXPECT_EQ(keyAscii(*screen.waitKeyOrClick()), 'a');
  queueKeys("z");
  EXPECT_EQ(keyAscii(*machine.peekKey()), 'z');  // the b typed ahead was flushed
}

// A menu whose first item is on row 6, pointer area x 360..560, y 48..104.
class MenuClickTest : public ScreenTest {
 protected:
  // recolourRow takes only a colour, so the window and CursorPos are set first. Items lie two rows
  // apart, item n at y 48 + 16 * (n - 1).
  void SetUp() override {
    fill(' ', 0x1F);
    screen.setWindow(4, 46, 16, 70);
    screen.dialogAttr = 0x1F;
    screen.setMouseLimits(360, 560, 48, 104);
    screen.menuItem = 1;
    screen.CursorPos = {6, 0};
    screen.recolourRow(settings.hiliteAttr);
  }
  MenuClickResult clickAt(int x, int y) {
    screen.mouseX = x;
    screen.mouseY = y;
    return screen.menuClick();
  }
};

// The edges win even at y 64, an item row. A miss keeps item 1 and its highlight, which the last
// click then moves to row 8.
TEST_F(MenuClickTest, EdgesItemsAndMisses) {
  EXPECT_EQ(clickAt(360, 64), MenuClickResult::leftEdge);
  EXPECT_EQ(clickAt(560, 64), MenuClickResult::rightEdge);
  EXPECT_EQ(clickAt(400, 56), MenuClickResult::miss);  // the row between two items
  EXPECT_TRUE(screen.menuMissFlag);
  EXPECT_EQ(screen.menuItem, 1);
  EXPECT_EQ(attr(6, 50), settings.hiliteAttr);
  EXPECT_EQ(clickAt(400, 64), MenuClickResult::itemChosen);
  EXPECT_FALSE(screen.menuMissFlag);
  EXPECT_EQ(screen.menuItem, 2);
  EXPECT_EQ(screen.CursorPos.row, 8);
  EXPECT_EQ(attr(6, 50), 0x1F);
  EXPECT_EQ(attr(8, 50), settings.hiliteAttr);
}

// y 160 is row 20, and (160 - 48) / 16 + 1 is 8.
TEST_F(MenuClickTest, EighthItemRowSelectsItemEight) {
  screen.setMouseLimits(360, 560, 48, 160);
  EXPECT_EQ(clickAt(400, 48 + 16 * 7), MenuClickResult::itemChosen);
  EXPECT_EQ(screen.menuItem, 8);
  EXPECT_EQ(screen.CursorPos.row, 6 + 14);
}

}  // namespace
}  // namespace kf::test
