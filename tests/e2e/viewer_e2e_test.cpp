// The viewer and the redirect in a real terminal: keys and SGR mouse
// reports through tmux, the screen read back, the target file on the disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/e2e_support.h"
#include "e2e/tmux_session.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

// Drive C: is the test folder itself, so its files start on row 5.
class ViewerInTmux : public ::testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, but TearDown still runs.
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
  }
  void TearDown() override {
    std::error_code ignored;
    // folder is still empty after a skip, and then there is nothing to remove. The error code
    // overload reports a failure without throwing.
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
  void write(const std::string& name, const std::string& content) {
    // The stream is a temporary, closed at the end of the statement, so the content is written out
    // before the next step. Binary mode keeps line ends as given.
    std::ofstream(folder / name, std::ios::binary) << content;
  }
  // Goes past the first screen to the main one, waiting for each, so that a test's first key is
  // not taken by the wrong screen. Files are written before this call. A failed ASSERT returns
  // from this helper only, not from the test.
  void start() {
    ASSERT_TRUE(tmux.start("sh -c 'cd " + folder.string() + " && KESTRAFON_DRIVES=C=" + folder.string() + " " +
                           KESTRAFON_BINARY "'"));
    ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("All Mark Tog")) << tmux.capture();
  }
  void click(int row, int col) {
    // SGR reports count from 1 and give the column first, while row and col here count from 0:
    // click(24, 37) sends 0;38;25, once with M for the press and once with m for the release.
    const std::string at = "0;" + std::to_string(col + 1) + ";" + std::to_string(row + 1);
    tmux.sendBytes("\x1b[<" + at + "M");
    tmux.sendBytes("\x1b[<" + at + "m");
  }
  bool rowStarts(int row, const std::string& text) {
    // Polls, because the screen follows a key with some delay. rfind from position 0 matches only
    // at the start of the row, and the rest of the row may hold more text. at() throws when the
    // capture has fewer rows.
    return tmux.waitUntil([&](const std::string&) { return tmux.captureLines().at(row).rfind(text, 0) == 0; });
  }
  // Every row but the information line, whose free space may change.
  std::string listRows() {
    std::vector<std::string> lines = tmux.captureLines();
    lines.erase(lines.begin() + 1);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
  }
  fs::path folder;
  TmuxSession tmux;
};

std::string numbered(int n) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\n";
  return s;
}

TEST_F(ViewerInTmux, TheViewMenuOpensTheViewerThatPagesWithKeysAndClicksAndEscReturns) {
  write("A.TXT", numbered(60));
  write("B.TXT", numbered(3));
  start();
  // Taken before any key, to be compared with the list after the viewer has closed.
  const std::string list = listRows();

  tmux.sendKeys({"v"});
  ASSERT_TRUE(tmux.waitForText("[V]iew file")) << tmux.capture();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForTextGone("[V]iew file")) << tmux.capture();
  // Enter on a file opens the same menu that v opened, so both ways in are tried.
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("[V]iew file")) << tmux.capture();
  tmux.sendKeys({"v"});
  ASSERT_TRUE(tmux.waitForText("[~Esc~~]")) << tmux.capture();
  EXPECT_TRUE(rowStarts(0, "line 1")) << tmux.capture();

  tmux.sendKeys({"PageDown"});
  EXPECT_TRUE(rowStarts(0, "line 25")) << tmux.capture();
  tmux.sendKeys({"Down"});
  EXPECT_TRUE(rowStarts(0, "line 26")) << tmux.capture();
  click(24, 37);  // [↓]
  EXPECT_TRUE(rowStarts(0, "line 27")) << tmux.capture();
  click(24, 25);  // [~Page∙Up~]
  EXPECT_TRUE(rowStarts(0, "line 3")) << tmux.capture();
  click(24, 45);  // [~Page∙Dn~]
  EXPECT_TRUE(rowStarts(0, "line 27")) << tmux.capture();
  click(24, 58);  // [~Home~]
  EXPECT_TRUE(rowStarts(0, "line 1")) << tmux.capture();
  // End puts the last line on row 22, not on row 23: with 60 lines the top one is 60 - 22 = 38.
  tmux.sendKeys({"End"});
  EXPECT_TRUE(rowStarts(0, "line 38")) << tmux.capture();
  EXPECT_TRUE(rowStarts(22, "line 60")) << tmux.capture();

  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForTextGone("[~Esc~~]")) << tmux.capture();
  // Compared repeatedly, since the list may still be drawing when the button row has gone.
  EXPECT_TRUE(tmux.waitUntil([&](const std::string&) { return listRows() == list; })) << tmux.capture();
}

