// The viewer's search through a text file of 1 GB for a word it does not
// hold (so it reads all of it), side by side with `grep -c` and `grep -ic`
// of the same word in the same file.
//
//   build/viewer_search_bench [SIZE_MB] [RUNS]        (defaults 1024 and 3)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench_text.h"
#include "harness/headless_console.h"
#include "shell/kestrafon.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* absentWord = "zebra";

// Opens the only file of `folder` in the viewer, asks for the word, and
// returns the seconds from Enter to the next wait for input ("Not found").
double searchSeconds(const fs::path& folder) {
  kf::HeadlessConsole console;
  kf::ProgramSetup setup;
  setup.drives['C'] = folder.string();
  setup.startDirectory = folder.string();
  kf::Kestrafon app(console, setup);
  app.browser.readDirectory();
  app.browser.showFirstPage();
  app.screen.CursorPos = {5, 1};
  std::vector<kf::KeyCode> keys = {kf::asciiKey('/')};
  for (const char* c = absentWord; *c; ++c) keys.push_back(kf::asciiKey(*c));
  keys.push_back(kf::keys::enter);
  size_t next = 0;
  int after = 0;
  Clock::time_point pressed, shown;
  console.setIdleHandler([&] {
    if (next < keys.size()) {
      if (keys[next] == kf::keys::enter) pressed = Clock::now();
      console.feed(kf::InputEvent::ofKey(keys[next++]));
      return;
    }
    if (after++ == 0) shown = Clock::now();
    console.feed(kf::InputEvent::ofKey(kf::keys::esc));
  });
  app.viewer.viewFile();
  if (after == 0) return -1;
  return std::chrono::duration<double>(shown - pressed).count();
}

// grep with its output thrown away; exit status 1 (no match) is a result.
double grepSeconds(std::vector<std::string> args) {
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
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t sizeMb = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/kf-search-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path work = pattern;
  struct Cleanup {
    fs::path path;
    ~Cleanup() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
  } cleanup{work};
  const fs::path text = work / "TEXT.TXT";
  std::fprintf(stderr, "making a text file of %llu MB...\n", static_cast<unsigned long long>(sizeMb));
  writeText(text, sizeMb << 20);

  std::vector<double> viewer, grep, grepFolded;
  for (int i = 0; i < runs; ++i) {
    grep.push_back(grepSeconds({"grep", "-c", absentWord, text.string()}));
    grepFolded.push_back(grepSeconds({"grep", "-ic", absentWord, text.string()}));
    viewer.push_back(searchSeconds(work));
  }
  const double v = median(viewer), g = median(grep), gi = median(grepFolded);
  if (v < 0 || g < 0 || gi < 0) {
    std::fprintf(stderr, "a run failed\n");
    return 2;
  }
  std::printf("search in the viewer, %llu MB  %8.3f s  (median of %d)\n", static_cast<unsigned long long>(sizeMb), v,
              runs);
  std::printf("grep -c                       %8.3f s\n", g);
  std::printf("grep -ic                      %8.3f s\n", gi);
  std::printf("viewer / grep -c              %8.2f\n", v / g);
  std::printf("viewer / grep -ic             %8.2f\n", v / gi);
  return 0;
}
