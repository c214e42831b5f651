// The viewer's End on a large text file, side by side with `tail -n 24` and
// `wc -l` of the same file (what it takes to show the last page and count
// its lines), and the viewer's peak memory when it goes to the end of a
// 1 GB file. Fails when End takes 2 seconds or more on 100 MB, more than 4
// times tail and wc together, or when the peak reaches 10 MiB.
//
//   build/viewer_bench [SIZE_MB] [RUNS]        (defaults 100 and 5)
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_text.h"
#include "harness/headless_console.h"
#include "shell/kestrafon.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Opens the only file of `folder` in the viewer, presses End, and returns
// the seconds from the key to the next wait for input.
double viewEndSeconds(const fs::path& folder) {
  kf::HeadlessConsole console;
  kf::ProgramSetup setup;
  setup.drives['C'] = folder.string();
  setup.startDirectory = folder.string();
  kf::Kestrafon app(console, setup);
  app.browser.readDirectory();
  app.browser.showFirstPage();
  app.screen.CursorPos = {5, 1};
  int waits = 0;
  Clock::time_point pressed, shown;
  console.setIdleHandler([&] {
    if (waits++ == 0) {
      pressed = Clock::now();
      console.feed(kf::InputEvent::ofKey(kf::keys::end));
    } else {
      if (waits == 2) shown = Clock::now();
      console.feed(kf::InputEvent::ofKey(kf::keys::esc));
    }
  });
  app.viewer.viewFile();
  if (waits < 2) return -1;
  return std::chrono::duration<double>(shown - pressed).count();
}

// Runs a command with its output thrown away; returns the seconds it took.
double runSeconds(std::vector<std::string> args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The peak resident memory (KiB) of a fresh process that opens the file in
// the viewer and goes to its end.
long peakKiB(const char* self, const fs::path& folder) {
  std::vector<std::string> args = {self, "--view-end", folder.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, self, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void warm(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> chunk(1 << 20);
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()))) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--view-end") == 0) return viewEndSeconds(argv[2]) >= 0 ? 0 : 1;
  const uint64_t sizeMb = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/kf-viewer-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path work = pattern, small = work / "small", big = work / "big", huge = work / "huge";
  fs::create_directories(small);
  fs::create_directories(big);
  fs::create_directories(huge);
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } cleanup{work};

  std::fprintf(stderr, "making text files of %llu MB and 1 GB...\n", static_cast<unsigned long long>(sizeMb));
  const fs::path text = big / "TEXT.TXT";
  writeText(text, sizeMb << 20);
  writeText(small / "TEXT.TXT", 1 << 20);
  writeText(huge / "TEXT.TXT", uint64_t{1} << 30);
  warm(text);

  std::vector<double> viewer, tail, wc;
  for (int i = 0; i < runs; ++i) {
    viewer.push_back(viewEndSeconds(big));
    tail.push_back(runSeconds({"tail", "-n", "24", text.string()}));
    wc.push_back(runSeconds({"wc", "-l", text.string()}));
  }
  const double v = median(viewer), t = median(tail), w = median(wc);
  if (v < 0 || t < 0 || w < 0) {
    std::fprintf(stderr, "a run failed\n");
    return 2;
  }
  warm(huge / "TEXT.TXT");
  const long peakSmall = peakKiB(argv[0], small), peakHuge = peakKiB(argv[0], huge);

  std::printf("End in the viewer, %llu MB      %8.3f s  (median of %d)\n", static_cast<unsigned long long>(sizeMb), v,
              runs);
  std::printf("tail -n 24                    %8.3f s\n", t);
  std::printf("wc -l                         %8.3f s\n", w);
  std::printf("viewer / (tail + wc)          %8.2f\n", v / (t + w));
  std::printf("peak memory, End on 1 MB      %8ld KiB\n", peakSmall);
  std::printf("peak memory, End on 1 GB      %8ld KiB\n", peakHuge);

  bool ok = true;
  if (sizeMb == 100 && v >= 2.0) ok = false, std::printf("FAIL: End takes 2 s or more\n");
  if (v > 4 * (t + w)) ok = false, std::printf("FAIL: End takes more than 4 times tail and wc\n");
  if (peakHuge < 0 || peakHuge >= 10 * 1024) ok = false, std::printf("FAIL: the peak reaches 10 MiB\n");
  return ok ? 0 : 1;
}
