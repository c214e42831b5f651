// The UTF-8 picture of a text file: characters in their code page 437
// glyphs, stand-ins and wide characters, the switch back to the raw bytes,
// and files that are not UTF-8 staying as they were.
#include <gtest/gtest.h>

#include "viewer/viewer_test_support.h"

namespace kf::test {
namespace {

const std::string utf8Text =
    "caf\xC3\xA9 na\xC3\xAFve \xC3\x89t\xC3\xA9\r\n"
    "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90\r\n"      // ┌──┐
    "\xE2\x94\x82\xCE\xB1\xCE\xA3\xE2\x94\x82\r\n"              // │αΣ│
    "\xE2\x94\x94\xE2\x94\x80\xE2\x94\x80\xE2\x94\x98\r\n"      // └──┘
    "\xE6\xBC\xA2\xE5\xAD\x97|\xE2\x82\xAC|\xE2\x80\x9Cq\xE2\x80\x9D\r\n"  // 漢字|€|“q”
    "e\xCC\x81!\tx\r\n";                                        // e + combining acute

TEST_F(ViewerTest, AUtf8FileShowsItsCharactersAndTheSwitchGivesTheRawBytesBack) {
  view(utf8Text);
  ASSERT_TRUE(viewerOpen());
  EXPECT_EQ(shownRow(t, 0), "caf\x82 na\x8Bve \x90t\x82");
  EXPECT_EQ(shownRow(t, 1), "\xDA\xC4\xC4\xBF");
  EXPECT_EQ(shownRow(t, 2), "\xB3\xE0\xE4\xB3");
  EXPECT_EQ(shownRow(t, 3), "\xC0\xC4\xC4\xD9");
  // Wide characters take two cells; € has no glyph, quotes read as ASCII.
  EXPECT_EQ(shownRow(t, 4), "\xFE \xFE |\xFE|\"q\"");
  // A combining mark takes no cell, and the tab stop counts cells.
  EXPECT_EQ(shownRow(t, 5), "e!      x");

  t.key(asciiKey('u'));
  EXPECT_EQ(shownRow(t, 0), "caf\xC3\xA9 na\xC3\xAFve \xC3\x89t\xC3\xA9");
  EXPECT_EQ(shownRow(t, 1), "\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x80\xE2\x94\x90");
  t.key(asciiKey('U'));
  EXPECT_EQ(shownRow(t, 0), "caf\x82 na\x8Bve \x90t\x82");
  EXPECT_TRUE(viewerOpen());
}

TEST_F(ViewerTest, BytesThatBreakUtf8LaterInTheFileShowAsStandIns) {
  // UTF-8 in its first 22,800 bytes, a stray byte and a cut sequence after.
  std::string text = "caf\xC3\xA9\r\n";
  while (text.size() < 30000) text += "plain line\r\n";
  text += "a\xFF" "b\xE2\x94" "c\r\n";
  view(text);
  t.key(keys::end);
  EXPECT_EQ(shownRow(t, 22), "a\xFE" "b\xFE" "c");
}

struct RawCase {
  std::string name;
  std::string text;
};

class NotUtf8 : public ViewerTest, public ::testing::WithParamInterface<RawCase> {};

TEST_P(NotUtf8, ShowsItsBytesAndTheSwitchChangesNothing) {
  view(GetParam().text);
  const std::string first = t.row(0);
  EXPECT_EQ(shownRow(t, 0), GetParam().text.substr(0, GetParam().text.find('\r')));
  t.key(asciiKey('u'));
  EXPECT_EQ(t.row(0), first);
}

INSTANTIATE_TEST_SUITE_P(Viewer, NotUtf8,
                         ::testing::Values(RawCase{"CodePage437", "caf\x82 \xC9\xCD\xBB\r\n"},
                                           RawCase{"BrokenSequence", "caf\xC3\xA9 \xC3(\r\n"},
                                           RawCase{"Ascii", "plain text\r\n"}),
                         [](const auto& tested) { return tested.param.name; });

}  // namespace
}  // namespace kf::test
