// On a terminal without colours (or with NO_COLOR) the default colours must
// still tell the bar, the selected menu item, marked names and highlighted
// letters from plain text: the cells as the terminal console draws them.
#include <gtest/gtest.h>

#include "../browser/browser_test_support.h"
#include "terminal/cell_style.h"

namespace kf::test {
namespace {

class Monochrome : public ::testing::Test {
 protected:
  Monochrome() : t(options()) {}
  static AppOptions options() {
    AppOptions o;
    o.monochrome = true;
    return o;
  }
  void SetUp() override {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) writeOldFile(t, name);
    t.startToMainScreen();
  }
  CellStyle look(int row, int col) const { return styleFor(t.attrAt(row, col), ColourMode::monochrome); }
  TestApp t;
};

TEST_F(Monochrome, TheBarAndTheSelectedMenuItemAreInReverseVideo) {
  EXPECT_TRUE(look(5, 1).reverse);
  EXPECT_FALSE(look(6, 1).reverse);
  t.key(asciiKey('d'));
  ASSERT_EQ(t.text(6, 48, 14), "[D] change Dir");
  EXPECT_TRUE(look(6, 50).reverse);    // the selected item
  EXPECT_FALSE(look(8, 50).reverse);   // the other one
  t.key(keys::down);
  EXPECT_TRUE(look(8, 50).reverse);
  EXPECT_FALSE(look(6, 50).reverse);
}

TEST_F(Monochrome, MarkedNamesAndHighlightedLettersStandApartFromPlainText) {
  t.key(keys::space);
  t.key(keys::down);
  const CellStyle marked = look(5, 1), plain = look(7, 1), bar = look(6, 1);
  EXPECT_NE(marked, plain);
  EXPECT_NE(marked, bar);
  EXPECT_NE(look(3, 3), look(3, 4));  // the V of "View" on the menu bar
  EXPECT_FALSE(look(3, 3).invisible);
}

}  // namespace
}  // namespace kf::test
