// Copying 1 GB of marked files (64 files of 16 MB) through the program's F,
// C, typed-path command on the headless console, side by side with `cp` of
// the same files, in one run. Each pass copies into an empty folder; the
// passes alternate and the medians are compared. Exits with 1 when the
// program takes more than 1.5 times what cp takes.
//
//   build/copy_speed [--benchmark_repetitions=N ...]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/headless_console.h"
#include "shell/kestrafon.h"

namespace {

namespace fs = std::filesystem;
constexpr int fileCount = 64;
constexpr size_t fileSize = size_t{16} << 20;
constexpr double allowedRatio = 1.5;

class Folders {
 public:
  Folders() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kf-copy-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    root = pattern;
    fs::create_directory(root / "SRC");
    std::vector<char> block(1 << 20);
    for (int i = 0; i < fileCount; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%03d.BIN", i);
      const int fd = ::open((root / "SRC" / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
      for (size_t done = 0; done < fileSize; done += block.size()) {
        for (size_t j = 0; j < block.size(); j += 4096) block[j] = static_cast<char>(i + done / 4096 + j);
        if (::write(fd, block.data(), block.size()) < 0) break;
      }
      ::close(fd);
    }
    ::sync();
  }
  ~Folders() {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }
  // An empty folder to copy into; the copies of the pass before are removed
  // and written out first, so that no pass pays for another's writeback.
  fs::path freshTarget(const std::string& name) {
    std::error_code ignored;
    fs::remove_all(root / name, ignored);
    fs::create_directory(root / name);
    ::sync();
    return root / name;
  }
  bool complete(const fs::path& folder) {
    int files = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
      if (e.file_size() != fileSize) return false;
      ++files;
    }
    return files == fileCount;
  }
  fs::path root;
};

std::string dosPath(const fs::path& p) {
  std::string s = p.string();
  std::replace(s.begin(), s.end(), '/', '\\');
  return s;
}

// Thrown from the console's wait to end the program's run.
struct RunEnded {};

// The program on SRC: the title screen, Tab to mark every file of the page,
// F, C, the typed target and Enter; timed from the Enter to the moment the
// program waits again.
double copyWithKestrafon(const fs::path& source, const fs::path& target) {
  kf::HeadlessConsole console;
  std::deque<kf::InputEvent> script;
  script.push_back(kf::InputEvent::ofKey(kf::keys::enter));
  script.push_back(kf::InputEvent::ofKey(kf::keys::tab));
  script.push_back(kf::InputEvent::ofKey(kf::asciiKey('f')));
  script.push_back(kf::InputEvent::ofKey(kf::asciiKey('c')));
  for (char c : dosPath(target)) script.push_back(kf::InputEvent::ofKey(kf::asciiKey(c)));
  const size_t enterAt = script.size();
  script.push_back(kf::InputEvent::ofKey(kf::keys::enter));
  size_t fed = 0;
  std::chrono::steady_clock::time_point start, end;
  console.setIdleHandler([&] {
    if (fed == script.size()) {
      end = std::chrono::steady_clock::now();
      throw RunEnded{};
    }
    if (fed == enterAt) start = std::chrono::steady_clock::now();
    console.feed(script[fed++]);
  });
  kf::ProgramSetup setup;
  setup.drives['C'] = "/";
  setup.startDirectory = source.string();
  setup.mouse = false;
  kf::Kestrafon app(console, setup);
  try {
    app.run();
  } catch (const RunEnded&) {
  }
  return std::chrono::duration<double>(end - start).count();
}

double copyWithCp(const fs::path& source, const fs::path& target) {
  const std::string command = "cp --preserve=timestamps " + source.string() + "/* " + target.string();
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const auto end = std::chrono::steady_clock::now();
  return status == 0 ? std::chrono::duration<double>(end - start).count() : -1;
}

// One pass of a copy; the medians are taken over the passes in main.
void pass(benchmark::State& state, Folders& folders, bool program, std::vector<double>& times) {
  for (auto _ : state) {
    const fs::path target = folders.freshTarget(program ? "KF" : "CP");
    const double seconds =
        program ? copyWithKestrafon(folders.root / "SRC", target) : copyWithCp(folders.root / "SRC", target);
    if (seconds < 0 || !folders.complete(target)) state.SkipWithError("a file was not copied whole");
    state.SetIterationTime(seconds);
    times.push_back(seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * fileCount * static_cast<int64_t>(fileSize));
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Folders folders;
  if (folders.root.empty() || !folders.complete(folders.root / "SRC")) {
    std::fprintf(stderr, "could not make the 1 GB of source files\n");
    return 2;
  }
  std::vector<double> program, cp;
  // The passes alternate, so that both meet the same state of the machine.
  constexpr int passes = 5;
  for (int i = 1; i <= passes; ++i) {
    benchmark::RegisterBenchmark(("copy_1GB/kestrafon/" + std::to_string(i)).c_str(),
                                 [&](benchmark::State& s) { pass(s, folders, true, program); })
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("copy_1GB/cp/" + std::to_string(i)).c_str(),
                                 [&](benchmark::State& s) { pass(s, folders, false, cp); })
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (program.empty() || cp.empty() || median(cp) <= 0) return 2;
  const double ratio = median(program) / median(cp);
  std::printf("median of %zu passes: kestrafon %.0f ms, cp %.0f ms, ratio %.2f (at most %.1f)\n", program.size(),
              median(program) * 1000, median(cp) * 1000, ratio, allowedRatio);
  return ratio <= allowedRatio ? 0 : 1;
}
