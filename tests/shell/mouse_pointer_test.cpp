// The mouse pointer as the user sees it: shown in a menu opened by a click,
// and left where the program put it until the mouse really moves.
#include <gtest/gtest.h>

#include "../browser/browser_test_support.h"

namespace kf::test {
namespace {

class MousePointer : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) writeOldFile(t, name);
    t.startToMainScreen();
  }
  PointerCell pointer() { return t.console().lastPointer(); }
  TestApp t;
};

TEST_F(MousePointer, AMenuOpenedByAClickShowsThePointerOneOpenedByAKeyDoesNot) {
  t.click(3, 50);
  ASSERT_EQ(t.text(6, 48, 14), "[D] change Dir");
  EXPECT_TRUE(pointer().visible);
  EXPECT_EQ(pointer().row, 6);  // placed on the menu's first item
  t.key(keys::esc);
  t.key(asciiKey('d'));
  ASSERT_EQ(t.text(6, 48, 14), "[D] change Dir");
  EXPECT_FALSE(pointer().visible);
}

TEST_F(MousePointer, TheAutoAdvanceMarkMovesThePointerWithTheBarAndItStaysThere) {
  t.key(altKey('M'));
  ASSERT_EQ(t.app().settings.autoMarkAdvance, 1);
  t.rightClick(5, 1);
  EXPECT_EQ(glyphIn(t, 5, 1), 0x11);  // A.TXT marked
  EXPECT_EQ(barCell(t), (CellPos{6, 1}));
  EXPECT_TRUE(pointer().visible);
  EXPECT_EQ(pointer().row, 6);
  EXPECT_EQ(pointer().col, 1);
  t.mouseMove(5, 1);  // a report from the cell the mouse never left
  EXPECT_EQ(pointer().row, 6);
  t.mouseMove(9, 20);  // the mouse moves
  EXPECT_EQ(pointer().row, 9);
  EXPECT_EQ(pointer().col, 20);
}

}  // namespace
}  // namespace kf::test
