// Ctrl-S (mouse scroll speed) and Ctrl-B (mouse buttons) on the file list.
#include "browser/list_grid.h"
#include "print/engine_fixture.h"
#include "setup/settings_editors.h"
#include "setup/setup_app.h"

namespace kf::test {
namespace {

struct SpeedCase {
  const char* name;
  std::vector<KeyCode> keys;  // typed into the speed box
  // The program starts without a settings file from the test, so 75 is its default; a case that
  // expects 75 is one where the answer was not stored.
  uint8_t after;              // from 75
  int beeps;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

// Numbers above 100 are cut to 100 without a beep, while a letter leaves the old value and beeps
// once. Zero is a real answer and is stored, unlike a bare Enter, which keeps 75.
const SpeedCase speedCases[] = {
    {"AboveHundredIsHundred", {asciiKey('2'), asciiKey('5'), asciiKey('0'), keys::enter}, 100, 0},
    {"HundredStays", {asciiKey('1'), asciiKey('0'), asciiKey('0'), keys::enter}, 100, 0},
    {"ZeroIsTheLongestPause", {asciiKey('0'), keys::enter}, 0, 0},
    {"SmallValue", {asciiKey('3'), keys::enter}, 3, 0},
    {"EnterAloneKeeps", {keys::enter}, 75, 0},
    {"EscKeeps", {asciiKey('9'), keys::esc}, 75, 0},
    {"ALetterKeepsAndBeeps", {asciiKey('a'), keys::enter}, 75, 1},
};

class ScrollSpeed : public SetupTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ScrollSpeed, CtrlSStoresTheAnswer) {
  const SpeedCase& c = GetParam();
  t.startToMainScreen();
  // Row 12 holds the input line of the box, so getting the same text back at the end shows that
  // the list was restored beneath it.
  const std::string row12 = t.row(12);
  t.key(ctrlKey('S'));
  EXPECT_EQ(t.text(11, 25, 32), "Enter mouse scroll speed (0-100)");
  EXPECT_EQ(t.text(14, 25, 11), "Set at:  75");
  EXPECT_EQ(t.cursorRow(), 12);
  EXPECT_EQ(t.cursorCol(), 33);
  // Counted from after the box has opened, so that the difference belongs to the typed keys alone.
  const int beeps = t.beeps();
  for (KeyCode k : c.keys) t.key(k);
  EXPECT_EQ(settings().mouseScrollSpeed, c.after);
  EXPECT_EQ(t.beeps() - beeps, c.beeps);
  EXPECT_EQ(t.row(12), row12) << "the box is gone";
}

INSTANTIATE_TEST_SUITE_P(MouseOptions, ScrollSpeed, ::testing::ValuesIn(speedCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

// The stored number is right-aligned in three cells after "Set at: ", which puts a single 5 in
// column 35.
TEST_F(SetupTest, CtrlSShowsTheStoredSpeedNextTime) {
  t.startToMainScreen();
  t.key(ctrlKey('S'));
  t.type("5");
  t.key(keys::enter);
  t.key(ctrlKey('S'));
  EXPECT_EQ(t.text(14, 33, 3), "  5");
  t.key(keys::esc);
}

// The button box stands only for a moment, so it is read from the screens
// the program showed meanwhile.
class MouseButtons : public PrintEngineTest {
 protected:
  // Searches the presented screens in order and returns the 24 cells from column 27 of the first
  // one with MOUSE in row 12, or an empty string if the box was not shown. The word is searched
  // for because its column differs: the REVERSE text starts with a blank.
  std::string shownMessage() const {
    for (const auto& rows : console.presented)
      if (rows[12].find("MOUSE") != std::string::npos) return rows[12].substr(27, 24);
    return {};
  }
  // The base class is constructed first, so the screen, settings and browser passed here already
  // exist.
  SettingsEditors editors{screen, settings, browser};
};

TEST_F(MouseButtons, CtrlBTwiceSwapsAndSwapsBack) {
  struct Step {
    uint8_t after;
    const char* message;
  };
  for (const Step& s : {Step{1, " MOUSE BUTTONS REVERSE  "}, Step{0, "MOUSE BUTTONS SET NORMAL"}}) {
    // Without this the second round would find the first round's message, since shownMessage()
    // returns the earliest match.
    console.presented.clear();
    editors.toggleMouseButtons();
    EXPECT_EQ(settings.mouseReversed, s.after);
    EXPECT_EQ(shownMessage(), s.message);
    EXPECT_EQ(screen.windowDepth(), 0);
    EXPECT_EQ(text(12, 27, 5), "     ");
  }
}

// Row 5 is the file's line and column 13 its marker cell. The first click marks with the buttons
// swapped; after the second Ctrl-B the same click opens the View menu, and the mark must outlast
// both the swap back and the menu.
TEST_F(SetupTest, AfterCtrlBTheLeftButtonMarksAsTheRightOneDid) {
  t.writeFile("A.TXT", "a\r\n");
  t.startToMainScreen();
  t.key(ctrlKey('B'));
  EXPECT_EQ(settings().mouseReversed, 1);
  t.click(5, 3);
  EXPECT_TRUE(markerGlyph::isMarked(t.charAt(5, 13)));
  t.key(ctrlKey('B'));
  t.click(5, 3);  // a left click on the same file again opens it
  EXPECT_EQ(t.text(6, 2, 11), "[V]iew file");
  t.key(keys::esc);
  EXPECT_TRUE(markerGlyph::isMarked(t.charAt(5, 13)));
}

}  // namespace
}  // namespace kf::test
