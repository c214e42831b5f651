// Each settings dialogue leaves the output state (the bar's cell, the
// colour, the window) as it found it, so that the bar and the next dialogue
// are drawn where and how they should be.
#include "setup/setup_app.h"

namespace kf::test {
namespace {

struct DialogueCase {
  const char* name;
  std::vector<KeyCode> keys;  // open, use and close it
};
void PrintTo(const DialogueCase& c, std::ostream* os) { *os << c.name; }

const KeyCode s = asciiKey('s');
const DialogueCase dialogueCases[] = {
    {"SettingsScreen", {s, s, asciiKey('p'), asciiKey('n'), keys::enter, keys::esc, keys::esc}},
    {"CodeEditor", {s, s, s, asciiKey('i'), asciiKey('5'), keys::enter, keys::esc, keys::esc, keys::esc, keys::esc}},
    {"BoxCharEditor", {s, s, asciiKey('e'), asciiKey('='), keys::enter, keys::esc, keys::esc, keys::esc}},
    {"CursorBlink", {altKey('F'), altKey('F')}},
    {"ScrollSpeed", {ctrlKey('S'), asciiKey('9'), keys::enter}},
    {"MouseButtons", {ctrlKey('B')}},
};

class EditorLeavesTheScreenState : public SetupTest, public ::testing::WithParamInterface<DialogueCase> {};

TEST_P(EditorLeavesTheScreenState, AsItFoundIt) {
  t.writeFile("A.TXT", "a\r\n");
  t.writeFile("B.TXT", "b\r\n");
  t.startToMainScreen();
  t.key(keys::right);
  const Screen& screen = t.app().screen;
  const CursorPosition cursor = screen.CursorPos;
  const uint8_t attr = screen.CurrentAttr;
  const WindowRect window = screen.TextWindow;
  for (KeyCode k : GetParam().keys) t.key(k);
  EXPECT_EQ(screen.CursorPos, cursor);
  EXPECT_EQ(screen.CurrentAttr, attr);
  EXPECT_EQ(screen.TextWindow, window);
  EXPECT_EQ(screen.windowDepth(), 0);
  EXPECT_EQ(t.attrAt(cursor.row, cursor.col), settings().cursorAttr);  // the bar where it was
}

INSTANTIATE_TEST_SUITE_P(SettingsEditors, EditorLeavesTheScreenState, ::testing::ValuesIn(dialogueCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace kf::test
