// Copy, delete and rename in a real terminal: the program in tmux on real
// folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/e2e_support.h"
#include "e2e/tmux_session.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;


int64_t modified(const fs::path& p) {
  struct stat st {};
  return stat(p.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : -1;
}

bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 250; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// SRC holds A.TXT, B.TXT and C.TXT (listed after "." and ".." on rows 7 to
// 9); DST is empty. The program starts in SRC.
class FileOpsInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
    fs::create_directories(folder / "SRC");
    fs::create_directories(folder / "DST");
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
      std::ofstream(folder / "SRC" / name) << "text of " << name << "\r\n";
      const timeval times[2] = {{oldStamp, 0}, {oldStamp, 0}};
      utimes((folder / "SRC" / name).c_str(), times);
    }
    ASSERT_TRUE(tmux.start("sh -c 'cd " + (folder / "SRC").string() + " && " KESTRAFON_BINARY "'"));
    ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("PATH:")) << tmux.capture();
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }
  bool rowShows(int row, size_t col, const std::string& text) {
    return tmux.waitUntil(
        [&](const std::string&) { return columns(tmux.captureLines().at(row), col, text.size()) == text; });
  }
  // A click on the file of list row `row`, then wait until the information
  // line names it.
  bool barTo(int row, const std::string& name) {
    const std::string at = "0;5;" + std::to_string(row + 1);
    tmux.sendBytes("\x1b[<" + at + "M");
    tmux.sendBytes("\x1b[<" + at + "m");
    return rowShows(1, 1, name);
  }
  // The DOS form of a host folder: C: is the host's root.
  std::string dosPath(const fs::path& p) {
    std::string s = p.string();
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }

  fs::path folder;
  TmuxSession tmux;
};

TEST_F(FileOpsInTmux, TwoMarkedFilesArriveInATypedFolderWithTheirDates) {
  ASSERT_TRUE(barTo(7, "A.TXT")) << tmux.capture();
  tmux.sendKeys({"Space"});
  ASSERT_TRUE(rowShows(7, 13, "\u25C4")) << tmux.capture();
  ASSERT_TRUE(barTo(9, "C.TXT")) << tmux.capture();
  tmux.sendKeys({"Space"});
  ASSERT_TRUE(rowShows(9, 13, "\u25C4")) << tmux.capture();
  tmux.sendKeys({"f"});
  ASSERT_TRUE(tmux.waitForText("[C]opy   mark files")) << tmux.capture();
  tmux.sendKeys({"c"});
  ASSERT_TRUE(tmux.waitForText("Enter path to copy to:")) << tmux.capture();
  const std::string target = dosPath(folder / "DST");
  // In pieces, as a user types: the keyboard buffer holds 15 keys.
  for (size_t at = 0; at < target.size(); at += 8) {
    tmux.sendText(target.substr(at, 8));
    ASSERT_TRUE(tmux.waitForText(target.substr(0, at + 8))) << tmux.capture();
  }
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(eventually([&] { return fs::exists(folder / "DST" / "C.TXT"); })) << tmux.capture();
  ASSERT_TRUE(tmux.waitForTextGone("Enter path")) << tmux.capture();
  for (const char* name : {"A.TXT", "C.TXT"}) {
    std::ifstream in(folder / "DST" / name);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("text of ") + name + "\r\n");
    EXPECT_EQ(modified(folder / "DST" / name), oldStamp) << name;
  }
  EXPECT_FALSE(fs::exists(folder / "DST" / "B.TXT"));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder / "DST"), fs::directory_iterator()), 2);
  // The copied files lost their marks.
  EXPECT_TRUE(rowShows(7, 13, "\u2502")) << tmux.capture();
  EXPECT_TRUE(rowShows(9, 13, "\u2502")) << tmux.capture();
}

// A path of close to 200 characters pasted at the Dir prompt in one write:
// it scrolls inside the frame and arrives whole.
TEST_F(FileOpsInTmux, APastedLongPathAtTheDirPromptStaysInItsFrameAndArrivesWhole) {
  fs::path deep = folder;
  for (int i = 10; dosPath(deep / "FOLDER00").size() <= 200; ++i) deep /= "FOLDER" + std::to_string(i);
  fs::create_directories(deep);
  std::ofstream(deep / "DEEP.TXT") << "deep\r\n";
  const std::string path = dosPath(deep);
  ASSERT_GT(path.size(), 190u);
  ASSERT_TRUE(barTo(7, "A.TXT")) << tmux.capture();
  tmux.sendKeys({"d"});
  ASSERT_TRUE(tmux.waitForText("[D] change Dir")) << tmux.capture();
  tmux.sendKeys({"d"});
  ASSERT_TRUE(tmux.waitForText("Enter new path:")) << tmux.capture();
  const std::vector<std::string> before = tmux.captureLines();
  tmux.sendText(path);
  // The field holds the end of the path; the frame and the status line
  // below it are as they were.
  ASSERT_TRUE(rowShows(22, 1, path.substr(path.size() - 69))) << tmux.capture();
  const std::vector<std::string> during = tmux.captureLines();
  EXPECT_EQ(columns(during.at(22), 71, 9), columns(before.at(22), 71, 9));
  EXPECT_EQ(during.at(23), before.at(23));
  EXPECT_EQ(during.at(24), before.at(24));
  tmux.sendKeys({"Enter"});
  EXPECT_TRUE(tmux.waitForText("DEEP.TXT")) << tmux.capture();
  EXPECT_TRUE(tmux.waitForTextGone("Enter new path:")) << tmux.capture();
}

TEST_F(FileOpsInTmux, AltDDeletesTheFileUnderTheBarAndAltRRenamesOne) {
  ASSERT_TRUE(barTo(7, "A.TXT")) << tmux.capture();
  tmux.sendKeys({"M-d"});
  ASSERT_TRUE(rowShows(1, 8, " DELETE this FILE?  (y/n) ")) << tmux.capture();
  tmux.sendKeys({"y"});
  ASSERT_TRUE(eventually([&] { return !fs::exists(folder / "SRC" / "A.TXT"); })) << tmux.capture();
  EXPECT_TRUE(rowShows(7, 13, "\u2592")) << tmux.capture();

  ASSERT_TRUE(barTo(8, "B.TXT")) << tmux.capture();
  tmux.sendKeys({"M-r"});
  ASSERT_TRUE(tmux.waitForText(" RENAME ")) << tmux.capture();
  ASSERT_TRUE(tmux.waitForText("B.TXT > to:")) << tmux.capture();
  tmux.sendText("NEW.TXT");
  ASSERT_TRUE(tmux.waitForText("NEW.TXT")) << tmux.capture();
  tmux.sendKeys({"Enter"});
  ASSERT_TRUE(eventually([&] { return fs::exists(folder / "SRC" / "NEW.TXT"); })) << tmux.capture();
  EXPECT_FALSE(fs::exists(folder / "SRC" / "B.TXT"));
  // The list was read again: A.TXT is gone, NEW.TXT is there.
  EXPECT_TRUE(rowShows(7, 1, "C.TXT")) << tmux.capture();
  EXPECT_TRUE(rowShows(8, 1, "NEW.TXT")) << tmux.capture();
}

}  // namespace
}  // namespace kf::e2e
