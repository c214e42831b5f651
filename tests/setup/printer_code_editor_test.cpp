// The printer code editor through the settings screen: what each way of
// ending an entry stores, and that the value rows show what is stored.
#include <vector>

#include "setup/setup_app.h"

namespace kf::test {
namespace {

// Ends a stored sequence, so 255 cannot be part of a code: typed as the first value it leaves the
// sequence empty.
constexpr int endMark = 0xFF;

// The first bytes of a sequence field.
std::vector<int> codeBytes(const uint8_t* field, size_t n) { return std::vector<int>(field, field + n); }

struct EntryCase {
  const char* name;
  std::vector<int> before;             // initCode before the entry (end mark added)
  std::vector<KeyCode> keys;           // after I
  std::vector<int> after;              // the first bytes of initCode afterwards
  int beeps;
  const char* row;                     // the value row from column 49; blank to column 78 after it
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

// Turns each answer into its characters followed by Enter. An empty string gives a bare Enter,
// which ends the entry: {"12", ""} becomes 1, 2, Enter, Enter.
std::vector<KeyCode> keysOf(std::initializer_list<const char*> answers) {
  std::vector<KeyCode> out;
  for (const char* a : answers) {
    for (const char* p = a; *p; ++p) out.push_back(asciiKey(*p));
    out.push_back(keys::enter);
  }
  return out;
}
// Adds one key with no Enter after it. Nested calls build an entry broken off in the middle: 9,
// Enter, 5, Esc.
std::vector<KeyCode> with(std::vector<KeyCode> ks, KeyCode last) {
  ks.push_back(last);
  return ks;
}

// An entry overwrites the old code in place and puts the end mark after the last new value, so
// older bytes stay behind it: 1 2 3 4 with 9 and Esc becomes 9, 255, 3, 4. If it ends before a
// first value is accepted, the old code stays whole. A letter or a blank beeps and asks again,
// while 300 beeps and closes the entry.
const EntryCase entryCases[] = {
    {"TwelveThenEnter", {}, keysOf({"12", ""}), {12, endMark}, 0, " 12         "},
    {"EnterFirstLeavesTheCode", {27, 64}, keysOf({""}), {27, 64, endMark}, 0, " 27  64     "},
    {"TwoFiftyFiveFirstEmptiesIt", {27, 64}, keysOf({"255", ""}), {endMark, endMark, endMark}, 0, "            "},
    {"ZeroIsAValue", {}, keysOf({"0", ""}), {0, endMark}, 0, "  0         "},
    {"ThreeHundredBeepsAndEndsAfterTheValuesSoFar", {1, 2, 3}, keysOf({"27", "300"}), {27, endMark, 3, endMark}, 1,
     " 27         "},
    {"ThreeHundredFirstLeavesTheCode", {1, 2, 3}, keysOf({"300"}), {1, 2, 3, endMark}, 1, "  1   2   3 "},
    {"ALetterAsksForTheSameCodeAgain", {}, keysOf({"7", "A", " ", "8", ""}), {7, 8, endMark}, 2, "  7   8     "},
    {"EscKeepsTheValuesSoFarWithAnEndMark", {1, 2, 3, 4}, with(keysOf({"9"}), keys::esc), {9, endMark, 3, 4, endMark},
     0, "  9         "},
    {"EscWhileTypingDropsTheUnfinishedValue", {1, 2, 3, 4}, with(with(keysOf({"9"}), asciiKey('5')), keys::esc),
     {9, endMark, 3, 4, endMark}, 0, "  9         "},
    {"EscFirstLeavesTheCode", {1, 2}, {keys::esc}, {1, 2, endMark}, 0, "  1   2     "},
    // The eighth value would start at column 77: the row stops at seven.
    {"EightValuesThenEnterShowSeven", {5, 5, 5, 5, 5, 5, 5, 5, 5},
     keysOf({"27", "64", "101", "254", "0", "9", "18", "77", ""}), {27, 64, 101, 254, 0, 9, 18, 77, endMark}, 0,
     " 27  64 101 254   0   9  18   "},
};

class CodeEntry : public SetupTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(CodeEntry, StoresWhatTheValueRowShows) {
  const EntryCase& c = GetParam();
  // Only the listed values and the mark after them are replaced; later bytes of initCode keep
  // their defaults.
  startWith([&](SettingsBlock& s) {
    size_t i = 0;
    for (int v : c.before) s.initCode[i++] = static_cast<uint8_t>(v);
    s.initCode[i] = endMark;
  });
  openCodeEditor();
  t.key(asciiKey('i'));
  ASSERT_EQ(t.text(13, 5, 12), "Enter code #");
  const int beeps = t.beeps();
  for (KeyCode k : c.keys) t.key(k);
  EXPECT_NE(t.text(13, 5, 12), "Enter code #") << "the entry is still open";
  // Reads as many bytes as the case lists, past the first end mark, so the leftovers behind it are
  // checked too.
  EXPECT_EQ(codeBytes(settings().initCode, c.after.size()), c.after);
  EXPECT_EQ(t.beeps() - beeps, c.beeps);
  std::string row = c.row;
  // Padding to 30 cells makes the test demand blanks up to column 78, so digits left over from a
  // longer old code would fail.
  if (row.size() < 30) row.append(30 - row.size(), ' ');
  EXPECT_EQ(t.text(10, 49, 30), row);
}

INSTANTIATE_TEST_SUITE_P(PrinterCodeEditor, CodeEntry, ::testing::ValuesIn(entryCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

class PrinterCodeEditor : public SetupTest {};

// Values typed so far appear two rows below the prompt, here row 16, three cells wide and
// right-aligned. The code number in the prompt moves on to 2 once 12 is accepted, and the value
// row is checked after the bare Enter.
TEST_F(PrinterCodeEditor, TwelveForTheFormFeedShowsASpaceAndTheDigits) {
  startWith([](SettingsBlock& s) { s.formFeedCode[0] = endMark; });
  openCodeEditor();
  t.key(asciiKey('F'));
  EXPECT_EQ(t.text(14, 41, 28), "FormFeed   (12):            ");
  t.type("12");
  t.key(keys::enter);
  EXPECT_EQ(t.text(16, 5, 4), " 12 ");
  EXPECT_EQ(t.text(14, 17, 3), "  2");  // the next code number
  t.key(keys::enter);
  EXPECT_EQ(codeBytes(settings().formFeedCode, 2), (std::vector<int>{12, endMark}));
  EXPECT_EQ(t.text(11, 49, 4), " 12 ");
}

// Values are echoed five columns apart, so the eighth starts at 5 + 7 * 5 = 40. The ninth closes
// the entry with no bare Enter, leaving nine values and a mark in the tenth byte.
TEST_F(PrinterCodeEditor, NineValuesCloseTheEntryWithTheEndMark) {
  t.startToMainScreen();
  openCodeEditor();
  t.key(asciiKey('s'));
  for (const char* v : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
    t.type(v);
    t.key(keys::enter);
  }
  EXPECT_EQ(t.text(15, 17, 3), "  9");
  EXPECT_EQ(t.text(17, 40, 4), "  8 ");  // shown at columns 5, 10, ... 45
  t.type("9");
  t.key(keys::enter);
  EXPECT_NE(t.text(15, 5, 12), "Enter code #") << "the entry closed by itself";
  EXPECT_EQ(codeBytes(settings().specialCode, 22),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, endMark, endMark, endMark, endMark, endMark, endMark,
                              endMark, endMark, endMark, endMark, endMark, endMark, endMark}));
  // Seven of them fit the value row.
  EXPECT_EQ(t.text(12, 49, 30), "  1   2   3   4   5   6   7   ");
  // Opening the sequence again lists the old values in the row above the prompt, four cells each,
  // where all nine fit although the value row stops at seven.
  t.key(asciiKey('s'));
  EXPECT_EQ(t.text(14, 5, 40), "  1   2   3   4   5   6   7   8   9     ");
}

TEST_F(PrinterCodeEditor, EntryNeverWritesPastTheTenthByte) {
  startWith([](SettingsBlock& s) {
    // With 0x41 (65) everywhere there is no end mark to stop at, so the ten values shown next come
    // from a limit in the editor itself.
    for (uint8_t& b : s.specialCode) b = 0x41;
  });
  openCodeEditor();
  t.key(asciiKey('s'));
  // The old values up to the tenth, with no end mark among them.
  EXPECT_EQ(t.text(14, 5, 44), " 65  65  65  65  65  65  65  65  65  65     ");
  for (int i = 0; i < 9; ++i) {
    t.type("1");
    t.key(keys::enter);
  }
  // Nine values fill bytes 0 to 8 and the mark goes into byte 9. Bytes 10 to 21 must still be
  // 0x41, which is what shows a write past the tenth byte.
  std::vector<int> expected(22, 0x41);
  for (int i = 0; i < 9; ++i) expected[i] = 1;
  expected[9] = endMark;
  EXPECT_EQ(codeBytes(settings().specialCode, 22), expected);
}

// During an entry the right click is ignored: the prompt stays and the 4 typed afterwards is still
// stored. With no entry open it closes the code editor, whose heading in row 8 goes, while the
// DEFAULT SETTINGS title in row 7 remains.
TEST_F(PrinterCodeEditor, RightButtonLeavesTheSetupScreenButNotAnEntry) {
  t.startToMainScreen();
  openCodeEditor();
  t.key(asciiKey('e'));
  t.rightClick(15, 40);
  EXPECT_EQ(t.text(19, 5, 12), "Enter code #");
  t.type("4");
  t.key(keys::enter);
  t.key(keys::enter);
  EXPECT_EQ(codeBytes(settings().endCode, 2), (std::vector<int>{4, endMark}));
  t.rightClick(15, 40);
  EXPECT_EQ(t.text(7, 3, 16), "DEFAULT SETTINGS");
  EXPECT_EQ(t.text(8, 3, 10), std::string(10, ' '));
}

// No sequence has been chosen yet, so even a digit has nowhere to go and the screen must stay the
// same.
TEST_F(PrinterCodeEditor, OtherKeysAreIgnored) {
  t.startToMainScreen();
  openCodeEditor();
  const std::string screen = t.screenDump();
  for (KeyCode k : {asciiKey('x'), keys::enter, keys::function(2), asciiKey('9')}) t.key(k);
  EXPECT_EQ(t.screenDump(), screen);
}

TEST_F(PrinterCodeEditor, GoldenScreens) {
  startWith([](SettingsBlock& s) {
    // The marks are copied along with the codes, so the default bytes behind them do not reach the
    // picture. The 0 in the Pica code is an ordinary value and does not end it.
    const uint8_t init[] = {27, 64, endMark};
    std::copy(std::begin(init), std::end(init), s.initCode);
    const uint8_t pica[] = {27, 80, 0, endMark};
    std::copy(std::begin(pica), std::end(pica), s.picaCode);
  });
  openCodeEditor();
  // Has to come after the screen is drawn and before the first comparison. The second picture
  // relies on the same patched cells, so row 1 must not be redrawn in between.
  fixFreeSpaceFigure();
  expectScreenMatchesGolden(t, "printer_code_editor");
  t.key(asciiKey('p'));
  t.type("27");
  t.key(keys::enter);
  expectScreenMatchesGolden(t, "printer_code_entry");
}

}  // namespace
}  // namespace kf::test
