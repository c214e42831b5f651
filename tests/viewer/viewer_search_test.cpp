// Search in the viewer: the question on the key line's row, forward from
// the line after the top line in either case, the match on the top line and
// highlighted, repeats both ways, "Not found", and Esc on a search that is
// still reading a file of 1 GB.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "viewer/viewer_test_support.h"

namespace kf::test {
namespace {

constexpr KeyCode shiftF7 = makeKey(0, 0x5A);

// 80 lines; a needle on lines 30, 45 (twice) and 70, in all kinds of case.
std::string haystack() {
  std::string s;
  for (int i = 1; i <= 80; ++i) {
    s += "line " + std::to_string(i);
    if (i == 30) s += " a Needle here";
    if (i == 45) s += " NEEDLE and needle";
    if (i == 70) s += " neeDle";
    s += "\r\n";
  }
  return s;
}

class ViewerSearch : public ViewerTest {
 protected:
  void find(const std::string& text) {
    t.key(asciiKey('/'));
    t.type(text);
    t.key(keys::enter);
  }
  bool highlighted(int row, int col) { return t.attrAt(row, col) == (t.app().settings.cursorAttr & 0x7F); }
  bool messageShown(const std::string& text) const { return t.row(8).find(text) != std::string::npos; }
};

TEST_F(ViewerSearch, FindsForwardRepeatsBothWaysAndSaysNotFound) {
  view(haystack());
  t.key(asciiKey('/'));
  EXPECT_EQ(shownRow(t, 24), "Find:");
  EXPECT_EQ(t.cursorRow(), 24);
  EXPECT_EQ(t.cursorCol(), 6);
  t.type("needle");
  t.key(keys::enter);
  EXPECT_EQ(top(), "line 30 a Needle here");
  EXPECT_TRUE(highlighted(0, 10));
  EXPECT_TRUE(highlighted(0, 15));
  EXPECT_FALSE(highlighted(0, 16));
  EXPECT_FALSE(highlighted(0, 9));
  EXPECT_TRUE(viewerOpen());

  t.key(asciiKey('n'));
  EXPECT_EQ(top(), "line 45 NEEDLE and needle");
  EXPECT_TRUE(highlighted(0, 8));
  // The second match of the same line.
  t.key(asciiKey('n'));
  EXPECT_EQ(top(), "line 45 NEEDLE and needle");
  EXPECT_TRUE(highlighted(0, 19));
  EXPECT_FALSE(highlighted(0, 8));
  t.key(keys::function(7));
  t.type("NEEDLE");
  t.key(keys::enter);
  EXPECT_EQ(top(), "line 70 neeDle");
  t.key(asciiKey('N'));
  EXPECT_EQ(top(), "line 45 NEEDLE and needle");
  EXPECT_TRUE(highlighted(0, 19));
  t.key(shiftF7);
  EXPECT_TRUE(highlighted(0, 8));
  t.key(asciiKey('N'));
  EXPECT_EQ(top(), "line 30 a Needle here");

  // Nothing further back: said in a box, with a beep; the next key takes
  // the box away and does its own work.
  const int beeps = t.beeps();
  t.key(asciiKey('N'));
  EXPECT_TRUE(messageShown("Not found"));
  EXPECT_EQ(t.beeps(), beeps + 1);
  EXPECT_EQ(top(), "line 30 a Needle here");
  t.key(keys::down);
  EXPECT_FALSE(messageShown("Not found"));
  EXPECT_EQ(top(), "line 31");
  EXPECT_EQ(shownRow(t, 8), "line 39");

  find("haystack");
  EXPECT_TRUE(messageShown("Not found"));
  // Esc takes the box away and stays in the viewer.
  t.key(keys::esc);
  EXPECT_FALSE(messageShown("Not found"));
  EXPECT_TRUE(viewerOpen());
  EXPECT_EQ(top(), "line 31");
}

TEST_F(ViewerSearch, EscInTheQuestionSearchesNothing) {
  view(haystack());
  t.key(asciiKey('/'));
  t.type("needle");
  t.key(keys::esc);
  EXPECT_TRUE(viewerOpen());
  EXPECT_EQ(top(), "line 1");
  EXPECT_EQ(shownRow(t, 24), viewerKeyLine);
}

TEST_F(ViewerSearch, FindsAccentedCapitalsInTheUtf8Picture) {
  std::string text = "caf\xC3\xA9\r\n";
  for (int i = 2; i <= 40; ++i) text += "line " + std::to_string(i) + (i == 33 ? " CAF\xC3\x89" : "") + "\r\n";
  view(text);
  find("caf\x82");  // typed é, code page 437
  EXPECT_EQ(top(), "line 33 CAF\x90");
  EXPECT_TRUE(highlighted(0, 11));
}

TEST_F(ViewerSearch, ASingleScreenHighlightsTheMatchWhereItIs) {
  view("one\r\ntwo needle\r\nthree\r\n");
  find("needle");
  EXPECT_EQ(top(), "one");
  EXPECT_TRUE(highlighted(1, 4));
}

// A search through a hole of 1 GB: Esc, pressed once it shows that it is
// reading, stops it before it reaches the needle behind the hole.
TEST_F(ViewerSearch, EscStopsASearchThatIsStillReading) {
  const std::filesystem::path path = t.hostPath("BIG.TXT");
  {
    const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const std::string head = viewerLines(30), tail = "\r\nthe needle\r\n";
    const bool written = ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) &&
                         ::pwrite(fd, tail.data(), tail.size(), off_t{1} << 30) == static_cast<ssize_t>(tail.size());
    ::close(fd);
    if (!written) GTEST_SKIP() << "the file system cannot hold a sparse file of 1 GB";
  }
  t.startToMainScreen();
  openViewer();
  ASSERT_TRUE(viewerOpen());
  Machine& machine = t.app().machine;
  t.console().feedWhen(
      [&machine] {
        std::string row8;
        for (int col = 0; col < 80; ++col) row8 += static_cast<char>(machine.readChar(8, col));
        return row8.find("Searching") != std::string::npos;
      },
      InputEvent::ofKey(keys::esc));
  find("needle");
  EXPECT_TRUE(viewerOpen());
  EXPECT_EQ(top(), "line 1");
  EXPECT_FALSE(messageShown("Searching"));
  EXPECT_FALSE(messageShown("Not found"));
  // Without Esc the same search finds it.
  t.key(asciiKey('n'));
  EXPECT_EQ(top(), "the needle");
}

}  // namespace
}  // namespace kf::test
