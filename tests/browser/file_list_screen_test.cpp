#include <gtest/gtest.h>

#include "browser_test_support.h"
#include "harness/test_names.h"

namespace kf::test {
namespace {

// 130 files and 5 folders. Half the host names are lower case, so that the
// host (DOS) order differs from the sorted one: upper case sorts first.
class HundredThirtyFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"oak", "ASH", "yew", "ELM", "birch"}) t.makeFolder(dir);
    for (int i = 1; i <= 130; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, i <= 65 ? "file%03d.txt" : "FILE%03d.TXT", i);
      writeOldFile(t, name);
    }
    t.writeFile("file002.txt", "written today\r\n");
    setFileTime(t, "file002.txt", todayYear, todayMonth, todayDay, 8, 0);
    t.startToMainScreen();
  }
  static std::string fileName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "FILE%03d.TXT", i);
    return name;
  }
  TestApp t;
};

TEST_F(HundredThirtyFiles, TheFirstPageHoldsFoldersFirstThenFilesInColumns) {
  const std::vector<std::string> names = pageNames(t);
  ASSERT_EQ(names.size(), 114u);
  const std::vector<std::string> folders(names.begin(), names.begin() + 5);
  EXPECT_EQ(folders, (std::vector<std::string>{"ASH", "BIRCH", "ELM", "OAK", "YEW"}));
  for (int k = 5; k < 114; ++k) EXPECT_EQ(names[k], fileName(k - 4)) << "entry " << k;
  // Column-major: entry 19 opens the second column.
  EXPECT_EQ(nameIn(t, 5, 14), fileName(15));
  EXPECT_EQ(nameIn(t, 23, 66), fileName(109));
  // The 12 bytes as DOS gives them: a NUL after a short name, then blanks.
  EXPECT_EQ(t.text(5, 1, 12), std::string("ASH\0        ", 12));
  EXPECT_EQ(t.text(10, 1, 12), "FILE001.TXT" + std::string(1, '\0'));
}

TEST_F(HundredThirtyFiles, GlyphsAndColoursTellFoldersTodaysFilesAndPlainFiles) {
  struct Case {
    int entry;
    uint8_t glyph, attr;
  };
  // The bar is on entry 0; entry 1 is the folder BIRCH, 5 is FILE001,
  // 6 is FILE002 (dated today).
  const Case cases[] = {{1, 0xBA, 0x31}, {4, 0xBA, 0x31}, {5, 0xB3, 0x07}, {6, 0xFE, 0x09}, {113, 0xB3, 0x07}};
  for (const Case& c : cases) {
    const int row = cellRow(c.entry), col = cellCol(c.entry);
    EXPECT_EQ(glyphIn(t, row, col), c.glyph) << "entry " << c.entry;
    EXPECT_TRUE(cellColoured(t, row, col, c.attr)) << "entry " << c.entry;
  }
  EXPECT_EQ(barCell(t), (CellPos{5, 1}));
}

// The frame, the menu bar and the status line of every main screen: the
// golden screen main_screen. A list longer than a page adds the hint.
TEST_F(HundredThirtyFiles, TheFrameShowsTheHintTheMenuBarAndTheStatusLine) {
  EXPECT_EQ(t.text(4, 1, 11), "[~Page Dn~]");
  EXPECT_EQ(t.attrAt(4, 1), 0x1F);
}

TEST_F(HundredThirtyFiles, PgDnShowsTheRestThenWrapsToTheFirstPage) {
  t.key(keys::pgDn);
  std::vector<std::string> names = pageNames(t);
  ASSERT_EQ(names.size(), 21u);
  EXPECT_EQ(names.front(), fileName(110));
  EXPECT_EQ(names.back(), fileName(130));
  EXPECT_EQ(nameIn(t, 7, 14), "");  // the rest of the page is blank
  EXPECT_EQ(t.text(4, 1, 11), "[~Page Dn~]");
  EXPECT_EQ(barCell(t), (CellPos{5, 1}));

  t.key(keys::pgDn);
  names = pageNames(t);
  ASSERT_EQ(names.size(), 114u);
  EXPECT_EQ(names.front(), "ASH");
  t.key(keys::pgDn);
  EXPECT_EQ(nameOfEntry(t, 0), fileName(110));
}

TEST_F(HundredThirtyFiles, MarksAreGoneAfterPagingAwayAndBack) {
  t.key(keys::down);
  for (int i = 0; i < 5; ++i) t.key(keys::down);  // onto FILE002
  t.key(keys::space);
  ASSERT_EQ(glyphIn(t, cellRow(6), cellCol(6)), 0x1B);
  t.key(keys::pgDn);
  t.key(keys::pgDn);
  EXPECT_EQ(glyphIn(t, cellRow(6), cellCol(6)), 0xFE);
}

TEST_F(HundredThirtyFiles, AfterARereadTheFirstPgDnRedrawsTheFirstPage) {
  t.key(keys::pgDn);
  t.key(keys::pgDn);  // back on the first page
  t.key(ctrlKey('R'));
  t.key(keys::pgDn);
  EXPECT_EQ(nameOfEntry(t, 0), "ASH");
  t.key(keys::pgDn);
  EXPECT_EQ(nameOfEntry(t, 0), fileName(110));
}

