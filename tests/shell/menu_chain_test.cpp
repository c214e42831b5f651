/*
 * Checks how the pull-downs of the menu bar hand over to their neighbours and back to the list.
 * The tests open one by its letter, move on with arrow keys or clicks on its edges, and ask
 * openMenu, which judges by the screen text alone, which one is showing. The bar is a ring: right
 * of Quit comes View, and left of View comes Quit. The fixture marks a name before any menu opens,
 * and that mark must still be there after the last one closes.
 */
#include <gtest/gtest.h>

#include "../browser/browser_test_support.h"
#include "harness/test_names.h"

namespace kf::test {
namespace {

// After none, the values stand in the order of the items on the bar, left to right.
enum class Menu { none, view, print, file, redirect, xDrive, dir, set, help, quit };

// Each menu is known by one line at its fixed place, and the first match wins. Text left over from
// an earlier menu can therefore give the wrong answer and fail a test. A screen with no pull-down,
// such as the settings screen, gives none.
Menu openMenu(const TestApp& t) {
  if (t.text(6, 2, 11) == "[V]iew file") return Menu::view;
  if (t.text(8, 10, 10) == "  [P]rint ") return Menu::print;
  if (t.text(7, 16, 21) == "  [C]opy   mark files") return Menu::file;
  if (t.text(8, 22, 27) == "[R]edirect to an ASCII file") return Menu::redirect;
  if (t.text(5, 33, 21) == "Enter letter of Drive") return Menu::xDrive;
  if (t.text(6, 48, 14) == "[D] change Dir") return Menu::dir;
  if (t.text(6, 55, 10) == "[S]ettings") return Menu::set;
  if (t.text(6, 60, 13) == "[H]elp screen") return Menu::help;
  if (t.text(5, 57, 17) == "  Quit Kestrafon?") return Menu::quit;
  return Menu::none;
}

class MenuChain : public ::testing::Test {
 protected:
  // The only file stands on row 5 with the bar on it, so the space key marks the very cell that
  // expectListKept reads.
  void SetUp() override {
    writeOldFile(t, "A.TXT");
    t.startToMainScreen();
    t.key(keys::space);  // a mark: gone if the list were redrawn
  }
  void expectListKept() { EXPECT_EQ(glyphIn(t, 5, 1), 0x11); }
  TestApp t;
};

TEST_F(MenuChain, RightWalksAllTheWayRoundTheBar) {
  t.key(asciiKey('x'));
  // Nine steps lead through all the menus and end on the one it started from.
  for (Menu next : {Menu::dir, Menu::set, Menu::help, Menu::quit, Menu::view, Menu::print, Menu::file,
                    Menu::redirect, Menu::xDrive}) {
    t.key(keys::right);
    EXPECT_EQ(openMenu(t), next);
  }
  // A single Esc leads back to the list: a menu left with an arrow key is closed, not kept
  // underneath.
  t.key(keys::esc);
  EXPECT_EQ(openMenu(t), Menu::none);
  expectListKept();
}

TEST_F(MenuChain, LeftWalksAllTheWayRoundTheBar) {
  // With no menu open, Esc brings up the Quit menu, which is the starting point here.
  t.key(keys::esc);
  ASSERT_EQ(openMenu(t), Menu::quit);
  for (Menu next : {Menu::help, Menu::set, Menu::dir, Menu::xDrive, Menu::redirect, Menu::file, Menu::print,
                    Menu::view, Menu::quit}) {
    t.key(keys::left);
    EXPECT_EQ(openMenu(t), next);
  }
  t.key(keys::esc);
  EXPECT_EQ(openMenu(t), Menu::none);
  expectListKept();
}

// One click outside an open menu and the menu it must lead to. With the Dir menu open, column 40
// lies to its left and leads to the drive menu, while column 75 lies to its right and leads to
// Set.
struct EdgeCase {
  char openKey;
  int row, col;  // the click, clamped onto the menu's left or right edge
  Menu next;
};

class MenuEdgeClick : public MenuChain, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(MenuEdgeClick, AClickOnAnEdgeIsLikeTheArrowKey) {
  t.key(asciiKey(GetParam().openKey));
  t.click(GetParam().row, GetParam().col);
  EXPECT_EQ(openMenu(t), GetParam().next);
  t.key(keys::esc);  // the View and Print menus cover the mark
  expectListKept();
}

// Quit's right edge and View's left edge test the wrap-around.
INSTANTIATE_TEST_SUITE_P(Edges, MenuEdgeClick,
                         ::testing::Values(EdgeCase{'x', 6, 20, Menu::redirect}, EdgeCase{'x', 6, 60, Menu::dir},
                                           EdgeCase{'d', 6, 40, Menu::xDrive}, EdgeCase{'d', 6, 75, Menu::set},
                                           EdgeCase{'s', 6, 49, Menu::dir}, EdgeCase{'s', 6, 75, Menu::help},
                                           EdgeCase{'h', 8, 50, Menu::set}, EdgeCase{'h', 8, 79, Menu::quit},
                                           EdgeCase{'q', 7, 50, Menu::help}, EdgeCase{'q', 7, 79, Menu::view},
                                           EdgeCase{'v', 6, 0, Menu::quit}, EdgeCase{'v', 7, 17, Menu::print},
                                           EdgeCase{'r', 9, 10, Menu::file}, EdgeCase{'r', 9, 70, Menu::xDrive}),
                         namedBy([](const EdgeCase& c) {
                           // The column is part of the name because most letters occur twice, once
                           // for each edge.
                           return std::string("menu ") + c.openKey + " column " + std::to_string(c.col);
                         }));

TEST_F(MenuChain, TheSetMenuStaysOpenOnItsItemUntilAbort) {
  t.key(asciiKey('s'));
  ASSERT_EQ(openMenu(t), Menu::set);
  EXPECT_EQ(t.text(8, 55, 11), "[Esc] Abort");
  // These frame characters stand at the first column of the Set item and one past its last, 54 and
  // 61, where the menu joins the bar.
  EXPECT_EQ(t.charAt(4, 54), 0xBC);
  EXPECT_EQ(t.charAt(4, 61), 0xC8);
  // Columns 51 and 69 are both checked, so the selection has to reach across the menu.
  EXPECT_EQ(t.attrAt(6, 51), 0x31);
  EXPECT_EQ(t.attrAt(6, 69), 0x31);
  t.key(asciiKey('s'));  // the settings screen, over the menu
  EXPECT_EQ(t.text(7, 3, 16), "DEFAULT SETTINGS");
  t.key(keys::esc);
  EXPECT_EQ(openMenu(t), Menu::set);
  EXPECT_EQ(t.attrAt(6, 51), 0x31);
  // The items are on rows 6 and 8, so one step down lands on Abort, and Enter there closes the
  // menu as Esc would.
  t.key(keys::down);
  EXPECT_EQ(t.attrAt(8, 51), 0x31);
  t.key(keys::enter);
  EXPECT_EQ(openMenu(t), Menu::none);
  expectListKept();
}

TEST_F(MenuChain, TheDirMenuHangsFromItsItemAndUpGoesToAbort) {
  t.key(asciiKey('d'));
  ASSERT_EQ(openMenu(t), Menu::dir);
  EXPECT_EQ(t.text(8, 48, 11), "[Esc] Abort");
  EXPECT_EQ(t.charAt(4, 48), 0xBC);
  EXPECT_EQ(t.charAt(4, 54), 0xC8);
  EXPECT_EQ(t.attrAt(6, 46), 0x31);
  // From the first of the two items, up wraps round to the last.
  t.key(keys::up);
  EXPECT_EQ(t.attrAt(8, 46), 0x31);
  EXPECT_EQ(t.attrAt(8, 69), 0x31);
  // Row 7 lies between the items: the right button closes the menu without having to hit one.
  t.rightClick(7, 50);
  EXPECT_EQ(openMenu(t), Menu::none);
  expectListKept();
}

}  // namespace
}  // namespace kf::test
