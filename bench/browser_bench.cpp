// A folder of 1,900 entries read into the file list, sorted and its first
// page drawn on the headless console, as the full redraw does it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/headless_console.h"
#include "shell/kestrafon.h"

namespace {

constexpr int entryCount = 1900;

// 100 folders and 1,800 files with mixed extensions, long names that need
// aliases and names whose host order is not their sorted order.
class ListFolder {
 public:
  ListFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kf-browser-bench-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return;
    root_ = buffer.data();
    const char* extensions[] = {".TXT", ".doc", ".C", ".H", ".md", ""};
    for (int i = 0; i < entryCount; ++i) {
      const std::string number = std::to_string((i * 7919) % entryCount);
      if (i < 100) {
        std::filesystem::create_directory(root_ + "/DIR" + number);
        continue;
      }
      const std::string name = i % 5 == 0 ? "a long file name " + number + ".text"
                                          : (i % 2 ? "n" : "N") + number + extensions[i % 6];
      int fd = ::open((root_ + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
    }
    // A folder being browsed is a settled one: the file services list a
    // folder changed in the last moments afresh at every look.
    const timeval settled[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimes(root_.c_str(), settled);
  }
  ~ListFolder() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

void readSortAndDrawFirstPage(benchmark::State& state, uint8_t sortMode) {
  ListFolder folder;
  kf::HeadlessConsole console;
  kf::ProgramSetup setup;
  setup.drives['C'] = folder.root();
  setup.startDirectory = folder.root();
  kf::Kestrafon app(console, setup);
  app.settings.sortMode = sortMode;
  app.settings.sortKeyLength = sortMode == 1 ? 3 : 12;
  for (auto _ : state) {
    app.browser.readDirectory();
    app.browser.showFirstPage();
    benchmark::DoNotOptimize(app.browser.entryCount);
  }
  if (app.browser.entryCount != entryCount) state.SkipWithError("the folder was not read whole");
}

void BM_ReadSortAndDrawFirstPage_Alpha(benchmark::State& state) { readSortAndDrawFirstPage(state, 0); }
void BM_ReadSortAndDrawFirstPage_Extension(benchmark::State& state) { readSortAndDrawFirstPage(state, 1); }

BENCHMARK(BM_ReadSortAndDrawFirstPage_Alpha)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSortAndDrawFirstPage_Extension)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
