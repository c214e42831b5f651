// Paging through a file in the viewer with the keys: the single-screen rule,
// the last page, the first line, and a file longer than the buffer.
#include <gtest/gtest.h>

#include <functional>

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
                         [](const auto& tested) { return std::to_string(tested.param.lineFeeds) + "LineFeeds"; });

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

// What the box of viewEnd looks like on a screen: rows 7 to 9, columns 30
// to 50, read from one presented picture.
struct ReadingBoxCells {
  std::string text;  // row 8 from column 32, as long as the text
  uint8_t topLeft = 0, bottomRight = 0;
  uint8_t attrR = 0, attrE = 0, attrF = 0;
};

struct EndCommandCase {
  std::string name;
  std::function<void(TestApp&)> press;
};

class EndCommand : public ViewerTest, public ::testing::WithParamInterface<EndCommandCase> {};

// End pages through the rest of the file and shows "Reading file ..."
// while it does; the box goes with the picture of the last page.
TEST_P(EndCommand, ShowsTheReadingBoxThenTheLastPage) {
  std::string text;
  std::vector<std::string> lines;
  for (int i = 1; i <= 1000; ++i) {
    std::string line = "line " + std::to_string(i) + " ";
    line.resize(48, static_cast<char>('a' + i % 26));
    lines.push_back(line);
    text += line + "\r\n";
  }
  view(text);
  ASSERT_TRUE(viewerOpen());
  const std::string boxText = "Reading file ...";
  std::vector<ReadingBoxCells> boxes;
  t.console().setPresentHandler([&](const VideoMemory& video, PointerCell) {
    ReadingBoxCells box;
    for (size_t i = 0; i < boxText.size(); ++i) box.text.push_back(static_cast<char>(video.charAt(8 * 80 + 32 + static_cast<int>(i))));
    if (box.text != boxText) return;
    box.topLeft = video.charAt(7 * 80 + 30);
    box.bottomRight = video.charAt(9 * 80 + 50);
    box.attrR = video.attrAt(8 * 80 + 32);
    box.attrE = video.attrAt(8 * 80 + 33);
    box.attrF = video.attrAt(8 * 80 + 40);
    boxes.push_back(box);
  });
  GetParam().press(t);
  t.console().setPresentHandler(nullptr);
  ASSERT_FALSE(boxes.empty()) << "no screen showed the box";
  const SettingsBlock& s = t.app().settings;
  const Screen& screen = t.app().screen;
  for (const ReadingBoxCells& box : boxes) {
    EXPECT_EQ(box.topLeft, screen.frameChars[2]);
    EXPECT_EQ(box.bottomRight, screen.frameChars[3]);
    EXPECT_EQ(box.attrR, s.hiliteAttr);
    EXPECT_EQ(box.attrE, s.normalAttr);
    EXPECT_EQ(box.attrF, s.hiliteAttr);
  }
  // The last 24 lines, the empty one after the last line feed among them,
  // and nothing of the box between them.
  EXPECT_EQ(top(), lines[977]);
  for (int row = 0; row < 23; ++row) EXPECT_EQ(shownRow(t, row), lines[977 + row]) << "row " << row;
  EXPECT_EQ(shownRow(t, 23), "");
  EXPECT_TRUE(viewerOpen());
}

INSTANTIATE_TEST_SUITE_P(Viewer, EndCommand,
                         ::testing::Values(EndCommandCase{"EndKey", [](TestApp& run) { run.key(keys::end); }},
                                           EndCommandCase{"EndButton", [](TestApp& run) { run.click(24, 66); }}),
                         [](const auto& tested) { return tested.param.name; });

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
