/*
 * Runs the program from the title screen to the quit menu and checks the screen cells, the exit
 * state and the saved settings file. The title tests call only start(), so the title is still up
 * when they look. The QuitMenu fixture goes on to the main screen and opens the menu with Esc, so
 * its tests begin with the menu open.
 */
#include <gtest/gtest.h>

#include "harness/test_app.h"

namespace kf::test {
namespace {

TEST(TitleScreen, ShowsThePromptTheAdapterClassAndTheLogo) {
  TestApp t;
  t.start();
  EXPECT_EQ(t.text(23, 55, 13), " Press a key ");
  EXPECT_EQ(t.attrAt(23, 55), 0x6E);
  EXPECT_EQ(t.text(24, 74, 5), "00005");
  // The top pass of the logo is drawn in the highlight colour with 0xB2.
  int topPass = 0;
  for (int r = 3; r < 12; ++r)
    for (int c = 2; c < 56; ++c)
      if (t.charAt(r, c) == 0xB2 && t.attrAt(r, c) == 0x31) ++topPass;
  EXPECT_GT(topPass, 100);
  EXPECT_EQ(t.text(22, 0, 54), std::string(54, ' '));
}

TEST(TitleScreen, MonochromeShowsAdapterClassOneAndNoFill) {
  TestApp t({.monochrome = true});
  t.start();
  EXPECT_EQ(t.text(24, 74, 5), "00001");
  EXPECT_EQ(t.charAt(0, 79), ' ');
}

TEST(TitleScreen, AClickLeadsToTheMainScreen) {
  TestApp t;
  t.start();
  t.click(10, 10);
  EXPECT_NE(t.text(23, 55, 13), " Press a key ");
}

class QuitMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    t.startToMainScreen();
    t.key(keys::esc);
    // A failed ASSERT here makes GoogleTest skip the test body, so no key goes to a screen without
    // the menu.
    ASSERT_EQ(t.text(5, 57, 17), "  Quit Kestrafon?");
  }
  TestApp t;
};

TEST_F(QuitMenu, NoEscAndRightClickKeepTheProgramRunning) {
  t.key(asciiKey('n'));
  EXPECT_FALSE(t.exited());
  // Row 5 with the menu closed by N is the reference: Q opens the menu and Esc closes it, then Esc
  // opens it and a right click closes it, and the row must match again.
  const std::string closed = t.row(5);
  EXPECT_NE(t.text(5, 57, 17), "  Quit Kestrafon?");
  t.key(asciiKey('q'));
  t.key(keys::esc);
  EXPECT_FALSE(t.exited());
  t.key(keys::esc);
  t.rightClick(10, 60);
  EXPECT_FALSE(t.exited());
  EXPECT_EQ(t.row(5), closed);
}

TEST_F(QuitMenu, EnterOnYesQuitsWithExitCodeZero) {
  t.key(keys::enter);
  EXPECT_TRUE(t.exited());
  EXPECT_EQ(t.exitCode(), 0);
}

TEST_F(QuitMenu, DownMovesTheBarToNoAndEnterThenKeepsRunning) {
  t.key(keys::down);
  EXPECT_EQ(t.attrAt(9, 57), 0x31);
  EXPECT_EQ(t.attrAt(7, 57), 0x1F);
  t.key(keys::enter);
  EXPECT_FALSE(t.exited());
}

TEST_F(QuitMenu, OnlyTheFirstOfSeveralQuickKeysActs) {
  // Were all three keys taken, N would close the menu, Q would open it again and Y would quit.
  t.keysAtOnce({asciiKey('n'), asciiKey('q'), asciiKey('y')});
  EXPECT_FALSE(t.exited());
  EXPECT_NE(t.text(5, 57, 17), "  Quit Kestrafon?");
}

TEST_F(QuitMenu, AClickOnTheYesRowQuitsAndElsewhereCloses) {
  t.click(9, 60);
  EXPECT_FALSE(t.exited());
  t.key(keys::esc);
  t.click(7, 60);
  EXPECT_TRUE(t.exited());
}

TEST_F(QuitMenu, YesWritesTheSettingsFileInTheStartFolder) {
  t.key(asciiKey('y'));
  ASSERT_TRUE(t.exited());
  const std::string saved = t.readFile("vorn56.dat");
  ASSERT_EQ(saved.size(), 502u);
  // No setting was changed before the quit, so the file must equal the defaults byte for byte.
  const SettingsBlock d = SettingsBlock::defaults();
  EXPECT_EQ(saved, std::string(reinterpret_cast<const char*>(d.bytes()), 502));
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

TEST(Golden, TitleScreen) {
  TestApp t;
  t.start();
  expectScreenMatchesGolden(t, "title_screen");
}

}  // namespace
}  // namespace kf::test
