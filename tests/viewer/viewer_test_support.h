#pragma once
// Texts for the viewer tests and the viewer opened on them through the
// real program.
#include <string>
#include <vector>

#include "../browser/browser_test_support.h"

namespace kf::test {

// Lines "line 1" to "line N", each ended by `end`.
inline std::string viewerLines(int n, const std::string& end = "\r\n") {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + end;
  return s;
}

// A row of the screen without its trailing blanks.
inline std::string shownRow(const TestApp& t, int row) {
  std::string text = t.row(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The screen as screenDump gives it, but for the free space at the end of
// row 1, which other programs change.
inline std::string screenWithoutFreeSpace(const TestApp& t) {
  std::string dump = t.screenDump();
  const size_t row1 = dump.find('\n') + 1;
  const size_t row2 = dump.find('\n', row1) + 1;
  return dump.erase(row1, row2 - row1);
}

// The key line the viewer shows on row 24 (code page 437).
inline const std::string viewerKeyLine =
    "[~Esc~~]            [~Page\xF9Up~] [\x18] [\x19] [~Page\xF9"
    "Dn~]    [~Home~] [~End~]";

// The program on a drive holding one file (and maybe more), opened in the
// viewer from the View menu.
class ViewerTest : public ::testing::Test {
 protected:
  explicit ViewerTest(AppOptions options = {}) : t(std::move(options)) {}
  void view(const std::string& content, const std::string& name = "TEXT.TXT") {
    writeOldFile(t, name, content);
    t.startToMainScreen();
    openViewer();
  }
  void openViewer() {
    t.key(asciiKey('v'));
    t.key(asciiKey('v'));
  }
  bool viewerOpen() const { return shownRow(t, 24) == viewerKeyLine; }
  std::string top() const { return shownRow(t, 0); }
  TestApp t;
};

}  // namespace kf::test
