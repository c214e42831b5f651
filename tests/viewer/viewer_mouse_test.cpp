// The viewer with the mouse: the buttons of the key line, a held button
// that repeats at the pace of the scroll delay, and every way back to the
// list as it was.
#include <gtest/gtest.h>

#include "viewer/viewer_test_support.h"

namespace kf::test {
namespace {

struct ButtonCase {
  std::string name;
  int col;
  std::string top;  // row 0 after the click, on 100 lines paged down once
};

class KeyLineButton : public ViewerTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(KeyLineButton, AClickActsOnce) {
  view(viewerLines(100));
  t.key(keys::pgDn);
  ASSERT_EQ(top(), "line 25");
  t.click(24, GetParam().col);
  EXPECT_EQ(top(), GetParam().top);
  EXPECT_TRUE(viewerOpen());
}

INSTANTIATE_TEST_SUITE_P(Viewer, KeyLineButton,
                         ::testing::Values(ButtonCase{"PageUp", 20, "line 1"}, ButtonCase{"PageUpRightEdge", 30, "line 1"},
                                           ButtonCase{"Up", 33, "line 24"}, ButtonCase{"Down", 37, "line 26"},
                                           ButtonCase{"PageDown", 45, "line 49"}, ButtonCase{"Home", 58, "line 1"},
                                           ButtonCase{"End", 67, "line 78"}, ButtonCase{"Between", 52, "line 25"},
                                           ButtonCase{"PastTheButtons", 74, "line 25"}),
                         [](const auto& tested) { return tested.param.name; });

// The viewer puts the pointer on the key line when it opens; the mouse
// itself stayed on the button clicked last time.
TEST_F(ViewerTest, AClickAtTheCellClickedBeforeActsAfterTheViewerIsOpenedAgain) {
  view(viewerLines(100));
  t.click(24, 45);
  ASSERT_EQ(top(), "line 25");
  t.key(keys::esc);
  openViewer();
  ASSERT_EQ(top(), "line 1");
  t.click(24, 45);
  EXPECT_EQ(top(), "line 25");
}

struct HeldCase {
  int scrollSpeed;
  uint64_t msPerPass;
};

class HeldDownButton : public ViewerTest, public ::testing::WithParamInterface<HeldCase> {};

// Held on the down button: one line at the press, then, once the button is
// still down after the repeat delay, one line a pass, each pass paced by
// (101 - speed) delay units, until the last line is on the screen; then
// nothing more until the button comes up.
TEST_P(HeldDownButton, ScrollsOneLineAPassToTheEnd) {
  view(viewerLines(40));
  t.app().settings.mouseScrollSpeed = static_cast<uint8_t>(GetParam().scrollSpeed);
  const uint64_t before = t.console().monotonicMs();
  t.press(24, 37, 1);
  // 17 lines down, and line 40 with the empty line after it is on row 23.
  EXPECT_EQ(t.console().monotonicMs() - before, TextViewer::repeatDelayMs + 17 * GetParam().msPerPass);
  EXPECT_EQ(top(), "line 18");
  EXPECT_EQ(shownRow(t, 22), "line 40");
  t.release(24, 37);
  t.key(keys::up);
  EXPECT_EQ(top(), "line 17");
}

// A click acts once, even when the button comes up a while after the press
// (a slow hand, or a terminal slow to report it); held past the repeat
// delay, it repeats.
TEST_F(ViewerTest, AClickOnAButtonActsOnceAndAHeldOneRepeats) {
  view(viewerLines(100));
  t.slowClick(24, 37, 300);
  EXPECT_EQ(top(), "line 2");
  t.slowClick(24, 45, 300);
  EXPECT_EQ(top(), "line 26");
  t.slowClick(24, 37, TextViewer::repeatDelayMs + 400);
  EXPECT_GT(top(), "line 27");
}

INSTANTIATE_TEST_SUITE_P(Viewer, HeldDownButton, ::testing::Values(HeldCase{100, 0}, HeldCase{71, 40}, HeldCase{0, 135}),
                         [](const auto& tested) { return "Speed" + std::to_string(tested.param.scrollSpeed); });

struct WayOut {
  std::string name;
  std::function<void(TestApp&)> leave;
};

class LeavingTheViewer : public ViewerTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(LeavingTheViewer, ReturnsToTheListAsItWas) {
  writeOldFile(t, "A.TXT", viewerLines(100));
  writeOldFile(t, "B.TXT", viewerLines(5));
  t.startToMainScreen();
  t.key(keys::down);
  t.key(keys::space);  // a mark on B.TXT: gone if the list were drawn again
  t.key(keys::up);
  const std::string list = screenWithoutFreeSpace(t);
  openViewer();
  ASSERT_TRUE(viewerOpen());
  t.key(keys::pgDn);
  GetParam().leave(t);
  EXPECT_EQ(screenWithoutFreeSpace(t), list);
  EXPECT_EQ(glyphIn(t, 6, 1), 0x11);
  // The list takes its keys again.
  t.key(keys::down);
  EXPECT_EQ(barCell(t), (CellPos{6, 1}));
}

INSTANTIATE_TEST_SUITE_P(Viewer, LeavingTheViewer,
                         ::testing::Values(WayOut{"EscKey", [](TestApp& run) { run.key(keys::esc); }},
                                           WayOut{"RightClick", [](TestApp& run) { run.rightClick(24, 40); }},
                                           WayOut{"EscButton", [](TestApp& run) { run.click(24, 3); }}),
                         [](const auto& tested) { return tested.param.name; });

}  // namespace
}  // namespace kf::test
