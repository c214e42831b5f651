// The colour editor (Alt-C on the file list), the blink toggle (Alt-F and
// the status line glyph), through the real program.
#include "browser/list_grid.h"
#include "setup/setup_app.h"

namespace kf::test {
namespace {

class ColourEditor : public SetupTest {
 protected:
  // Presses Alt-C and takes the "USE " in the top row as proof that the editor is up. The ASSERT
  // returns from open() alone, so after a failure the calling test still runs its next statement.
  void open() {
    t.key(altKey('C'));
    ASSERT_EQ(t.text(0, 6, 4), "USE ");
  }
  void press(int function, int times = 1) {
    for (int i = 0; i < times; ++i) t.key(keys::function(function));
  }
};

struct StepCase {
  const char* name;
  // A pointer to member lets one test body set, read and restore whichever attribute byte the row
  // names.
  uint8_t SettingsBlock::*field;
  uint8_t before;
  int function;
  std::vector<uint8_t> after;  // after each press
};

// GoogleTest finds this overload by argument type and prints the case name in a failure message,
// not the raw bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// An attribute byte holds the foreground in bits 0-3, the background in bits 4-6 and blink in bit
// 7. The foreground wraps after 15 and the background after 7, neither carrying into the other:
// 0x6E steps its background to 0x7E, then to 0x0E. The cursor colour keeps bit 7 (0xFE becomes
// 0x8E), while the mark, Today, hi-lite and normal colours lose it on a step: 0xB1 with F8 becomes
// 0x32.
const StepCase stepCases[] = {
    {"CursorBackgroundFrom6E", &SettingsBlock::cursorAttr, 0x6E, 2, {0x7E, 0x0E}},
    {"CursorForegroundFrom6E", &SettingsBlock::cursorAttr, 0x6E, 1, {0x6F, 0x60}},
    {"CursorForegroundWrapsFrom6F", &SettingsBlock::cursorAttr, 0x6F, 1, {0x60}},
    {"CursorKeepsItsBlinkOnEitherStep", &SettingsBlock::cursorAttr, 0xEE, 1, {0xEF, 0xE0}},
    {"CursorBackgroundKeepsBlink", &SettingsBlock::cursorAttr, 0xFE, 2, {0x8E, 0x9E}},
    {"MarkForegroundClearsBlink", &SettingsBlock::markAttr, 0x9F, 5, {0x10}},
    {"MarkBackgroundClearsBlink", &SettingsBlock::markAttr, 0x9F, 6, {0x2F}},
    {"TodayBackgroundIsF3", &SettingsBlock::todayAttr, 0x89, 3, {0x19}},
    {"TodayForegroundIsF4", &SettingsBlock::todayAttr, 0x09, 4, {0x0A}},
    {"HiliteBackgroundIsF7", &SettingsBlock::hiliteAttr, 0x71, 7, {0x01}},
    {"HiliteForegroundIsF8", &SettingsBlock::hiliteAttr, 0xB1, 8, {0x32}},
    {"NormalBackgroundIsF9", &SettingsBlock::normalAttr, 0x07, 9, {0x17}},
    {"NormalForegroundIsF10", &SettingsBlock::normalAttr, 0x8F, 10, {0x00}},
};

class ColourStep : public ColourEditor, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ColourStep, StepsOneColour) {
  const StepCase& c = GetParam();
  startWith([&](SettingsBlock& s) { s.*c.field = c.before; });
  open();
  // Taken with the editor already open, so the comparison at the end covers the key presses and
  // not what opening the editor may do.
  const std::string before = recordBytes(settings());
  for (uint8_t expected : c.after) {
    press(c.function);
    EXPECT_EQ(settings().*c.field, expected);
  }
  // Nothing else moved.
  SettingsBlock others = settings();
  // With the stepped byte put back to its start value the record must equal the baseline again, so
  // a key that also moved another field shows up as a difference.
  others.*c.field = c.before;
  EXPECT_EQ(recordBytes(others), before);
}

INSTANTIATE_TEST_SUITE_P(ColourEditor, ColourStep, ::testing::ValuesIn(stepCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The start value is 0x07. Fifteen foreground steps give (7 + 15) mod 16 = 6 and the sixteenth
// returns to 7; seven background steps give 0x77 and the eighth wraps to 0x07.
TEST_F(ColourEditor, SixteenForegroundOrEightBackgroundStepsComeBack) {
  t.startToMainScreen();
  open();
  press(10, 15);
  EXPECT_EQ(settings().normalAttr, 0x06);
  press(10);
  EXPECT_EQ(settings().normalAttr, 0x07);
  press(9, 7);
  EXPECT_EQ(settings().normalAttr, 0x77);
  press(9);
  EXPECT_EQ(settings().normalAttr, 0x07);
}

// The cells are read while the editor is still open, so a colour that was stored but not redrawn
// until Esc would fail here. The steps add up: each press changes one colour and leaves the
// earlier ones as they are.
TEST_F(ColourEditor, EachStepRedrawsTheSamples) {
  t.startToMainScreen();
  open();
  press(2);
  EXPECT_EQ(t.attrAt(1, 13), 0x7E);  // the cursor colour row
  press(4);
  EXPECT_EQ(t.attrAt(17, 8), 0x0A);  // the Today sample
  EXPECT_EQ(t.charAt(17, 20), 0xFE);
  EXPECT_EQ(t.attrAt(18, 8), 0x4E);  // the Deleted sample is fixed
  EXPECT_EQ(t.charAt(18, 20), 0xB1);
  press(5);
  EXPECT_EQ(t.attrAt(0, 6), 0x10);  // the mark colour row
  press(8);
  EXPECT_EQ(t.attrAt(23, 5), 0x32);  // the key help rows
  EXPECT_EQ(t.attrAt(24, 79), 0x32);
  press(9);
  EXPECT_EQ(t.attrAt(3, 7), 0x17);  // the explanation
  EXPECT_EQ(t.text(20, 0, 50), " On the bottom the \"hi-lite\" colors are displayed.");
}

// Alt-F flips bit 7 and keeps both colours: 0x6E becomes 0xEE, F1 steps that to 0xEF, and the
// second Alt-F gives 0x6F, with the stepped foreground kept.
TEST_F(ColourEditor, AltFInsideTogglesTheCursorBlink) {
  t.startToMainScreen();
  open();
  t.key(altKey('F'));
  EXPECT_EQ(settings().cursorAttr, 0xEE);
  EXPECT_EQ(t.attrAt(1, 0), 0xEE);
  press(1);
  EXPECT_EQ(settings().cursorAttr, 0xEF);
  t.key(altKey('F'));
  EXPECT_EQ(settings().cursorAttr, 0x6F);
}

TEST_F(ColourEditor, EscWithNoChangeStillRedrawsTheList) {
  t.writeFile("A.TXT", "a\r\n");
  t.startToMainScreen();
  t.key(keys::space);  // a mark lives only in the cells of the list
  ASSERT_TRUE(markerGlyph::isMarked(t.charAt(5, 13)));
  open();
  t.key(keys::esc);
  EXPECT_FALSE(markerGlyph::isMarked(t.charAt(5, 13)));
  EXPECT_EQ(t.text(5, 1, 5), "A.TXT");
  // The comparison stops after the first six bytes of the record; a change further on would not be
  // noticed here.
  EXPECT_EQ(recordBytes(settings()).substr(0, 6), recordBytes(SettingsBlock::defaults()).substr(0, 6));
}

// F10 turns the normal colour from 0x07 into 0x08, which is how the list cell at row 3 proves it
// was redrawn after the left arrow. The closing checks make sure the right click ends the editor
// and not the program.
TEST_F(ColourEditor, LeftArrowAndTheRightButtonLeaveLikeEsc) {
  t.startToMainScreen();
  open();
  press(10);
  t.key(keys::left);
  EXPECT_NE(t.text(0, 6, 4), "USE ");
  EXPECT_EQ(t.attrAt(3, 1), 0x08);  // redrawn in the new colour
  open();
  t.click(10, 10);  // the left button means nothing here
  EXPECT_EQ(t.text(0, 6, 4), "USE ");
  t.rightClick(10, 10);
  EXPECT_NE(t.text(0, 6, 4), "USE ");
  EXPECT_EQ(t.charAt(3, 3), 'V');
  EXPECT_FALSE(t.exited());
}

// The glyph at row 24, column 70 wears the hi-lite colour while blink is off and the cursor colour
// while it is on. Key and click work on the same bit, so the click undoes what Alt-F did: 0x6E,
// 0xEE, 0x6E.
TEST_F(ColourEditor, AltFOnTheListAndAClickOnTheGlyphFlipTheBlink) {
  t.writeFile("A.TXT", "a\r\n");
  t.startToMainScreen();
  EXPECT_EQ(t.attrAt(24, 70), settings().hiliteAttr);
  t.key(altKey('F'));
  EXPECT_EQ(settings().cursorAttr, 0xEE);
  EXPECT_EQ(t.charAt(24, 70), 0x0F);
  EXPECT_EQ(t.attrAt(24, 70), 0xEE);
  EXPECT_EQ(t.attrAt(5, 1), 0xEE);  // the bar blinks too
  t.click(24, 70);
  EXPECT_EQ(settings().cursorAttr, 0x6E);
  EXPECT_EQ(t.attrAt(24, 70), settings().hiliteAttr);
  EXPECT_EQ(t.attrAt(5, 1), 0x6E);
}

TEST_F(ColourEditor, GoldenScreen) {
  t.startToMainScreen();
  open();
  expectScreenMatchesGolden(t, "colour_editor");
}

}  // namespace
}  // namespace kf::test
