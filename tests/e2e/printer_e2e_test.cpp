// The real program in a real terminal, printing into a command that takes
// about 100 KB a second: Esc brings the abort question at once although the
// printer holds the job back, and after Esc Esc the list is back at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/e2e_support.h"
#include "e2e/tmux_session.h"
#include "harness/sanitizers.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class SlowPrinterInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
    std::ofstream big(folder / "BIG.TXT", std::ios::binary);
    for (int i = 1; i <= 40000; ++i) big << "line " << i << " of a file that takes minutes to print\r\n";
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
  fs::path folder;
  TmuxSession tmux;
};

TEST_F(SlowPrinterInTmux, EscIsHeardAtOnceAndEscEscLeavesAtOnce) {
  std::ofstream(folder / "run.sh") << "cd '" << folder.string() << "'\n"
                                    << "export KESTRAFON_PRINTER='|while [ \"$(head -c 5000 | wc -c)\" -gt 0 ]; "
                                       "do sleep 0.05; done'\n"
                                    << "exec " KESTRAFON_BINARY "\n";
  ASSERT_TRUE(tmux.start("sh '" + (folder / "run.sh").string() + "'"));
  ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("BIG.TXT")) << tmux.capture();
  // A click on BIG.TXT (row 7) puts the bar there; P P prints it.
  tmux.sendBytes("\x1b[<0;3;8M");
  tmux.sendBytes("\x1b[<0;3;8m");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tmux.sendText("p");
  ASSERT_TRUE(tmux.waitForText("[P]rint")) << tmux.capture();
  tmux.sendText("p");
  ASSERT_TRUE(tmux.waitForText("BIG.TXT      \xE2\x95\x91")) << tmux.capture();  // the name to confirm
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("Printing.. Press [Esc] to abort")) << tmux.capture();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));

  const Clock::time_point pressed = Clock::now();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForText("[Esc] Abort ALL  [T]his file or  [C]ontinue", 3000)) << tmux.capture();
  const double heardMs = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
  // The question's five short delays pass before it takes the answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const Clock::time_point answered = Clock::now();
  tmux.sendKeys({"Escape"});
  ASSERT_TRUE(tmux.waitForTextGone("Printing.. Press [Esc] to abort", 3000)) << tmux.capture();
  const double backMs = std::chrono::duration<double, std::milli>(Clock::now() - answered).count();

  RecordProperty("heard_ms", std::to_string(heardMs));
  RecordProperty("back_ms", std::to_string(backMs));
  // On the test's clock, through tmux and its screen captures, which add
  // their own delay to the program's (its tenth of a second is measured on
  // the headless console, PrinterWait.EscAtASlowReaderBringsTheQuestionAtOnce).
  // Under the sanitizers every byte costs several times more, so there the
  // question only has to come.
  if (!kf::test::underSanitizers) {
    EXPECT_LT(heardMs, 250.0);
  }
  EXPECT_LT(backMs, 1000.0);
}

// Where a job went stays on the strip until the next key, which then does
// what it always does.
TEST(PrintedIntoInTmux, StaysUntilTheNextKeyWhichActsAsEver) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  struct Folders {
    fs::path list = makeTempFolder(), spool = makeTempFolder();
    ~Folders() {
      std::error_code ignored;
      if (!list.empty()) fs::remove_all(list, ignored);
      if (!spool.empty()) fs::remove_all(spool, ignored);
    }
  } folders;
  const fs::path& folder = folders.list;
  const fs::path& spool = folders.spool;
  ASSERT_FALSE(folder.empty());
  ASSERT_FALSE(spool.empty());
  std::ofstream(folder / "A.TXT", std::ios::binary) << "hello\r\n";
  TmuxSession tmux;
  const std::string printerFile = (spool / "printer.out").string();
  ASSERT_TRUE(tmux.start("sh -c 'cd " + folder.string() + " && KESTRAFON_PRINTER=" + printerFile +
                         " exec " KESTRAFON_BINARY "'"));
  ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(tmux.waitForText("A.TXT")) << tmux.capture();
  // A click on A.TXT (row 7) puts the bar there; P P and Enter print it.
  tmux.sendBytes("\x1b[<0;3;8M");
  tmux.sendBytes("\x1b[<0;3;8m");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  tmux.sendText("p");
  ASSERT_TRUE(tmux.waitForText("[P]rint")) << tmux.capture();
  tmux.sendText("p");
  ASSERT_TRUE(tmux.waitForText("A.TXT        \xE2\x95\x91")) << tmux.capture();
  tmux.sendKeys({"Enter"});
  const std::string shown = "Printed into " + printerFile;
  ASSERT_TRUE(tmux.waitForText(shown)) << tmux.capture();
  // Well past the moment it used to stay for.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_NE(tmux.capture().find(shown), std::string::npos) << tmux.capture();
  tmux.sendText("v");
  EXPECT_TRUE(tmux.waitForText("[V]iew file")) << tmux.capture();
  EXPECT_EQ(tmux.capture().find(shown), std::string::npos) << tmux.capture();
  EXPECT_NE(slurp(spool / "printer.out").find("hello\r\n"), std::string::npos);
}

// The job written to a terminal comes as text: the frame and the file's own
// line drawing in box-drawing characters, and the lines one under another.
TEST(TextFormInTmux, AJobToATerminalShowsItsFrameAndLines) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  struct Folder {
    fs::path path = makeTempFolder();
    ~Folder() {
      std::error_code ignored;
      if (!path.empty()) fs::remove_all(path, ignored);
    }
  } folder;
  ASSERT_FALSE(folder.path.empty());
  std::ofstream(folder.path / "a.txt", std::ios::binary) << "\xC9\xCD\xBB first\r\nsecond\r\n";
  TmuxSession tmux;
  ASSERT_TRUE(tmux.start("sh -c 'cd " + folder.path.string() + " && exec " KESTRAFON_BINARY
                         " --print --line-numbers --output - a.txt'"));
  ASSERT_TRUE(tmux.waitForExit()) << tmux.capture();
  EXPECT_EQ(tmux.exitStatus(), 0);
  // The pane's history too: the dead pane's notice may scroll the first row
  // out of sight.
  const std::string shown = tmux.tmux({"capture-pane", "-p", "-S", "-"}).value_or("");
  std::vector<std::string> lines;
  std::istringstream in(shown);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GE(lines.size(), 8u) << shown;
  EXPECT_EQ(lines[0].rfind("\u250C\u2500\u2500", 0), 0u) << shown;
  EXPECT_EQ(lines[1].rfind("\u2502 Filename:     \u2502 A.TXT", 0), 0u) << shown;
  EXPECT_EQ(lines[6].rfind("    1 \u2554\u2550\u2557 first", 0), 0u) << shown;
  EXPECT_EQ(lines[7].rfind("    2 second", 0), 0u) << shown;
}

}  // namespace
}  // namespace kf::e2e