TEST_F(ViewerInTmux, RedirectWritesTheTargetTypedAsOnePaste) {
  fs::create_directory(folder / "NOTES");
  write("A.TXT", "first line\r\n\tsecond line\r\n");
  start();
  tmux.sendKeys({"Down"});
  // The information line on row 1 names the entry under the bar. Waiting for A.TXT there makes
  // sure that r acts on the file and not on the folder NOTES.
  ASSERT_TRUE(tmux.waitUntil([&](const std::string&) { return tmux.captureLines().at(1).rfind("\u2551A.TXT", 0) == 0; }))
      << tmux.capture();
  tmux.sendKeys({"r"});
  ASSERT_TRUE(tmux.waitForText("[R]edirect to an ASCII file")) << tmux.capture();
  tmux.sendKeys({"r"});
  ASSERT_TRUE(tmux.waitForText("Enter Filename to Redirect: A.TXT > to:")) << tmux.capture();
  // More characters than the keyboard buffer holds, in one write.
  const std::string target = "NOTES\\a-redirected-copy.txt";
  tmux.sendText(target);
  // The whole name in the input field shows that no character of the paste was lost.
  EXPECT_TRUE(rowStarts(11, "\u2551" + target)) << tmux.capture();
  tmux.sendKeys({"Enter"});
  const fs::path written = folder / "NOTES" / "a-redirected-copy.txt";
  // The file can exist before it is complete, so the size is awaited too: 12 bytes for the first
  // line and 14 for the second, with tab and line ends, make 26.
  ASSERT_TRUE(tmux.waitUntil([&](const std::string&) { return fs::exists(written) && fs::file_size(written) == 26; }))
      << tmux.capture();
  std::ifstream in(written, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "first line\r\n\tsecond line\r\n");
  EXPECT_TRUE(tmux.waitForTextGone("Enter Filename to Redirect")) << tmux.capture();
}

TEST_F(ViewerInTmux, AUtf8FileShowsItsTextAndUGivesTheRawBytes) {
  // The first line has two-byte characters and the second three-byte ones, so both lengths of
  // sequence are tried.
  write("A.TXT", "caf\xC3\xA9 na\xC3\xAFve\n\xE2\x94\x8C\xE2\x94\x80\xE2\x94\x90\n" + numbered(30));
  start();
  tmux.sendKeys({"v"});
  ASSERT_TRUE(tmux.waitForText("[V]iew file")) << tmux.capture();
  tmux.sendKeys({"v"});
  ASSERT_TRUE(tmux.waitForText("[~Esc~~]")) << tmux.capture();
  EXPECT_TRUE(rowStarts(0, "caf\u00E9 na\u00EFve")) << tmux.capture();
  EXPECT_TRUE(rowStarts(1, "\u250C\u2500\u2510")) << tmux.capture();
  // u switches to the raw bytes, where é takes two cells, and a second u switches back to the
  // decoded text.
  tmux.sendKeys({"u"});
  // C3 A9 as code page 437: ├ and ⌐.
  EXPECT_TRUE(rowStarts(0, "caf\u251C\u2310")) << tmux.capture();
  tmux.sendKeys({"u"});
  EXPECT_TRUE(rowStarts(0, "caf\u00E9")) << tmux.capture();
}

TEST_F(ViewerInTmux, SlashFindsATextAndNRepeatsIt) {
  std::string text;
  // Of the 80 lines only 30 and 60 hold the word, with a capital N; the search below types it in
  // lower case, so it must ignore case.
  for (int i = 1; i <= 80; ++i) text += "line " + std::to_string(i) + (i % 30 == 0 ? " Needle" : "") + "\n";
  write("A.TXT", text);
  start();
  tmux.sendKeys({"v"});
  ASSERT_TRUE(tmux.waitForText("[V]iew file")) << tmux.capture();
  tmux.sendKeys({"v"});
  ASSERT_TRUE(tmux.waitForText("[~Esc~~]")) << tmux.capture();
  tmux.sendKeys({"/"});
  ASSERT_TRUE(rowStarts(24, "Find:")) << tmux.capture();
  tmux.sendText("needle");
  tmux.sendKeys({"Enter"});
  EXPECT_TRUE(rowStarts(0, "line 30 Needle")) << tmux.capture();
  EXPECT_TRUE(rowStarts(24, "[~Esc~~]")) << tmux.capture();
  tmux.sendKeys({"n"});
  EXPECT_TRUE(rowStarts(0, "line 60 Needle")) << tmux.capture();
  tmux.sendKeys({"n"});
  EXPECT_TRUE(tmux.waitForText("Not found")) << tmux.capture();
  tmux.sendKeys({"N"});
  EXPECT_TRUE(tmux.waitForTextGone("Not found")) << tmux.capture();
  EXPECT_TRUE(rowStarts(0, "line 30 Needle")) << tmux.capture();
}

// The terminal sends "ï" as UTF-8; the screen takes it as a code page 437
// character, and the file gets the UTF-8 name again.
TEST_F(ViewerInTmux, ARedirectTargetTypedWithAnAccentIsAUtf8Name) {
  write("A.TXT", "accented\r\n");
  start();
  tmux.sendKeys({"Down"});
  ASSERT_TRUE(tmux.waitUntil([&](const std::string&) { return tmux.captureLines().at(1).rfind("\u2551A.TXT", 0) == 0; }))
      << tmux.capture();
  tmux.sendKeys({"r"});
  ASSERT_TRUE(tmux.waitForText("[R]edirect to an ASCII file")) << tmux.capture();
  tmux.sendKeys({"r"});
  ASSERT_TRUE(tmux.waitForText("Enter Filename to Redirect: A.TXT > to:")) << tmux.capture();
  tmux.sendText("na\u00EFve.txt");
  tmux.sendKeys({"Enter"});
  const fs::path written = folder / "na\u00EFve.txt";
  // "accented" and its line end make 10 bytes.
  ASSERT_TRUE(tmux.waitUntil([&](const std::string&) { return fs::exists(written) && fs::file_size(written) == 10; }))
      << tmux.capture();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted. Comparing the whole folder
  // also shows that no second file was made under another spelling, such as the single code page
  // 437 byte 8Bh for ï.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A.TXT", "na\xC3\xAFve.txt"}));
}

}  // namespace
}  // namespace kf::e2e
