// A folder of 100,000 entries read into the file list and its first page
// drawn, as the full redraw does it, side by side with `ls -f | wc -l` of
// the same folder: the first visit (no names known yet) and Ctrl-R (the
// folder read again), each reported in milliseconds and as a ratio to
// `ls -f`.
//
//   build/large_folder_bench [--benchmark_repetitions=N]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/headless_console.h"
#include "shell/kestrafon.h"

namespace {

constexpr int entryCount = 100000;
constexpr int folderCount = 40;

// 40 folders and 99,960 files: short names, long names that need aliases,
// names with several dots and names that clash ignoring case; every
// seventh file has a size.
class LargeFolder {
 public:
  LargeFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kf-large-bench-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return;
    root_ = buffer.data();
    for (int i = 0; i < entryCount; ++i) {
      const std::string n = std::to_string(i);
      if (i < folderCount) {
        std::filesystem::create_directory(root_ + "/Folder " + n);
        continue;
      }
      std::string name;
      switch (i % 4) {
        case 0: name = "F" + n + ".TXT"; break;
        case 1: name = "a rather long file name " + n + ".text"; break;
        case 2: name = "report-" + n + ".tar.gz"; break;
        default: name = "Case" + std::to_string(i / 8) + (i % 8 == 3 ? ".c" : ".C"); break;
      }
      const int fd = ::open((root_ + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd < 0) continue;
      if (i % 7 == 0 && ftruncate(fd, i) != 0) ok_ = false;
      ::close(fd);
    }
    // A folder being browsed is a settled one: the file services list a
    // folder changed in the last moments afresh at every look.
    const timeval settled[2] = {{1000000000, 0}, {1000000000, 0}};
    ::utimes(root_.c_str(), settled);
  }
  ~LargeFolder() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  bool ok() const { return ok_ && !root_.empty(); }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
  bool ok_ = true;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median time of `ls -f FOLDER | wc -l`, started from a shell as a user
// would type it.
double lsSeconds(const std::string& folder, long& counted) {
  std::vector<double> times;
  for (int run = 0; run < 7; ++run) {
    const auto start = std::chrono::steady_clock::now();
    FILE* p = popen(("ls -f '" + folder + "' | wc -l").c_str(), "r");
    if (!p) return 0;
    if (std::fscanf(p, "%ld", &counted) != 1) counted = 0;
    pclose(p);
    times.push_back(secondsSince(start));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// What the full redraw does from the read to the information line.
void redraw(kf::Kestrafon& app) {
  app.browser.readDirectory();
  app.browser.showFirstPage();
  app.browser.drawListFrame();
  app.browser.fetchHeaderPath();
  app.browser.drawHeader();
  app.browser.info.showInfoLine(app.settings.cursorAttr);
}

std::unique_ptr<kf::Kestrafon> programIn(kf::HeadlessConsole& console, const std::string& folder) {
  kf::ProgramSetup setup;
  setup.drives['C'] = "/";
  setup.startDirectory = folder;
  auto app = std::make_unique<kf::Kestrafon>(console, setup);
  app->settings.sortKeyLength = 12;
  return app;
}

void report(benchmark::State& state, double seconds, double ls, long lsEntries, const kf::Kestrafon& app) {
  state.counters["ms"] = seconds * 1000 / static_cast<double>(state.iterations());
  state.counters["ls_f_ms"] = ls * 1000;
  state.counters["ls_f_entries"] = static_cast<double>(lsEntries);
  state.counters["ratio_to_ls_f"] = seconds / static_cast<double>(state.iterations()) / ls;
  // Every entry, with "." and "..".
  if (app.browser.entryCount != entryCount + 2) state.SkipWithError("the list does not hold every entry");
}

// The first visit: a program that has not looked into the folder yet.
void firstVisit(benchmark::State& state, const LargeFolder& folder, double ls, long lsEntries) {
  kf::HeadlessConsole console;
  double total = 0;
  std::unique_ptr<kf::Kestrafon> app;
  for (auto _ : state) {
    app = programIn(console, folder.root());
    const auto start = std::chrono::steady_clock::now();
    redraw(*app);
    const double took = secondsSince(start);
    state.SetIterationTime(took);
    total += took;
  }
  report(state, total, ls, lsEntries, *app);
}

// Ctrl-R: the same folder read again and redrawn.
void readAgain(benchmark::State& state, const LargeFolder& folder, double ls, long lsEntries) {
  kf::HeadlessConsole console;
  std::unique_ptr<kf::Kestrafon> app = programIn(console, folder.root());
  redraw(*app);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    redraw(*app);
    const double took = secondsSince(start);
    state.SetIterationTime(took);
    total += took;
  }
  report(state, total, ls, lsEntries, *app);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  LargeFolder folder;
  if (!folder.ok()) {
    std::fprintf(stderr, "could not make the folder\n");
    return 1;
  }
  long lsEntries = 0;
  const double ls = lsSeconds(folder.root(), lsEntries);
  benchmark::RegisterBenchmark("FirstVisitOf100000Entries", firstVisit, std::cref(folder), ls, lsEntries)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("CtrlROf100000Entries", readAgain, std::cref(folder), ls, lsEntries)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
