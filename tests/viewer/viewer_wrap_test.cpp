// Wrapped lines (W): long lines go on on the next rows and the moves count
// rows, a line of 200 characters and a file of one 50 MB line included; the
// position box (=); and Esc on End.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "viewer/viewer_test_support.h"

namespace kf::test {
namespace {

// 200 characters: "<0123456...>" patterns that tell the rows apart.
std::string longLine() {
  std::string s;
  for (int i = 0; i < 200; ++i) s += static_cast<char>('A' + i / 80 * 2 + (i % 80 == 79));
  return s;
}

TEST_F(ViewerTest, WrapShowsALongLineOnTheNextRowsAndTheMovesCountRows) {
  const std::string line = longLine();
  view("first\r\n" + line + "\r\n" + viewerLines(40));
  // Cut: the next line writes over the rest of the long line.
  EXPECT_EQ(t.row(1), line.substr(0, 80));
  EXPECT_EQ(shownRow(t, 2), "line 1" + line.substr(86, 74));

  t.key(asciiKey('w'));
  EXPECT_EQ(top(), "first");
  EXPECT_EQ(t.row(1), line.substr(0, 80));
  EXPECT_EQ(t.row(2), line.substr(80, 80));
  EXPECT_EQ(shownRow(t, 3), line.substr(160));
  EXPECT_EQ(shownRow(t, 4), "line 1");
  EXPECT_EQ(shownRow(t, 24), viewerKeyLine);

  t.key(keys::down);
  t.key(keys::down);
  EXPECT_EQ(t.row(0), line.substr(80, 80));
  t.key(keys::up);
  EXPECT_EQ(t.row(0), line.substr(0, 80));
  t.key(keys::pgDn);
  // 24 rows on from the long line's first row, which takes three.
  EXPECT_EQ(top(), "line 22");
  t.key(keys::pgUp);
  EXPECT_EQ(t.row(0), line.substr(0, 80));
  t.key(keys::pgUp);
  EXPECT_EQ(top(), "first");
  t.key(keys::end);
  EXPECT_EQ(shownRow(t, 22), "line 40");
  EXPECT_EQ(shownRow(t, 23), "");
  EXPECT_EQ(top(), "line 18");
  // The key line's buttons count rows too.
  t.key(keys::home);
  t.key(keys::down);
  t.click(24, 37);
  EXPECT_EQ(t.row(0), line.substr(80, 80));

  // Off again: the top line is the start of its line, drawn as before.
  t.key(asciiKey('W'));
  EXPECT_EQ(t.row(0), line.substr(0, 80));
  EXPECT_EQ(shownRow(t, 1), "line 1" + line.substr(86, 74));
}

TEST_F(ViewerTest, WrapTakesTheRowsOfAUtf8TextByItsCells) {
  // 100 two-byte characters: 100 cells.
  std::string text;
  for (int i = 0; i < 100; ++i) text += "\xC3\xA9";
  view(text + "\r\nend\r\n");
  t.key(asciiKey('w'));
  EXPECT_EQ(t.row(0), std::string(80, '\x82'));
  EXPECT_EQ(shownRow(t, 1), std::string(20, '\x82'));
  EXPECT_EQ(shownRow(t, 2), "end");
}

// One line of 50 MB without a line feed: cut, it is a single screen; wrapped,
// every row of it can be reached and End shows its end.
TEST_F(ViewerTest, WrapReachesTheEndOfAOneLineFileOf50MB) {
  constexpr size_t rows = 625000;  // 50,000,000 bytes in rows of 80
  std::string text;
  text.reserve(rows * 80 + 16);
  for (size_t r = 0; r < rows; ++r) {
    std::string label = std::to_string(r);
    text += label + std::string(80 - label.size(), '.');
  }
  text += "THE END";
  view(text);
  ASSERT_TRUE(viewerOpen());
  // Cut, it runs on down the screen, and End does nothing.
  t.key(keys::end);
  EXPECT_EQ(t.row(0).substr(0, 2), "0.");
  EXPECT_EQ(t.row(23).substr(0, 3), "23.");

  t.key(asciiKey('w'));
  EXPECT_EQ(t.row(1).substr(0, 2), "1.");
  t.key(keys::pgDn);
  EXPECT_EQ(t.row(0).substr(0, 3), "24.");
  t.key(keys::end);
  EXPECT_EQ(shownRow(t, 23), "THE END");
  EXPECT_EQ(t.row(22).substr(0, 7), "624999.");
  EXPECT_EQ(t.row(0).substr(0, 7), "624977.");
  t.key(keys::up);
  EXPECT_EQ(t.row(0).substr(0, 7), "624976.");
  t.key(keys::pgUp);
  EXPECT_EQ(t.row(0).substr(0, 7), "624952.");
  t.key(keys::home);
  EXPECT_EQ(t.row(0).substr(0, 2), "0.");
}

TEST_F(ViewerTest, ThePositionBoxShowsTheRealNameTheTopLineAndHowFarTheScreenReaches) {
  const std::string text = viewerLines(100, "\n");
  writeOldFile(t, "a long name.text", text);
  t.startToMainScreen();
  openViewer();
  ASSERT_TRUE(viewerOpen());
  t.key(keys::pgDn);
  t.key(asciiKey('='));
  // The screen ends after line 48.
  const size_t shownEnd = viewerLines(48, "\n").size();
  const std::string percent = std::to_string(shownEnd * 100 / text.size()) + "%";
  EXPECT_NE(t.row(8).find("a long name.text"), std::string::npos) << t.row(8);
  EXPECT_NE(t.row(9).find("Line 25   " + percent + " of the file"), std::string::npos) << t.row(9);
  // The next key takes it away and does its work.
  t.key(keys::down);
  EXPECT_EQ(t.row(8).find("a long name.text"), std::string::npos);
  EXPECT_EQ(top(), "line 26");
  EXPECT_EQ(shownRow(t, 8), "line 34");
  t.key(keys::end);
  t.key(asciiKey('='));
  EXPECT_NE(t.row(9).find("Line 78   100% of the file"), std::string::npos) << t.row(9);
  t.key(keys::esc);
  EXPECT_TRUE(viewerOpen());
  EXPECT_EQ(shownRow(t, 9), "line 87");
  t.key(keys::home);
  t.key(asciiKey('='));
  EXPECT_NE(t.row(9).find("Line 1   "), std::string::npos) << t.row(9);
}

// End through a hole of 1 GB (one long line of NULs): Esc, pressed once the
// reading box is up, leaves the viewer on the page it reached.
TEST_F(ViewerTest, EscStopsEndOnTheWayThroughALargeFile) {
  const std::filesystem::path path = t.hostPath("BIG.TXT");
  {
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    std::string tail = "\r\n";
    for (int i = 1; i <= 30; ++i) tail += "tail " + std::to_string(i) + "\r\n";
    const std::string head = viewerLines(30);
    const bool written = ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                         ::pwrite(fd, tail.data(), tail.size(), off_t{1} << 30) == static_cast<ssize_t>(tail.size());
    ::close(fd);
    if (!written) GTEST_SKIP() << "the file system cannot hold a sparse file of 1 GB";
  }
  t.startToMainScreen();
  openViewer();
  Machine& machine = t.app().machine;
  t.console().feedWhen([&machine] { return machine.readChar(8, 33) == 'e' && machine.readChar(8, 40) == 'f'; },
                       InputEvent::ofKey(keys::esc));
  t.key(keys::end);
  EXPECT_TRUE(viewerOpen());
  // Stopped inside the hole: on the start of that line, after line 30,
  // the reading box gone.
  EXPECT_EQ(t.row(0), std::string(80, '\0'));
  EXPECT_EQ(t.row(8).find("eading"), std::string::npos);
  t.key(keys::up);
  EXPECT_EQ(top(), "line 30");
}

}  // namespace
}  // namespace kf::test
