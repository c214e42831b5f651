// The main screens and every pull-down as a whole: text and colours, on a
// fixed drive whose free space, names, sizes and dates are the same on every
// machine. Rewrite the files with KESTRAFON_UPDATE_GOLDEN=1, and look at them.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../browser/browser_test_support.h"

namespace kf::test {
namespace {

// Two folders and five files: one dated today, one whose host name is no
// 8.3 name, the others of different sizes and dates; LETTER.DOC takes a
// different number of pages in each print mode.
void makeFixedDrive(TestApp& t) {
  t.makeFolder("DOCS");
  t.makeFolder("SUB");
  writeOldFile(t, "README.TXT", std::string(1234, 'r'));
  std::string letter;
  for (int i = 0; i < 150; ++i) letter += "Dear reader, one line and two blank ones.\r\n\r\n\r\n";
  t.writeFile("LETTER.DOC", letter);
  setFileTime(t, "LETTER.DOC", 2019, 3, 2, 16, 45);
  writeOldFile(t, "NOTES.TXT", "notes\r\n");
  writeOldFile(t, "Quarterly report.txt", std::string(300, 'q'));
  t.writeFile("TODAY.TXT", "today\r\n");
  setFileTime(t, "TODAY.TXT", todayYear, todayMonth, todayDay, 9, 5);
  settleFolder(t, "DOCS");
  settleFolder(t, "SUB");
}

struct GoldenCase {
  std::string name;           // the golden file
  std::vector<KeyCode> keys;  // from the main screen, the bar on the first folder
  // Then, for a screen that shows only while the program works: drawn here.
  std::function<void(TestApp&)> then;
};

class GoldenScreen : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScreen, MatchesItsFile) {
  TestApp t;
  makeFixedDrive(t);
  t.startToMainScreen();
  for (KeyCode k : GetParam().keys) t.key(k);
  if (GetParam().then) GetParam().then(t);
  expectScreenMatchesGolden(t, GetParam().name);
}

// The bar on LETTER.DOC, the first file.
const KeyCode toFirstFile[] = {keys::down, keys::down};

std::vector<KeyCode> onFirstFile(std::initializer_list<KeyCode> then) {
  std::vector<KeyCode> keys(std::begin(toFirstFile), std::end(toFirstFile));
  keys.insert(keys.end(), then);
  return keys;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, GoldenScreen,
    ::testing::Values(GoldenCase{"main_screen", {}},
                      GoldenCase{"info_line_on_a_file", onFirstFile({})},
                      // The box Ctrl-X shows while the list is read again.
                      GoldenCase{"sort_box", {ctrlKey('X')}, [](TestApp& run) { run.app().browser.showSortBox(); }},
                      GoldenCase{"page_preview", onFirstFile({altKey('P')})},
                      GoldenCase{"print_menu", onFirstFile({asciiKey('p')})},
                      GoldenCase{"view_menu", onFirstFile({asciiKey('v')})},
                      GoldenCase{"file_menu", onFirstFile({asciiKey('f')})},
                      GoldenCase{"redirect_menu", onFirstFile({asciiKey('r')})},
                      GoldenCase{"drive_menu", {asciiKey('x')}},
                      GoldenCase{"dir_menu", {asciiKey('d')}},
                      GoldenCase{"set_menu", {asciiKey('s')}},
                      GoldenCase{"help_menu", {asciiKey('h')}},
                      GoldenCase{"quit_menu", {asciiKey('q')}}),
    [](const ::testing::TestParamInfo<GoldenCase>& tested) { return tested.param.name; });

}  // namespace
}  // namespace kf::test
