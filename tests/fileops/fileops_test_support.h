#pragma once
// The program on a temporary drive with files to copy, move, delete and
// rename: marking by name, the F menu with a typed target, and a record of
// the boxes shown on the way (they close again before the program waits).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../browser/browser_test_support.h"

namespace kf::test {

class FileOpsTest : public ::testing::Test {
 protected:
  // Makes the program (files are written before `run`).
  void make(AppOptions options = {}) {
    app = std::make_unique<TestApp>(std::move(options));
    app->console().setPresentHandler([this](const VideoMemory& video, PointerCell) { record(video); });
  }
  void run() { app->startToMainScreen(); }
  TestApp& t() { return *app; }

  // The list cell of `name` on the page; fails the test when it is not shown.
  CellPos cellOf(const std::string& name) {
    for (int k = 0; k < 114; ++k)
      if (nameOfEntry(t(), k) == name) return {cellRow(k), cellCol(k)};
    ADD_FAILURE() << name << " is not on the page";
    return {};
  }
  void barTo(const std::string& name) {
    const CellPos cell = cellOf(name);
    if (barCell(t()) != cell) t().click(cell.row, cell.col + 2);
  }
  void mark(const std::string& name) {
    barTo(name);
    t().key(keys::space);
  }
  bool marked(const std::string& name) {
    const CellPos cell = cellOf(name);
    return markerGlyph::isMarked(glyphIn(t(), cell.row, cell.col));
  }
  // F, then C or M, the target typed and Enter.
  void copyTo(const std::string& typed, char item = 'c') {
    t().key(asciiKey('f'));
    t().key(asciiKey(item));
    t().type(typed);
    t().key(keys::enter);
  }
  void moveTo(const std::string& typed) { copyTo(typed, 'm'); }

  // Whether any presented screen showed `text` on `row`.
  bool shown(int row, const std::string& text) {
    std::lock_guard lock(seenMutex_);
    return std::any_of(seen_.begin(), seen_.end(),
                       [&](const std::vector<std::string>& rows) { return rows[row].find(text) != std::string::npos; });
  }
  void forgetShown() {
    std::lock_guard lock(seenMutex_);
    seen_.clear();
  }

  // Files of the temporary drive, by host path below its root.
  std::string content(const std::string& relative) { return t().readFile(relative); }
  int64_t modified(const std::string& relative) {
    struct stat st {};
    return stat(t().hostPath(relative).c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : -1;
  }
  // The time the file system gives a file written now (what a copy that
  // takes the moment of the copy gets), read from a file made and removed
  // at the root.
  int64_t fileSystemNow() {
    const std::filesystem::path probe = t().hostPath(".now");
    std::ofstream(probe) << "now";
    const int64_t now = modified(".now");
    std::filesystem::remove(probe);
    return now;
  }
  // The names in a host folder, sorted.
  std::vector<std::string> folderNames(const std::string& relative) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(t().hostPath(relative)))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::unique_ptr<TestApp> app;

 private:
  void record(const VideoMemory& video) {
    std::vector<std::string> rows(25);
    for (int r = 0; r < 25; ++r)
      for (int c = 0; c < 80; ++c) rows[r].push_back(static_cast<char>(video.charAt(r * 80 + c)));
    std::lock_guard lock(seenMutex_);
    seen_.push_back(std::move(rows));
  }
  std::mutex seenMutex_;
  std::vector<std::vector<std::string>> seen_;
};

// The date and time of files written by a test before the program reads
// them: a plain file, not one of today.
constexpr int oldYear = 2020, oldMonth = 6, oldDay = 15;

}  // namespace kf::test
