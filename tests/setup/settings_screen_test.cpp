// DEFAULT SETTINGS through the Set menu of the real program: the values,
// the keys that change them, leaving, and what the editors leave behind.
#include "setup/setup_app.h"

namespace kf::test {
namespace {

// Each test gets its own program and writes no settings file first, so the expected values count
// from the program's start values: print mode 1, header on, parallel printer, IBM box set.
class SettingsScreen : public SetupTest {
 protected:
  // openSettingsScreen asserts the heading. A fatal failure inside SetUp makes GoogleTest skip the
  // test body, so no test sends its keys to the wrong screen.
  void SetUp() override {
    t.startToMainScreen();
    openSettingsScreen();
  }
};

TEST_F(SettingsScreen, PFourTimesReturnsToTheStartingPmode) {
  struct Step {
    uint8_t pmode;
    const char* value;
    const char* status;
  };
  // The first press goes from 1 to 2, and after 3 the mode wraps to 0. Status texts are padded to
  // three characters, so "0  " wipes out the "III" before it.
  for (const Step& s : {Step{2, "PM2", "II "}, Step{3, "PM3", "III"}, Step{0, "PM0", "0  "}, Step{1, "PM1", "I  "}}) {
    t.key(asciiKey('p'));
    EXPECT_EQ(settings().pmode, s.pmode);
    EXPECT_EQ(t.text(9, 65, 3), s.value);
    EXPECT_EQ(t.text(24, 9, 3), s.status);
  }
}

TEST_F(SettingsScreen, NewCopyDateShowsItsCautionOnceWhenSwitchedOn) {
  t.key(asciiKey('n'));
  EXPECT_EQ(t.text(21, 22, 43), "CAUTION: unconventional setup. Press a key.");
  EXPECT_EQ(t.attrAt(21, 22), settings().cursorAttr);
  // The caution has to be answered before the new value is looked at. 'x' belongs to no setting,
  // so nothing else can change with it.
  t.key(asciiKey('x'));
  EXPECT_EQ(t.text(21, 22, 8), "        ");
  EXPECT_EQ(t.text(15, 67, 5), " ON  ");
  EXPECT_EQ(settings().newCopyDate, 1);
  // The capital letter works too. Switching off must not bring the caution back, so row 21 is
  // checked right after the key, with nothing pressed in between.
  t.key(asciiKey('N'));
  EXPECT_EQ(t.text(21, 22, 8), "        ");
  EXPECT_EQ(t.text(15, 67, 5), " OFF ");
  EXPECT_EQ(settings().newCopyDate, 0);
}

TEST_F(SettingsScreen, BoxSetSampleFollowsTheSet) {
  t.key(asciiKey('b'));
  EXPECT_EQ(settings().userBoxSet, 1);
  EXPECT_EQ(t.text(9, 20, 21), "User Defined Graphics");
  EXPECT_EQ(t.text(9, 44, 5), "+-+-+");
  EXPECT_EQ(t.text(10, 44, 5), "| | |");
  EXPECT_EQ(t.text(15, 44, 5), "#####");
  EXPECT_EQ(t.text(24, 43, 25), "User Defined Box Graphics");
  // The label fills 25 cells from column 43, up to column 67; this cell is the first one after it
  // and must survive the longer text.
  EXPECT_EQ(t.charAt(24, 68), 0xBA);

  t.key(asciiKey('b'));
  EXPECT_EQ(settings().userBoxSet, 0);
  // Five blanks pad the 16 characters to the 21 of "User Defined Graphics", so nothing of the
  // longer name is left behind. Row 15 likewise goes blank, as only the user set shows a sample
  // there.
  EXPECT_EQ(t.text(9, 20, 21), "IBM Box Graphics     ");
  EXPECT_EQ(t.text(9, 44, 5), "\xDA\xC4\xC2\xC4\xBF");
  EXPECT_EQ(t.text(11, 44, 5), "\xC3\xC4\xC5\xC4\xB4");
  EXPECT_EQ(t.text(13, 44, 5), "\xC0\xC4\xC1\xC4\xD9");
  EXPECT_EQ(t.text(15, 44, 5), "     ");
  EXPECT_EQ(t.text(24, 43, 25), "IBM Box Graphics         ");
}

TEST_F(SettingsScreen, HeaderAndPrinterTypeFlipBackAndForth) {
  t.key(asciiKey('h'));
  EXPECT_EQ(settings().headerOff, 1);
  EXPECT_EQ(t.text(11, 64, 5), " OFF ");
  EXPECT_EQ(t.text(24, 22, 5), " OFF ");
  t.key(asciiKey('H'));
  EXPECT_EQ(settings().headerOff, 0);
  EXPECT_EQ(t.text(11, 64, 5), " ON  ");

  EXPECT_EQ(t.text(13, 64, 8), "Parallel");
  t.key(asciiKey('t'));
  EXPECT_EQ(settings().serialPrinter, 1);
  // Two trailing blanks cover the last letters of "Parallel".
  EXPECT_EQ(t.text(13, 64, 8), "Serial  ");
  t.key(asciiKey('t'));
  EXPECT_EQ(settings().serialPrinter, 0);
  EXPECT_EQ(t.text(13, 64, 8), "Parallel");
}

TEST_F(SettingsScreen, OtherKeysChangeNothing) {
  const std::string before = recordBytes(settings());
  const std::string screen = t.screenDump();
  // On the main screen 'x' and 'q' open menus, so this also shows that the settings screen keeps
  // such keys from reaching the menu bar.
  for (KeyCode k : {asciiKey('x'), keys::enter, keys::function(1), keys::down, asciiKey('q')}) t.key(k);
  EXPECT_EQ(recordBytes(settings()), before);
  EXPECT_EQ(t.screenDump(), screen);
}

TEST_F(SettingsScreen, EscAndTheRightButtonGoBackToTheSetMenu) {
  t.key(keys::esc);
  EXPECT_EQ(t.text(6, 55, 10), "[S]ettings");
  EXPECT_EQ(t.attrAt(6, 51), settings().hiliteAttr);  // the bar stays on the item
  EXPECT_EQ(t.text(12, 0, 20), std::string(20, ' '));  // the list shows again
  t.key(asciiKey('s'));
  ASSERT_EQ(t.text(7, 3, 16), "DEFAULT SETTINGS");
  // The right button must do what Esc did: one level back to the Set menu, neither down to the
  // list nor out of the program.
  t.rightClick(12, 30);
  EXPECT_EQ(t.text(6, 55, 10), "[S]ettings");
  EXPECT_NE(t.text(7, 3, 16), "DEFAULT SETTINGS");
  EXPECT_FALSE(t.exited());
}

TEST_F(SettingsScreen, LeavingTheCodeEditorRedrawsAndChangesNothingElse) {
  // A copy of the whole record is compared at the end, so a change to a value that this screen
  // does not show would also be noticed.
  const std::string before = recordBytes(settings());
  t.key(asciiKey('s'));
  t.key(keys::esc);
  EXPECT_EQ(t.text(7, 3, 16), "DEFAULT SETTINGS");
  EXPECT_EQ(t.text(9, 65, 3), "PM1");
  t.key(asciiKey('s'));
  t.rightClick(12, 40);
  EXPECT_EQ(t.text(7, 3, 16), "DEFAULT SETTINGS");
  EXPECT_EQ(t.text(9, 3, 16), "Box Characters :");
  EXPECT_EQ(recordBytes(settings()), before);
}

TEST_F(SettingsScreen, TheColourEditorClosesTheSetMenuAndTheScreenIsRedrawnInItsColours) {
  t.key(asciiKey('c'));
  ASSERT_EQ(t.text(0, 6, 4), "USE ");
  t.key(keys::function(9));  // normal text: background blue
  ASSERT_EQ(settings().normalAttr, 0x17);
  t.key(keys::esc);
  EXPECT_EQ(t.text(7, 3, 16), "DEFAULT SETTINGS");
  // One Esc is enough here. After the colour editor the Set menu is no longer underneath, so
  // leaving the settings screen leads straight to the list.
  t.key(keys::esc);
  EXPECT_NE(t.text(6, 55, 10), "[S]ettings");
  EXPECT_NE(t.text(7, 3, 16), "DEFAULT SETTINGS");
  // In 0x17 the high digit is the background, 1 for blue, and the low digit the foreground, 7. The
  // list and the frame must be redrawn in it, and listAttr follows normalAttr.
  EXPECT_EQ(t.attrAt(12, 30), 0x17);
  EXPECT_EQ(t.attrAt(3, 1), 0x17);
  EXPECT_EQ(settings().listAttr, 0x17);
}

TEST_F(SettingsScreen, BoxCharactersEditedHereShowInTheSample) {
  // The user set has to be switched on first, since the sample shows the edited characters only
  // for that set. Changing entry 0 turns "+-+-+" into "*-+-+": the other corners keep theirs.
  t.key(asciiKey('b'));
  t.key(asciiKey('e'));
  t.type("*");
  t.key(keys::enter);
  t.key(keys::esc);
  EXPECT_EQ(settings().boxChars[0], '*');
  EXPECT_EQ(t.text(9, 44, 5), "*-+-+");
}

TEST_F(SettingsScreen, GoldenScreen) {
  // The figure is replaced after the last key, right before the comparison, because a later redraw
  // of row 1 would write the real one again.
  fixFreeSpaceFigure();
  expectScreenMatchesGolden(t, "settings_screen");
}

}  // namespace
}  // namespace kf::test
