// The full-screen program's print job and Redirect on one text file, timed
// on the headless console: the file is the only entry of drive C:; the print
// job prints it marked (Tab, P, P) into a printer file, Redirect (R, R)
// writes it to D:\OUT.TXT. Each pass is timed from the key that starts the
// work to the moment the program waits again, and prints its seconds.
//
//   build/screen_job_speed print|redirect FILE [PASSES]
//
// bench/pipeline_speed.sh runs it for two builds side by side.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>

#include "harness/headless_console.h"
#include "shell/kestrafon.h"

namespace {

namespace fs = std::filesystem;

struct RunEnded {};

class Scratch {
 public:
  Scratch() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kf-screen-bench-XXXXXX";
    if (mkdtemp(pattern.data())) root = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }
  fs::path root;
};

// One pass; -1 when the work left no output of the right kind.
double pass(bool print, const fs::path& source, const fs::path& out) {
  std::error_code ignored;
  fs::remove_all(out, ignored);
  fs::create_directories(out / "home");
  kf::HeadlessConsole console;
  std::deque<kf::InputEvent> script;
  script.push_back(kf::InputEvent::ofKey(kf::keys::enter));  // the title screen
  if (print) {
    script.push_back(kf::InputEvent::ofKey(kf::keys::tab));
    script.push_back(kf::InputEvent::ofKey(kf::asciiKey('p')));
  } else {
    script.push_back(kf::InputEvent::ofKey(kf::asciiKey('r')));
    script.push_back(kf::InputEvent::ofKey(kf::asciiKey('r')));
    for (char c : std::string("D:\\OUT.TXT")) script.push_back(kf::InputEvent::ofKey(kf::asciiKey(c)));
  }
  const size_t startAt = script.size();
  script.push_back(print ? kf::InputEvent::ofKey(kf::asciiKey('p')) : kf::InputEvent::ofKey(kf::keys::enter));
  size_t fed = 0;
  std::chrono::steady_clock::time_point start, end;
  console.setIdleHandler([&] {
    if (fed == script.size()) {
      end = std::chrono::steady_clock::now();
      throw RunEnded{};
    }
    if (fed == startAt) start = std::chrono::steady_clock::now();
    console.feed(script[fed++]);
  });
  kf::ProgramSetup setup;
  setup.drives['C'] = source.string();
  setup.drives['D'] = out.string();
  setup.startDirectory = source.string();
  setup.mouse = false;
  setup.environment = {"HOME=" + (out / "home").string(), "KESTRAFON_PRINTER=" + (out / "printer.out").string()};
  {
    kf::Kestrafon app(console, setup);
    try {
      app.run();
    } catch (const RunEnded&) {
    }
  }
  const fs::path written = out / (print ? "printer.out" : "OUT.TXT");
  if (!fs::exists(written) || fs::file_size(written) == 0) return -1;
  return std::chrono::duration<double>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || (std::string(argv[1]) != "print" && std::string(argv[1]) != "redirect")) {
    std::fprintf(stderr, "usage: %s print|redirect FILE [PASSES]\n", argv[0]);
    return 2;
  }
  const bool print = std::string(argv[1]) == "print";
  const int passes = argc > 3 ? std::atoi(argv[3]) : 1;
  Scratch scratch;
  if (scratch.root.empty()) return 2;
  const fs::path source = scratch.root / "C";
  fs::create_directories(source);
  std::error_code failed;
  fs::create_symlink(fs::absolute(argv[2]), source / "BIG.TXT", failed);
  if (failed) fs::copy_file(argv[2], source / "BIG.TXT", failed);
  if (failed) {
    std::fprintf(stderr, "cannot place %s\n", argv[2]);
    return 2;
  }
  for (int i = 0; i < passes; ++i) {
    const double seconds = pass(print, source, scratch.root / "D");
    if (seconds < 0) {
      std::fprintf(stderr, "the %s pass wrote nothing\n", argv[1]);
      return 1;
    }
    std::printf("%.3f\n", seconds);
  }
  return 0;
}
