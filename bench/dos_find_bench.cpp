// Listing a folder of 10,000 entries with Find First/Next, the way the
// directory scan reads it; reported as time per entry.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hostfs/dos.h"

namespace {

constexpr int entryCount = 10000;

// A folder of short names, long names that need aliases, and names that
// clash ignoring case, removed again at the end.
class BigFolder {
 public:
  BigFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kf-find-bench-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer ending in a null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // On failure root_ stays empty, which the benchmark checks for and the destructor takes as
    // nothing to remove.
    if (!mkdtemp(buffer.data())) return;
    root_ = buffer.data();
    for (int i = 0; i < entryCount; ++i) {
      std::string name;
      switch (i % 4) {
        case 0: name = "F" + std::to_string(i) + ".TXT"; break;
        case 1: name = "a rather long file name " + std::to_string(i) + ".text"; break;
        case 2: name = "report-" + std::to_string(i) + ".tar.gz"; break;
        // Here i is 3, 7, 11 and so on, and i / 8 gives two neighbours the same number: 3 makes
        // Case0.c and 7 makes Case0.C, so the host must tell case apart to hold both.
        default: name = "Case" + std::to_string(i / 8) + (i % 8 == 3 ? ".c" : ".C"); break;
      }
      int fd = ::open((root_ + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      // A file that could not be made is passed over here; the count after the timed loop then
      // comes out short.
      if (fd >= 0) ::close(fd);
    }
  }
  ~BigFolder() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

void findOverTenThousandEntries(benchmark::State& state) {
  BigFolder folder;
  if (folder.root().empty()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  kf::Dos dos({{'C', folder.root()}}, {});
  uint8_t record[kf::FindRecord::size] = {};
  int64_t found = 0;
  for (auto _ : state) {
    kf::FindRecord dta{record};
    for (kf::DosStatus s = dos.findFirst("*.*", 0x10, dta); s.ok(); s = dos.findNext(dta)) ++found;
    benchmark::ClobberMemory();
  }
  // found adds up over all passes, so three passes must give exactly 30,000.
  if (found != static_cast<int64_t>(state.iterations()) * entryCount) state.SkipWithError("listing incomplete");
  state.SetItemsProcessed(found);
  // A rate is found divided by seconds, and inverting it gives seconds per entry: 20,000 entries
  // in 0.04 s show as 2 microseconds.
  state.counters["time_per_entry"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(findOverTenThousandEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
