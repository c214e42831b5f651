// A folder of more entries than the 1,900 of old: the list holds every
// one, directories first, and what the screen shows of them (the
// directory and today glyphs, the size and date on the information line)
// is that of the host files. Aliases stay as they were across Ctrl-R.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "browser_test_support.h"

namespace kf::test {
namespace {

constexpr int fileCount = 3000;
constexpr int folderCount = 20;

std::string fileName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "f%04d.txt", i);
  return name;
}
std::string shortFileName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d.TXT", i);
  return name;
}
bool datedToday(int i) { return i % 7 == 0; }

std::string entryName(const FileEntry& e) {
  const auto* p = reinterpret_cast<const char*>(e.name.data());
  return std::string(p, strnlen(p, e.name.size()));
}

// In "big": the folders DIR00 to DIR19, a link to one of them, a hidden
// folder, 3,000 files of i % 1000 bytes, a link to a file, a hidden file, a
// FIFO and a link to nothing.
class LargeFolder : public ::testing::Test {
 protected:
  LargeFolder() : t(startingIn("big")) {}
  void SetUp() override {
    for (int i = 0; i < folderCount; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "big/DIR%02d", i);
      t.makeFolder(name);
    }
    t.makeFolder("big/.hidden-folder");
    for (int i = 0; i < fileCount; ++i) {
      const std::string name = "big/" + fileName(i);
      t.writeFile(name, std::string(static_cast<size_t>(i % 1000), 'x'));
      if (datedToday(i))
        setFileTime(t, name, todayYear, todayMonth, todayDay, 8, 15);
      else
        setFileTime(t, name, 2020, 1 + i % 12, 1 + i % 28, i % 24, i % 60);
    }
    t.writeFile("big/.profile", "hidden");
    ASSERT_EQ(symlink("DIR03", t.hostPath("big/dirlink").c_str()), 0);
    ASSERT_EQ(symlink("f0001.txt", t.hostPath("big/e-link.txt").c_str()), 0);
    ASSERT_EQ(symlink("nothing", t.hostPath("big/broken").c_str()), 0);
    ASSERT_EQ(mkfifo(t.hostPath("big/pipe").c_str(), 0644), 0);
    settleFolder(t, "big");
  }
  TestApp t;
};

TEST_F(LargeFolder, ListsEveryEntryDirectoriesFirst) {
  t.startToMainScreen();
  const Browser& b = t.app().browser;

  std::vector<std::string> expected = {".", ".."};
  for (int i = 0; i < folderCount; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "DIR%02d", i);
    expected.push_back(name);
  }
  expected.push_back("DIRLINK");  // a link to a folder is a folder
  // The files sorted: the link to a file first (E- before F0). The hidden
  // file, the FIFO and the link to nothing are not listed.
  expected.push_back("E-LINK.TXT");
  for (int i = 0; i < fileCount; ++i) expected.push_back(shortFileName(i));

  std::vector<std::string> listed;
  for (int i = 1; i <= b.entryCount; ++i) listed.push_back(entryName(b.fileList.entry(i)));
  EXPECT_EQ(b.fileList.directoryCount, folderCount + 3);
  EXPECT_EQ(listed, expected);
}

TEST_F(LargeFolder, ShowsTheGlyphsAndInformationOfTheHostFiles) {
  t.startToMainScreen();
  // The first page: 23 folders, the link to f0001.txt, then F0000 to F0089.
  int checked = 0;
  for (int cell = 0; cell < listGrid::cellsPerPage; ++cell) {
    const int row = listGrid::firstRow + cell % listGrid::rows;
    const int col = listGrid::firstCol + cell / listGrid::rows * listGrid::colStep;
    const uint8_t glyph = t.charAt(row, col + listGrid::glyphOffset);
    const std::string name = t.text(row, col, 9);
    if (cell < folderCount + 3) {
      EXPECT_EQ(glyph, markerGlyph::directory) << name;
    } else if (cell == folderCount + 3) {
      EXPECT_EQ(t.text(row, col, 10), "E-LINK.TXT");
      EXPECT_EQ(glyph, markerGlyph::plainFile);  // f0001.txt is not dated today
    } else {
      const int i = cell - (folderCount + 4);
      ASSERT_EQ(name, shortFileName(i));
      EXPECT_EQ(glyph, datedToday(i) ? markerGlyph::today : markerGlyph::plainFile) << name;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 90);

  // The information line of the link and of the files after it.
  for (int k = 0; k < folderCount + 3; ++k) t.key(keys::down);
  EXPECT_EQ(t.text(1, 1, 65), "E-LINK.TXT        FILE SIZE:    0001 \xBA  Feb.  2 2020  1:01 AM    ");
  t.key(keys::down);
  EXPECT_EQ(t.text(1, 1, 65), "F0000.TXT         FILE SIZE:    0000 \xBA  Dec. 22 2026  8:15 AM    ");
  t.key(keys::down);
  t.key(keys::down);
  EXPECT_EQ(t.text(1, 1, 65), "F0002.TXT         FILE SIZE:    0002 \xBA  Mar.  3 2020  2:02 AM    ");
}

TEST(LargeFolderAliases, StayAsTheyWereAcrossCtrlR) {
  TestApp t;
  for (int i = 0; i < 300; ++i) writeOldFile(t, "a long file name " + std::to_string(i) + ".text");
  settleFolder(t, "");
  t.startToMainScreen();
  auto page = [&] {
    std::string cells;
    for (int row = listGrid::firstRow; row <= listGrid::lastRow; ++row) cells += t.text(row, 1, 78);
    return cells;
  };
  const std::string before = page();
  EXPECT_EQ(t.text(5, 1, 12), "ALONGF~1.TEX");
  t.key(ctrlKey('R'));
  EXPECT_EQ(page(), before);
  // A newcomer that sorts first takes a new number; the others keep theirs.
  writeOldFile(t, "a long file name 0000.text");
  t.key(ctrlKey('R'));
  EXPECT_EQ(t.text(5, 1, 12), "ALONGF~1.TEX");
  EXPECT_EQ(t.app().dos.hostPath("ALONGF~1.TEX").value, t.hostPath("a long file name 0.text").string());
  EXPECT_EQ(t.app().dos.hostPath("ALON~301.TEX").value, t.hostPath("a long file name 0000.text").string());
}

}  // namespace
}  // namespace kf::test
