// The file list in a real terminal: clicks and right clicks as SGR mouse
// reports through tmux.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/e2e_support.h"
#include "e2e/tmux_session.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

// A folder SUB and the files A.TXT and B.TXT (dated long ago, so that no
// glyph depends on the day or the hour the test runs at), listed after
// "." and ".." as SUB, A.TXT, B.TXT on rows 7, 8 and 9.
class BrowserInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
    fs::create_directory(folder / "SUB");
    std::ofstream(folder / "A.TXT") << "alpha\n";
    std::ofstream(folder / "B.TXT") << "bravo\n";
    for (const char* name : {"A.TXT", "B.TXT"}) {
      const timeval longAgo[2] = {{oldStamp, 0}, {oldStamp, 0}};
      ASSERT_EQ(utimes((folder / name).c_str(), longAgo), 0);
    }
    ASSERT_TRUE(tmux.start("sh -c 'cd " + folder.string() + " && " KESTRAFON_BINARY "'"));
    ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("DIRECTORY")) << tmux.capture();
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
  // A press and a release of `button` (0 left, 2 right) at a screen cell.
  void click(int row, int col, int button = 0) {
    const std::string at = std::to_string(button) + ";" + std::to_string(col + 1) + ";" + std::to_string(row + 1);
    tmux.sendBytes("\x1b[<" + at + "M");
    tmux.sendBytes("\x1b[<" + at + "m");
  }
  std::string infoName() { return columns(tmux.captureLines().at(1), 1, 5); }
  bool rowShows(int row, size_t col, const std::string& text) {
    return tmux.waitUntil([&](const std::string&) { return columns(tmux.captureLines().at(row), col, 20).rfind(text, 0) == 0; });
  }

  fs::path folder;
  TmuxSession tmux;
};

TEST_F(BrowserInTmux, AClickMovesTheBarAndASecondClickOnAFolderOpensTheDirMenu) {
  click(9, 4);
  ASSERT_TRUE(rowShows(1, 1, "B.TXT")) << tmux.capture();
  // The bar has to be away from SUB before this click, so that it counts as the first one on the
  // folder.
  click(7, 4);
  ASSERT_TRUE(rowShows(1, 1, " DIRECTORY")) << tmux.capture();
  // Looked at only after the information line has changed, when the click has been served; the
  // same menu must appear after the next click.
  EXPECT_EQ(tmux.capture().find("[D] change Dir"), std::string::npos);
  click(7, 4);
  ASSERT_TRUE(tmux.waitForText("[D] change Dir")) << tmux.capture();
  tmux.sendKeys({"d"});
  ASSERT_TRUE(tmux.waitUntil([&](const std::string&) {
    const std::string header = tmux.captureLines().at(0);
    // The double line right after the name shows that SUB is the last part of the path.
    return header.find("\\SUB\u2550") != std::string::npos;
  })) << tmux.capture();
  // SUB is empty: nothing after "." and "..".
  EXPECT_EQ(tmux.captureLines().at(7).find_first_not_of(' '), std::string::npos) << tmux.capture();
}

TEST_F(BrowserInTmux, AClickOnAMenuBarWordOpensThatMenu) {
  click(3, 64);
  ASSERT_TRUE(tmux.waitForText("[H]elp screen")) << tmux.capture();
  tmux.sendKeys({"Escape"});
  // The first menu has to be gone before the next click, so that the click meets the bare menu
  // bar.
  ASSERT_TRUE(tmux.waitForTextGone("[H]elp screen")) << tmux.capture();
  click(3, 42);
  ASSERT_TRUE(tmux.waitForText("Enter letter of Drive")) << tmux.capture();
}

TEST_F(BrowserInTmux, ARightClickMarksTheFileUnderThePointer) {
  click(8, 3, 2);
  ASSERT_TRUE(rowShows(8, 1, "A.TXT       \u25C4")) << tmux.capture();
  click(9, 3, 2);
  ASSERT_TRUE(rowShows(9, 1, "B.TXT       \u25C4")) << tmux.capture();
  EXPECT_TRUE(rowShows(1, 1, "B.TXT")) << tmux.capture();
  tmux.sendKeys({"Tab"});
  ASSERT_TRUE(rowShows(8, 1, "A.TXT       \u2502")) << tmux.capture();
  EXPECT_TRUE(rowShows(9, 1, "B.TXT       \u2502")) << tmux.capture();
}

// A folder of 5,000 files F0001 to F5000 (after "." and ".."): the last one
// is reached by PgDn page after page, by PgUp from the first page and by
// the find of `/`.
class ManyPagesInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
    for (int i = 1; i <= 5000; ++i) std::ofstream(folder / fileName(i)) << "file " << i << "\n";
    ASSERT_TRUE(tmux.start("sh -c 'cd " + folder.string() + " && " KESTRAFON_BINARY "'"));
    ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("ROOT")) << tmux.capture();
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
  static std::string fileName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d", i);
    return name;
  }
  // The name in the first cell of the page.
  bool firstCellShows(const std::string& name) {
    return tmux.waitUntil([&](const std::string&) { return columns(tmux.captureLines().at(5), 1, 5) == name; });
  }
  bool lastEntryShown() { return tmux.waitForText("F5000"); }

  fs::path folder;
  TmuxSession tmux;
};

TEST_F(ManyPagesInTmux, TheLastEntryIsReachedByPgDnByPgUpAndByFind) {
  // 5,002 entries make 44 pages; the first name of page p is F(114p - 1).
  for (int page = 1; page < 44; ++page) {
    tmux.sendKeys({"NPage"});
    ASSERT_TRUE(firstCellShows(fileName(114 * page - 1))) << page << "\n" << tmux.capture();
  }
  ASSERT_TRUE(lastEntryShown()) << tmux.capture();
  tmux.sendKeys({"NPage"});
  ASSERT_TRUE(tmux.waitForText("ROOT")) << tmux.capture();

  tmux.sendKeys({"PPage"});
  ASSERT_TRUE(firstCellShows(fileName(114 * 43 - 1))) << tmux.capture();
  ASSERT_TRUE(lastEntryShown()) << tmux.capture();
  tmux.sendKeys({"NPage"});
  ASSERT_TRUE(tmux.waitForText("ROOT")) << tmux.capture();

  tmux.sendKeys({"/"});
  ASSERT_TRUE(tmux.waitForText("Find:")) << tmux.capture();
  // Typed at once: the letters that come while a page is drawn are kept.
  tmux.sendText("f5000");
  ASSERT_TRUE(tmux.waitForText("Find: f5000")) << tmux.capture();
  ASSERT_TRUE(lastEntryShown()) << tmux.capture();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("Pmode:")) << tmux.capture();
  // The letters went to the find: no menu opened.
  EXPECT_EQ(tmux.capture().find("[V]iew"), std::string::npos) << tmux.capture();
}

}  // namespace
}  // namespace kf::e2e
