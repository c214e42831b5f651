// Paging through a file in the viewer with the keys: the single-screen rule,
// the last page, the first line, and a file longer than the buffer.
#include <gtest/gtest.h>

#include "viewer/viewer_test_support.h"

namespace kf::test {
namespace {

struct SingleScreenCase {
  int lineFeeds;
  bool single;
  std::string lastRowShown;  // row 23 of the first picture
  std::string topAfterPgDn;
};

class SingleScreen : public ViewerTest, public ::testing::WithParamInterface<SingleScreenCase> {};

TEST_P(SingleScreen, AFileOfAtMost23LineFeedsIgnoresThePagingKeys) {
  view(viewerLines(GetParam().lineFeeds));
  ASSERT_TRUE(viewerOpen());
  EXPECT_EQ(top(), "line 1");
  EXPECT_EQ(shownRow(t, 23), GetParam().lastRowShown);
  t.key(keys::pgDn);
  EXPECT_EQ(top(), GetParam().topAfterPgDn);
  t.key(keys::home);
  t.click(24, 37);
  const std::string second = GetParam().single ? "line 1" : "line 2";
  EXPECT_EQ(top(), second);
  t.key(keys::up);
  EXPECT_EQ(top(), "line 1");
  t.key(keys::down);
  EXPECT_EQ(top(), second);
  t.key(keys::esc);
  EXPECT_FALSE(viewerOpen());
}

INSTANTIATE_TEST_SUITE_P(Viewer, SingleScreen,
                         ::testing::Values(SingleScreenCase{23, true, "", "line 1"},
                                           // Its first drawing stops after the 24th line; PgDn
                                           // leaves one empty line, so the last page follows.
                                           SingleScreenCase{24, false, "line 24", "line 2"}),
                         [](const auto& info) { return std::to_string(info.param.lineFeeds) + "LineFeeds"; });

TEST_F(ViewerTest, PgDnThatLeavesFewLinesShowsTheLastPage) {
  view(viewerLines(60));
  t.key(keys::pgDn);
  EXPECT_EQ(top(), "line 25");
  EXPECT_EQ(shownRow(t, 23), "line 48");
  // 12 lines and the empty one after the last line feed: the last 24 lines instead.
  t.key(keys::pgDn);
  EXPECT_EQ(top(), "line 38");
  EXPECT_EQ(shownRow(t, 22), "line 60");
  EXPECT_EQ(shownRow(t, 23), "");
  EXPECT_TRUE(viewerOpen());
  // At the end PgDn and Down do nothing.
  t.key(keys::pgDn);
  t.key(keys::down);
  EXPECT_EQ(top(), "line 38");
  t.key(keys::pgUp);
  EXPECT_EQ(top(), "line 14");
}

TEST_F(ViewerTest, UpOnTheFirstLineStaysOnIt) {
  view(viewerLines(40));
  t.key(keys::up);
  EXPECT_EQ(top(), "line 1");
  t.key(keys::down);
  t.key(keys::down);
  EXPECT_EQ(top(), "line 3");
  EXPECT_EQ(shownRow(t, 23), "line 26");
  t.key(keys::up);
  EXPECT_EQ(top(), "line 2");
  t.key(keys::up);
  t.key(keys::up);
  EXPECT_EQ(top(), "line 1");
  EXPECT_EQ(shownRow(t, 1), "line 2");
  t.key(keys::pgUp);
  EXPECT_EQ(top(), "line 1");
}

// 1,000 lines of 50 bytes: End slides the window forward several times,
// Home reads the start again.
TEST_F(ViewerTest, EndAndHomeOnA50000ByteFile) {
  std::string text;
  std::vector<std::string> lines;
  for (int i = 1; i <= 1000; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(48, static_cast<char>('a' + i % 26));
    lines.push_back(line);
    text += line + "\r\n";
  }
  ASSERT_EQ(text.size(), 50000u);
  view(text);
  t.key(keys::end);
  EXPECT_EQ(top(), lines[977]);
  EXPECT_EQ(shownRow(t, 22), lines[999]);
  t.key(keys::pgUp);
  EXPECT_EQ(top(), lines[953]);
  t.key(keys::home);
  EXPECT_EQ(top(), lines[0]);
  EXPECT_EQ(shownRow(t, 23), lines[23]);
  t.key(keys::pgDn);
  t.key(keys::pgDn);
  EXPECT_EQ(top(), lines[48]);
}

// The first line is longer than the whole buffer: drawing it slides the
// window past the top line, which must be read again for the next move.
TEST_F(ViewerTest, ALineLongerThanTheBufferPagesOnAndBack) {
  view(std::string(30000, 'x') + "\r\n" + viewerLines(60));
  EXPECT_EQ(top(), std::string(80, 'x'));
  EXPECT_EQ(t.row(1).substr(0, 10), "line 1xxxx");
  t.key(keys::down);
  EXPECT_EQ(top(), "line 1");
  t.key(keys::up);
  EXPECT_EQ(top(), std::string(80, 'x'));
  t.key(keys::pgDn);
  EXPECT_EQ(top(), "line 24");
  t.key(keys::pgUp);
  EXPECT_EQ(top(), std::string(80, 'x'));
  t.key(keys::end);
  EXPECT_EQ(shownRow(t, 22), "line 60");
}

TEST_F(ViewerTest, AnEmptyFileShowsItsNoticeAndReturns) {
  writeOldFile(t, "EMPTY.TXT", "");
  t.startToMainScreen();
  const std::string list = screenWithoutFreeSpace(t);
  const int beeps = t.beeps();
  t.key(asciiKey('v'));
  bool noticeShown = false;
  t.console().setPresentHandler([&](const VideoMemory& video, PointerCell) {
    std::string text;
    for (int c = 35; c < 46; ++c) text.push_back(static_cast<char>(video.charAt(12 * 80 + c)));
    noticeShown = noticeShown || text == "EMPTY FILE!";
  });
  const uint64_t before = t.console().monotonicMs();
  t.key(asciiKey('v'));
  t.console().setPresentHandler(nullptr);
  EXPECT_TRUE(noticeShown);
  EXPECT_EQ(t.beeps(), beeps + 1);
  // "EMPTY FILE!" stays for 20 short delays of 40 ms.
  EXPECT_EQ(t.console().monotonicMs() - before, 800u);
  EXPECT_EQ(screenWithoutFreeSpace(t), list);
}

TEST_F(ViewerTest, AFolderUnderTheBarReturnsAtOnce) {
  t.makeFolder("SUB");
  t.startToMainScreen();
  const std::string list = screenWithoutFreeSpace(t);
  openViewer();
  EXPECT_EQ(screenWithoutFreeSpace(t), list);
}

}  // namespace
}  // namespace kf::test
