// What a page of the viewer shows: tabs, line ends, long lines, the key
// line, and the first page of a text with tabs and line drawing.
#include <gtest/gtest.h>

#include "viewer/viewer_test_support.h"

namespace kf::test {
namespace {

TEST_F(ViewerTest, TabsLineEndsAndABareCarriageReturn) {
  view("abcde\tX\r\n"
       "abcdefgh\tY\n"
       "thr\ree\r\n"
       "\tZ\r\n");
  // A tab at column 5 goes on to 8, one at column 8 to 16.
  EXPECT_EQ(t.row(0).substr(0, 9), "abcde   X");
  EXPECT_EQ(t.row(1).substr(0, 17), "abcdefgh        Y");
  // CR LF and a bare LF end a line alike; a bare CR shows nothing.
  EXPECT_EQ(shownRow(t, 2), "three");
  EXPECT_EQ(t.row(3).substr(0, 9), "        Z");
  EXPECT_EQ(t.attrAt(0, 0), t.app().settings.normalAttr);
}

TEST_F(ViewerTest, ALongLineRunsOnAndTheNextLineOverwritesIt) {
  const std::string longLine = std::string(80, 'a') + "BCDEFGHIJKLMNOPQRSTU";
  view(longLine + "\r\n0123456789\r\nnext\r\n");
  EXPECT_EQ(t.row(0), std::string(80, 'a'));
  // Characters 91 to 100 of the long line stay beside the short line.
  EXPECT_EQ(shownRow(t, 1), "0123456789LMNOPQRSTU");
  EXPECT_EQ(shownRow(t, 2), "next");
}

TEST_F(ViewerTest, TheKeyLineShowsItsButtons) {
  view(viewerLines(40));
  EXPECT_EQ(shownRow(t, 24), viewerKeyLine);
  const SettingsBlock& s = t.app().settings;
  EXPECT_EQ(t.attrAt(24, 0), s.hiliteAttr);
  EXPECT_EQ(t.attrAt(24, 10), t.app().screen.dialogAttr);
  EXPECT_EQ(t.attrAt(24, 79), t.app().screen.dialogAttr);
}

TEST_F(ViewerTest, FirstPageOfATextWithTabsAndLineDrawing) {
  view("\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\r\n"
       "\xBA Kestrafon notes\xBA\r\n"
       "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\r\n"
       "\r\n"
       "Name\tSize\tDate\r\n"
       "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xBF\r\n"
       "\xB3" "a.txt\t\xB3" "120\t\xB3" "June\xB3\r\n"
       "\xB3" "b.txt\t\xB3" "98304\t\xB3" "July\xB3\r\n"
       "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xD9\r\n"
       "\tindented by one tab\r\n"
       "\t\tand by two\r\n"
       "shades \xB0\xB1\xB2\xDB and accents caf\x82 na\x8Bve\r\n");
  expectScreenMatchesGolden(t, "viewer_first_page");
}

}  // namespace
}  // namespace kf::test
