// A folder of more entries than many pages hold: every entry is listed and
// reached by PgDn, by PgUp (which wraps to the last page) and by the find
// of `/`, by 8.3 name or real name; marks, Tab and printing work on any page.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "browser_test_support.h"

namespace kf::test {
namespace {

constexpr int entries = 5000;  // FOLDER and F0001 to F4999
constexpr int pages = (entries + 113) / 114;  // 44, the last with 98 names
constexpr int lastPageNames = entries - (pages - 1) * 114;

std::string fileName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "F%04d", i);
  return name;
}

class ManyPages : public ::testing::Test {
 protected:
  ManyPages() : t(options()) {}
  static AppOptions options() {
    AppOptions o;
    o.startFolder = "big";
    o.environment = {"KESTRAFON_PRINTER={root}/printer.out"};
    return o;
  }
  void SetUp() override {
    t.makeFolder("big/FOLDER");
    for (int i = 1; i < entries; ++i) writeOldFile(t, "big/" + fileName(i), "file " + std::to_string(i) + "\n");
    settleFolder(t, "big");
    t.startToMainScreen();
    ASSERT_EQ(t.app().browser.entryCount, entries + 2);  // with "." and ".."
  }
  void find(const std::string& text) {
    t.key(asciiKey('/'));
    t.type(text);
  }
  CellPos lastCell() const { return {cellRow(lastPageNames + 1), cellCol(lastPageNames + 1)}; }
  TestApp t;
};

// With "." and "..", the folder's 5,000th entry F4999 is the last of all.
TEST_F(ManyPages, PgDnReachesTheLastEntryAndWrapsToTheFirstPage) {
  for (int p = 1; p < pages; ++p) t.key(keys::pgDn);
  const std::vector<std::string> last = pageNames(t);
  ASSERT_EQ(last.size(), static_cast<size_t>(lastPageNames + 2));
  EXPECT_EQ(last.back(), fileName(entries - 1));
  EXPECT_EQ(t.text(4, 1, 11), "[~Page Dn~]");
  EXPECT_EQ(t.row(4).find("First"), std::string::npos);  // no entry is left out
  t.key(keys::pgDn);
  EXPECT_EQ(nameOfEntry(t, 2), "FOLDER");
}

TEST_F(ManyPages, PgUpFromTheFirstPageShowsTheLastThenGoesBackPageByPage) {
  t.key(keys::pgUp);
  std::vector<std::string> names = pageNames(t);
  ASSERT_EQ(names.size(), static_cast<size_t>(lastPageNames + 2));
  EXPECT_EQ(names.back(), fileName(entries - 1));
  EXPECT_EQ(barCell(t), (CellPos{5, 1}));
  t.key(keys::end);
  EXPECT_EQ(barCell(t), lastCell());
  t.key(keys::pgUp);
  names = pageNames(t);
  ASSERT_EQ(names.size(), 114u);
  EXPECT_EQ(names.front(), fileName((pages - 2) * 114 - 2));
  // Back to the first page: the ROOT label is there again.
  for (int p = 2; p < pages; ++p) t.key(keys::pgUp);
  EXPECT_EQ(t.text(5, 1, 11), ".  ROOT    ");
  EXPECT_EQ(nameOfEntry(t, 2), "FOLDER");
  // PgDn goes on from the page PgUp showed.
  t.key(keys::pgDn);
  EXPECT_EQ(nameOfEntry(t, 0), fileName(112));
}

TEST_F(ManyPages, FindPutsTheBarOnTheFirstMatchOnWhateverPageItIs) {
  find("f4999");
  EXPECT_EQ(barCell(t), lastCell());
  EXPECT_EQ(nameIn(t, lastCell().row, lastCell().col), fileName(entries - 1));
  // What is typed stands on the status line's row until the find ends.
  EXPECT_EQ(t.text(24, 1, 6), " Find:");
  EXPECT_EQ(t.text(24, 8, 5), "f4999");
  t.key(keys::enter);
  EXPECT_EQ(t.text(24, 1, 7), " Pmode:");
  EXPECT_EQ(barCell(t), lastCell());
  t.key(keys::pgDn);  // the page after the last is the first
  EXPECT_EQ(nameOfEntry(t, 2), "FOLDER");

  // Each letter goes on to the first name that starts so; Backspace goes
  // back to the first match of the shorter text.
  find("F2");
  EXPECT_EQ(nameIn(t, barCell(t).row, barCell(t).col), "F2000");
  t.type("5");
  EXPECT_EQ(nameIn(t, barCell(t).row, barCell(t).col), "F2500");
  t.key(keys::backspace);
  EXPECT_EQ(nameIn(t, barCell(t).row, barCell(t).col), "F2000");
  t.key(keys::esc);
  EXPECT_EQ(t.text(24, 1, 7), " Pmode:");
  EXPECT_EQ(t.app().screen.windowDepth(), 0);  // Esc ended the find, no quit menu
  EXPECT_EQ(nameIn(t, barCell(t).row, barCell(t).col), "F2000");
  t.key(keys::pgUp);  // the page before the one the find showed
  EXPECT_EQ(nameOfEntry(t, 113), "F1935");
}