struct WrapCase {
  int entries;
  bool hint;
  std::string firstAfterPgDn;
  size_t countAfterPgDn;
  std::string firstAfterSecondPgDn;
};

class PageWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(PageWrap, FollowsTheRulesOfAFullPage) {
  const WrapCase& c = GetParam();
  TestApp t;
  writeNumberedFiles(t, "F", c.entries);
  t.startToMainScreen();
  EXPECT_EQ(t.text(4, 1, 11) == "[~Page Dn~]", c.hint);
  t.key(keys::pgDn);
  EXPECT_EQ(nameOfEntry(t, 0), c.firstAfterPgDn);
  EXPECT_EQ(pageNames(t).size(), c.countAfterPgDn);
  t.key(keys::pgDn);
  EXPECT_EQ(nameOfEntry(t, 0), c.firstAfterSecondPgDn);
}

INSTANTIATE_TEST_SUITE_P(Entries, PageWrap,
                         ::testing::Values(WrapCase{113, false, "F001.TXT", 113, "F001.TXT"},
                                           WrapCase{114, true, "F001.TXT", 114, "F001.TXT"},
                                           WrapCase{115, true, "F115.TXT", 1, "F001.TXT"}),
                         namedBy([](const WrapCase& c) { return std::to_string(c.entries) + " entries"; }));

TEST(FileListScreen, AnEmptyFolderShowsAnEmptyListAndNoHint) {
  TestApp t;
  t.startToMainScreen();
  EXPECT_TRUE(pageNames(t).empty());
  EXPECT_NE(t.text(4, 1, 11), "[~Page Dn~]");
  EXPECT_EQ(t.beeps(), 1);  // only the missing settings file
}

TEST(FileListScreen, HiddenFilesAndFoldersWithMoreThanTheDirectoryBitAreNotListed) {
  TestApp t;
  writeOldFile(t, ".hidden");
  t.makeFolder(".dotdir");
  t.makeFolder("PLAIN");
  writeOldFile(t, "SEEN.TXT");
  t.startToMainScreen();
  EXPECT_EQ(pageNames(t), (std::vector<std::string>{"PLAIN", "SEEN.TXT"}));
}

TEST(FileListScreen, ASubfolderShowsTheRootLabelOverItsDotEntry) {
  TestApp t(startingIn("SUB"));
  writeOldFile(t, "SUB/A.TXT");
  t.startToMainScreen();
  EXPECT_EQ(t.text(5, 1, 11), ".  ROOT    ");
  EXPECT_EQ(t.attrAt(5, 4), 0x6E);  // under the bar
  EXPECT_EQ(nameIn(t, 6, 1), "..");
  EXPECT_EQ(nameIn(t, 7, 1), "A.TXT");
  EXPECT_EQ(t.text(0, 24, 11), "PATH:C:\\SUB");
  t.key(keys::down);
  EXPECT_TRUE(cellColoured(t, 5, 1, 0x31));
}

// The start drive's whole folder gone: every read fails, and after a few
// tries the program settles on an empty list instead of reading for ever.
TEST(FileListScreen, AStartDriveThatCannotBeReadAnyMoreEndsInAnEmptyList) {
  AppOptions options = startingIn("d");
  options.extraDrives['D'] = "d";
  TestApp t(options);
  writeOldFile(t, "d/ON_D.TXT");
  t.startToMainScreen();
  ASSERT_EQ(t.text(0, 24, 8), "PATH:D:\\");
  ASSERT_EQ(pageNames(t), (std::vector<std::string>{"ON_D.TXT"}));
  const int beeps = t.beeps();
  std::filesystem::remove_all(t.hostPath("d"));
  t.key(ctrlKey('R'));
  EXPECT_TRUE(pageNames(t).empty());
  EXPECT_GE(t.beeps() - beeps, 3);  // each failed read beeps
  t.key(keys::esc);
  t.key(asciiKey('y'));
  EXPECT_TRUE(t.exited());
}

TEST(FileListScreen, ALongPathIsShortenedFromTheFront) {
  const std::string deep = "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF";
  TestApp t(startingIn(deep));
  t.startToMainScreen();
  EXPECT_EQ(t.text(0, 32, 47), "...BBBBBBBB\\CCCCCCCC\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF");
  EXPECT_EQ(t.charAt(0, 79), 0xBB);
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// The frame's junction on row 0 must not cover a long path when the frame
// is drawn again without the header (a print mode key, PgDn).
TEST(ListFrame, TheJunctionOfRowZeroLeavesALongPathWhole) {
  TestApp t({.startFolder = "SUBFOLDR/DEEPER"});
  t.makeFolder("SUBFOLDR/DEEPER");
  writeOldFile(t, "SUBFOLDR/DEEPER/A.TXT");
  t.startToMainScreen();
  const std::string path = t.text(0, 32, 15);
  ASSERT_EQ(path, "SUBFOLDR\\DEEPER");
  t.key(asciiKey('1'));
  EXPECT_EQ(t.text(0, 32, 15), path);
  // At the root the junction is there.
  t.key(keys::home);
  t.key(keys::enter);  // the Dir menu of ".  ROOT"
  t.key(keys::enter);
  t.key(asciiKey('2'));
  EXPECT_EQ(t.charAt(0, 38), 0xCB);
}

}  // namespace
}  // namespace kf::test
