// Every dialogue leaves the output state of the screen (the bar's cell, the
// colour and the window) as it found it, so none of them colours or clips
// what the next one draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../browser/browser_test_support.h"

namespace kf::test {
namespace {

struct OutputState {
  CursorPosition cursor;
  uint8_t attr;
  WindowRect window;
  bool operator==(const OutputState&) const = default;
};

// Copies the three values out of the Screen, so the first snapshot keeps them while a dialogue
// moves the cursor or changes the colour.
OutputState outputState(TestApp& t) {
  const Screen& s = t.app().screen;
  return {s.CursorPos, s.CurrentAttr, s.TextWindow};
}

// The name becomes the last part of the test's name, so it must be unique in the list and made of
// letters, digits or underscores, as googletest demands. The keys must lead back to the main
// screen, since the state is compared straight after the last one.
struct DialogueCase {
  std::string name;
  std::vector<KeyCode> keys;  // open, use and close it
};

class DialogueLeavesTheScreenState : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(DialogueLeavesTheScreenState, AsItFoundIt) {
  // Each case starts a program of its own, so what one dialogue leaves behind cannot reach the
  // next case.
  TestApp t;
  t.makeFolder("SUB");
  writeOldFile(t, "A.TXT");
  writeOldFile(t, "B.TXT");
  t.startToMainScreen();
  // One key is handled before the first snapshot, so the state to compare with is one the main
  // screen left after a key, not the one from start-up.
  t.key(keys::right);
  const OutputState before = outputState(t);
  for (KeyCode k : GetParam().keys) t.key(k);
  const OutputState after = outputState(t);
  EXPECT_EQ(after.cursor, before.cursor);
  EXPECT_EQ(after.attr, before.attr);
  EXPECT_EQ(after.window, before.window);
}

// SettingsScreen goes through its menu with s twice and leaves with two Escapes; Viewer sends v
// twice and one Escape. LineNumberNotice and MouseButtonsNotice send just the opening key, so the
// second snapshot follows it directly.
INSTANTIATE_TEST_SUITE_P(
    Dialogues, DialogueLeavesTheScreenState,
    ::testing::Values(DialogueCase{"QuitMenu", {asciiKey('q'), asciiKey('n')}},
                      DialogueCase{"PrintMenu", {asciiKey('p'), keys::esc}},
                      DialogueCase{"FormFeedNotice", {asciiKey('p'), asciiKey('f'), keys::esc}},
                      DialogueCase{"DirMenu", {asciiKey('d'), keys::esc}},
                      DialogueCase{"SetMenu", {asciiKey('s'), keys::esc}},
                      DialogueCase{"DriveMenu", {asciiKey('x'), keys::esc}},
                      DialogueCase{"HelpMenu", {asciiKey('h'), keys::esc}},
                      DialogueCase{"HelpPage", {asciiKey('h'), asciiKey('h'), keys::space, keys::esc}},
                      DialogueCase{"AltKeyReference", {altKey('A'), keys::space}},
                      DialogueCase{"PagePreview", {altKey('P'), keys::space}},
                      DialogueCase{"LineNumberNotice", {ctrlKey('N')}},
                      DialogueCase{"ViewMenu", {asciiKey('v'), keys::esc}},
                      DialogueCase{"Viewer", {asciiKey('v'), asciiKey('v'), keys::esc}},
                      DialogueCase{"FileMenu", {asciiKey('f'), keys::esc}},
                      DialogueCase{"CopyTargetPrompt", {asciiKey('f'), asciiKey('c'), keys::esc}},
                      DialogueCase{"RedirectMenu", {asciiKey('r'), keys::esc}},
                      DialogueCase{"RenamePrompt", {altKey('R'), keys::esc}},
                      DialogueCase{"DeleteQuestion", {altKey('D'), asciiKey('n')}},
                      DialogueCase{"SettingsScreen", {asciiKey('s'), asciiKey('s'), keys::esc, keys::esc}},
                      DialogueCase{"MouseSpeedPrompt", {ctrlKey('S'), keys::enter}},
                      DialogueCase{"MouseButtonsNotice", {ctrlKey('B')}}),
    [](const ::testing::TestParamInfo<DialogueCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace kf::test