TEST_F(ManyPages, LettersTypedInTheFindOpenNoMenusAndOnesThatMatchNothingAreRefused) {
  const uint8_t pmode = t.app().settings.pmode;
  t.key(asciiKey('/'));
  const int beepsBefore = t.beeps();
  // No entry starts with any of these.
  const std::string letters = "VPRXDSHQ1";
  for (char c : letters) t.key(asciiKey(c));
  EXPECT_EQ(t.app().screen.windowDepth(), 0);
  EXPECT_EQ(t.beeps(), beepsBefore + static_cast<int>(letters.size()));
  EXPECT_EQ(t.text(24, 8, 2), "  ");  // nothing was taken
  EXPECT_EQ(t.app().settings.pmode, pmode);
  t.type("F0");
  EXPECT_EQ(t.text(24, 8, 2), "F0");
  t.key(keys::enter);
  t.key(asciiKey('v'));  // the find is over: V opens the View menu again
  EXPECT_EQ(t.app().screen.windowDepth(), 1);
}

TEST_F(ManyPages, MarksTabAndPrintingWorkOnALaterPage) {
  find("F4000");
  t.key(keys::enter);
  t.key(asciiKey(' '));
  t.key(keys::down);
  t.key(keys::down);
  t.key(asciiKey(' '));
  const CellPos at = barCell(t);
  EXPECT_EQ(nameIn(t, at.row, at.col), "F4002");
  EXPECT_EQ(glyphIn(t, at.row, at.col), markerGlyph::marked);
  t.key(asciiKey('p'));
  t.key(asciiKey('p'));
  const std::string out = t.readFile("printer.out");
  EXPECT_NE(out.find("file 4000\n"), std::string::npos);
  EXPECT_NE(out.find("file 4002\n"), std::string::npos);
  EXPECT_EQ(out.find("file 4001\n"), std::string::npos);
  EXPECT_EQ(glyphIn(t, at.row, at.col), markerGlyph::plainFile);  // unmarked by the job

  // Tab inverts the marks of this page only: the page of F3988 to F4101.
  t.key(keys::tab);
  const std::vector<std::string> names = pageNames(t);
  ASSERT_EQ(names.size(), 114u);
  for (int k = 0; k < 114; ++k)
    EXPECT_EQ(glyphIn(t, cellRow(k), cellCol(k)), markerGlyph::marked) << names[static_cast<size_t>(k)];
  t.key(keys::pgDn);
  EXPECT_EQ(glyphIn(t, 5, 1), markerGlyph::plainFile);  // marks stay with their page
}

// Long names are found by their real name or by the alias the list shows.
TEST(FindByName, TakesTheRealNameOrTheAliasCapitalsOrNot) {
  TestApp t;
  for (int i = 0; i < 150; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "A%03d.TXT", i);
    writeOldFile(t, name);
  }
  writeOldFile(t, "my.file.name.txt");     // MYFILE~1.TXT, after the A files
  writeOldFile(t, "Zebra crossing.text");  // ZEBRAC~1.TEX
  settleFolder(t, "");
  t.startToMainScreen();
  auto barName = [&] { return nameIn(t, barCell(t).row, barCell(t).col); };
  struct Case {
    const char* typed;
    const char* listed;
  };
  for (const Case& c : {Case{"my.f", "MYFILE~1.TXT"}, Case{"MYFILE~1", "MYFILE~1.TXT"},
                        Case{"zebra c", "ZEBRAC~1.TEX"}, Case{"ZEBRA CROSSING.", "ZEBRAC~1.TEX"},
                        Case{"zebrac~1.t", "ZEBRAC~1.TEX"}, Case{"a149", "A149.TXT"}}) {
    t.key(keys::home);
    t.key(asciiKey('/'));
    t.type(c.typed);
    EXPECT_EQ(barName(), c.listed) << c.typed;
    EXPECT_EQ(t.text(24, 8, static_cast<int>(std::string(c.typed).size())), c.typed);
    t.key(keys::enter);
  }
  // The bar is on the second page, and the list acts on the entry there.
  EXPECT_EQ(barName(), "A149.TXT");
  t.key(asciiKey('/'));
  t.type("zeb");
  t.key(keys::enter);
  // The information line is on (the default): it shows the real name.
  EXPECT_EQ(t.text(1, 1, 14), "Zebra crossing");
}

}  // namespace
}  // namespace kf::test
