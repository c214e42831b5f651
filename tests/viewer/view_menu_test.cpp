// Every way into the View menu, its keys and clicks, and its neighbours on
// the menu bar.
#include <gtest/gtest.h>

#include "viewer/viewer_test_support.h"

namespace kf::test {
namespace {

// The arguments of text are row, column and length, so each check looks for one menu's wording at
// its fixed place on the screen.
bool viewMenuOpen(const TestApp& t) { return t.text(6, 2, 11) == "[V]iew file" && t.text(8, 2, 12) == "[Esc]  Abort"; }
bool printMenuOpen(const TestApp& t) { return t.text(8, 10, 10) == "  [P]rint "; }
bool quitMenuOpen(const TestApp& t) { return t.text(5, 57, 17) == "  Quit Kestrafon?"; }

class ViewMenu : public ViewerTest {
 protected:
  void SetUp() override {
    writeOldFile(t, "A.TXT", viewerLines(40));
    t.startToMainScreen();
    // The main screen before any menu is open; closing must restore exactly this. Free space is
    // left out, since it can change while the tests run.
    list = screenWithoutFreeSpace(t);
  }
  std::string list;
};

struct WayIn {
  std::string name;
  std::function<void(TestApp&)> open;
};

class IntoTheViewMenu : public ViewMenu, public ::testing::WithParamInterface<WayIn> {};

TEST_P(IntoTheViewMenu, OpensItHangingFromTheMenuBar) {
  GetParam().open(t);
  ASSERT_TRUE(viewMenuOpen(t));
  // The frame characters are code page 437 bytes: a vertical double line at column 0 and a lower
  // left corner at column 8.
  EXPECT_EQ(t.text(4, 0, 9), "\xBA       \xC8");
  const SettingsBlock& s = t.app().settings;
  // The highlight covers columns 1 to 16, and column 17 already has the normal colour.
  EXPECT_EQ(t.attrAt(6, 1), s.hiliteAttr);
  EXPECT_EQ(t.attrAt(6, 16), s.hiliteAttr);
  EXPECT_EQ(t.attrAt(6, 17), s.normalAttr);
  EXPECT_EQ(t.attrAt(8, 1), t.app().screen.dialogAttr);
  t.key(keys::enter);
  EXPECT_TRUE(viewerOpen());
  EXPECT_EQ(top(), "line 1");
}

// The names have no spaces because GoogleTest accepts only letters, digits and underscores in
// them.
INSTANTIATE_TEST_SUITE_P(
    ViewMenu, IntoTheViewMenu,
    ::testing::Values(WayIn{"VKey", [](TestApp& run) { run.key(asciiKey('v')); }},
                      WayIn{"EnterOnAFile", [](TestApp& run) { run.key(keys::enter); }},
                      WayIn{"ClickOnTheWordView", [](TestApp& run) { run.click(3, 4); }},
                      WayIn{"ClickOnTheTopBoxAboveView", [](TestApp& run) { run.click(1, 6); }},
                      // The bar is on the file already: this is the second click.
                      WayIn{"ClickOnTheFileUnderTheBar", [](TestApp& run) { run.click(5, 3); }}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(ViewMenu, EscDownEnterAndClicksOffTheItemCloseIt) {
  t.key(asciiKey('v'));
  t.key(keys::esc);
  EXPECT_EQ(screenWithoutFreeSpace(t), list);
  t.key(asciiKey('v'));
  t.key(keys::down);
  EXPECT_EQ(t.attrAt(8, 1), t.app().settings.hiliteAttr);
  EXPECT_EQ(t.attrAt(6, 1), t.app().screen.dialogAttr);
  // Up and then Down puts the bar back on Abort in row 8, so Enter closes the menu without opening
  // the viewer.
  t.key(keys::up);
  t.key(keys::down);
  t.key(keys::enter);
  EXPECT_FALSE(viewMenuOpen(t));
  EXPECT_FALSE(viewerOpen());
  t.key(asciiKey('v'));
  // Row 6 is the View item itself, but only a left click chooses it; a right click there closes
  // the menu.
  t.rightClick(6, 5);
  EXPECT_FALSE(viewMenuOpen(t));
  t.key(asciiKey('v'));
  t.click(8, 5);
  EXPECT_FALSE(viewMenuOpen(t));
  EXPECT_FALSE(viewerOpen());
  t.key(asciiKey('v'));
  t.click(6, 5);
  EXPECT_TRUE(viewerOpen());
  t.key(keys::esc);
  EXPECT_EQ(screenWithoutFreeSpace(t), list);
}

TEST_F(ViewMenu, LeftGoesToQuitAndRightToPrint) {
  t.key(asciiKey('v'));
  t.key(keys::left);
  EXPECT_TRUE(quitMenuOpen(t));
  t.key(keys::right);
  EXPECT_TRUE(viewMenuOpen(t));
  t.key(keys::right);
  EXPECT_TRUE(printMenuOpen(t));
  t.key(keys::left);
  EXPECT_TRUE(viewMenuOpen(t));
  // The edges of the menu act as the arrows.
  t.click(6, 0);
  EXPECT_TRUE(quitMenuOpen(t));
  // Column 79 is the right edge of the Quit menu, so it acts as Right and leads back to View.
  t.click(7, 79);
  EXPECT_TRUE(viewMenuOpen(t));
  // Column 17 lies just past the highlight, on the right edge of the View menu.
  t.click(6, 17);
  EXPECT_TRUE(printMenuOpen(t));
  t.key(keys::esc);
  EXPECT_EQ(screenWithoutFreeSpace(t), list);
}

}  // namespace
}  // namespace kf::test
