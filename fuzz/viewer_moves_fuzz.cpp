// The viewer's moves: the whole program on the headless console opens a
// file built from the input (up to a few hundred KB, so that the window
// slides both ways and lines can be longer than the window) in the viewer,
// and a fuzzed series of keys and key-line clicks moves through it. After
// every move:
// - the line on row 0 starts a line of the file and is the one that the
//   moves reach counted in lines (Home the first, End the 24th from the
//   end, a page 24 lines, the end shown whole when 12 lines or fewer are
//   left), whatever the window had to read for it;
// - rows 0 to 23 hold what drawing the file from that line puts there:
//   on a cleared area after Home, End and every page that moved, over the
//   picture scrolled by one row after Down and Up, the picture as it was
//   (or the same lines on a cleared area) when nothing moved;
// - row 24 holds the key line.
#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "harness/headless_console.h"
#include "shell/kestrafon.h"

namespace {

constexpr int rows = 24, cols = 80, cells = rows * cols;
constexpr size_t fileLimit = 300'000;
constexpr char keyLine[] =
    "[~Esc~~]            [~Page\xF9Up~] [\x18] [\x19] [~Page\xF9"
    "Dn~]    [~Home~] [~End~]    ";

using Area = std::array<uint8_t, cells>;

// The checking code is not what the fuzzer explores: it takes no coverage
// feedback, which would only slow every run.
#if defined(__clang__)
#define KF_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define KF_NO_COVERAGE
#endif

struct ScriptEnded {};

// The file: the template of the input, where FE c n stands for (n + 1) * 100
// bytes c, written `repeats` times, each copy after its number when the
// input asks for numbers.
KF_NO_COVERAGE std::string buildFile(const std::string& pattern, unsigned repeats, bool numbered) {
  std::string unit;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const auto b = static_cast<uint8_t>(pattern[i]);
    if (b == 0xFE && i + 2 < pattern.size()) {
      unit.append((static_cast<uint8_t>(pattern[i + 2]) + 1u) * 100u, pattern[i + 1]);
      i += 2;
    } else {
      unit.push_back(static_cast<char>(b));
    }
    if (unit.size() > fileLimit) break;
  }
  std::string file;
  for (unsigned r = 0; r < repeats && file.size() < fileLimit; ++r) {
    if (numbered) file += "<" + std::to_string(r) + ">";
    file += unit;
  }
  if (file.size() > fileLimit) file.resize(fileLimit);
  return file;
}

// Draws the file from `top` over `area` as the viewer draws a screen: CR
// is not shown, LF goes to column 0 of the row after the line's first row,
// a tab goes on to the next multiple of 8 of the line's column, a line
// longer than a row runs on into the rows below (where the next line
// writes over it) and what falls below row 23 is not drawn.
KF_NO_COVERAGE void drawOver(Area& area, const std::string& file, size_t top) {
  int row = 0;
  uint64_t column = 0;
  size_t cell = 0, at = top;
  for (;;) {
    uint8_t byte;
    if (cell >= cells) {
      const size_t lf = file.find('\n', at);
      if (lf == std::string::npos) return;
      at = lf + 1;
      byte = '\n';
    } else {
      if (at >= file.size()) return;
      byte = static_cast<uint8_t>(file[at++]);
    }
    if (byte == '\r') continue;
    if (byte == '\n') {
      column = 0;
      if (++row == rows) return;
      cell = static_cast<size_t>(row) * cols;
      continue;
    }
    if (byte == '\t') {
      const int blanks = 8 - static_cast<int>(column % 8);
      for (int i = 0; i < blanks && cell < cells; ++i) area[cell++] = ' ';
      column += blanks;
      continue;
    }
    area[cell++] = byte;
    ++column;
  }
}

Area blankArea() {
  Area a;
  a.fill(' ');
  return a;
}

KF_NO_COVERAGE Area scrolled(const Area& a, bool up) {
  Area out = blankArea();
  if (up)
    std::copy(a.begin() + cols, a.end(), out.begin());
  else
    std::copy(a.begin(), a.end() - cols, out.begin() + cols);
  return out;
}

enum class Move : uint8_t { down, up, pageDown, pageUp, home, end, other };

struct Step {
  Move move;
  bool click;
};

Step stepOf(uint8_t b) {
  const uint8_t kind = b % 13;
  if (kind == 6) return {Move::other, false};
  if (kind < 6) return {static_cast<Move>(kind), false};
  return {static_cast<Move>(kind - 7), true};
}

// The key-line column of each move's button.
int buttonColumn(Move m) {
  switch (m) {
    case Move::down: return 37;
    case Move::up: return 33;
    case Move::pageDown: return 45;
    case Move::pageUp: return 25;
    case Move::home: return 58;
    case Move::end: return 67;
    case Move::other: break;
  }
  return 75;
}

class Check {
 public:
  KF_NO_COVERAGE Check(kf::Kestrafon& program, const std::string& file) : program_(program), file_(file) {
    lineStarts_.push_back(0);
    for (size_t i = 0; i < file.size(); ++i)
      if (file[i] == '\n') lineStarts_.push_back(i + 1);
    lastLine_ = lineStarts_.size() - 1;
    singleScreen_ = lastLine_ < rows;
    endLine_ = singleScreen_ ? 0 : lastLine_ - (rows - 1);
  }

  // The first picture of the file.
  void opened() {
    KF_FUZZ_CHECK(keyLineShown(), "the viewer is open with its key line");
    area_ = shownArea();
    first_ = area_;
    line_ = 0;
    KF_FUZZ_CHECK(program_.viewer.topLineOffset() == 0, "the viewer opens on the first line");
    KF_FUZZ_CHECK(area_ == drawn(blankArea()), "the first picture is the file drawn from its start");
  }

  // After `step`, with `before` the picture it started on.
  void moved(Step step) {
    const Area before = area_;
    const size_t lineBefore = line_;
    line_ = expectedLine(step.move);
    area_ = shownArea();
    const uint64_t top = program_.viewer.topLineOffset();
    KF_FUZZ_CHECK(top <= file_.size(), "the top line lies inside the file");
    KF_FUZZ_CHECK(top == 0 || file_[top - 1] == '\n', "the top line starts a line");
    KF_FUZZ_CHECK(top == lineStarts_[line_], "the top line is the one the moves reach");
    KF_FUZZ_CHECK(keyLineShown(), "row 24 holds the key line");

    const Area clean = drawn(blankArea());
    const bool unmoved = line_ == lineBefore;
    if (step.move == Move::home) KF_FUZZ_CHECK(area_ == first_, "Home shows the first picture again");
    if (singleScreen_) {
      KF_FUZZ_CHECK(area_ == before, "a file of one screen stays as it is");
      return;
    }
    switch (step.move) {
      case Move::home:
      case Move::end:
        KF_FUZZ_CHECK(area_ == clean, "Home and End draw on a cleared area");
        break;
      case Move::pageDown:
      case Move::pageUp:
      case Move::other:
        if (unmoved)
          KF_FUZZ_CHECK(area_ == before || area_ == clean, "a move that moves nothing keeps the picture");
        else
          KF_FUZZ_CHECK(area_ == clean, "a page draws on a cleared area");
        break;
      case Move::down:
      case Move::up:
        if (unmoved)
          KF_FUZZ_CHECK(area_ == before || area_ == clean, "a move that moves nothing keeps the picture");
        else
          KF_FUZZ_CHECK(area_ == clean || area_ == drawn(scrolled(before, step.move == Move::down)),
                        "a line move draws over the picture scrolled by one row");
        break;
    }
  }

 private:
  // The line the viewer shows after the move, counted in lines.
  size_t expectedLine(Move m) const {
    if (singleScreen_) return 0;
    // The drawing of the current picture reached the end of the file.
    const bool endReached = lastLine_ - line_ < rows;
    size_t line = line_;
    switch (m) {
      case Move::home: line = 0; break;
      case Move::end: line = endLine_; break;
      case Move::pageDown:
        if (!endReached) line = std::min(line_ + rows, lastLine_);
        break;
      case Move::pageUp: line = line_ >= rows ? line_ - rows : 0; break;
      case Move::down:
        if (!endReached) line = line_ + 1;
        break;
      case Move::up: line = line_ > 0 ? line_ - 1 : 0; break;
      case Move::other: break;
    }
    // A picture with 12 lines or fewer to the end is followed by End.
    if (lastLine_ - line <= 12) line = endLine_;
    return line;
  }

  Area drawn(Area over) const {
    drawOver(over, file_, lineStarts_[line_]);
    return over;
  }

  KF_NO_COVERAGE Area shownArea() const {
    Area a;
    const auto& video = program_.machine.video();
    for (int i = 0; i < cells; ++i) a[i] = video.bytes[i * 2];
    return a;
  }

  KF_NO_COVERAGE bool keyLineShown() const {
    const auto& video = program_.machine.video();
    for (int c = 0; c < cols && keyLine[c] != 0; ++c)
      if (video.bytes[(rows * cols + c) * 2] != static_cast<uint8_t>(keyLine[c])) return false;
    return true;
  }

  kf::Kestrafon& program_;
  const std::string& file_;
  std::vector<size_t> lineStarts_;
  size_t lastLine_ = 0, endLine_ = 0, line_ = 0;
  bool singleScreen_ = false;
  Area area_{}, first_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::fuzz::Input in(data, size);
  const uint8_t shape = in.byte();
  const unsigned repeats = 1 + (shape & 0x3F) * 8u;
  const bool numbered = shape & 0x40;
  std::vector<Step> steps;
  for (size_t n = in.byte() % 25; n > 0 && !in.empty(); --n) steps.push_back(stepOf(in.byte()));
  const std::string file = buildFile(in.rest(), repeats, numbered);
  if (file.empty()) return 0;  // shows a notice instead

  kf::fuzz::TemporaryFolder folder;
  folder.write("TEXT.TXT", file);
  kf::HeadlessConsole console;
  kf::ProgramSetup setup;
  setup.drives['C'] = folder.path().string();
  setup.startDirectory = folder.path().string();
  setup.environment = {"KESTRAFON_PRINTER=" + (folder.path() / "printer.out").string()};
  kf::Kestrafon program(console, setup);
  Check check(program, file);

  // Enter past the title, V and V: the file under the bar in the viewer.
  const std::array<kf::KeyCode, 3> toViewer = {kf::keys::enter, kf::asciiKey('v'), kf::asciiKey('v')};
  size_t waits = 0;
  console.setIdleHandler([&] {
    if (!console.queueEmpty()) return;
    const size_t wait = waits++;
    if (wait < toViewer.size()) {
      console.feed(kf::InputEvent::ofKey(toViewer[wait]));
      return;
    }
    const size_t done = wait - toViewer.size();
    if (done == 0)
      check.opened();
    else
      check.moved(steps[done - 1]);
    if (done == steps.size()) throw ScriptEnded{};
    const Step step = steps[done];
    if (step.click) {
      const int col = buttonColumn(step.move);
      console.feed(kf::InputEvent::ofMouse(24, col, 0));
      console.feed(kf::InputEvent::ofMouse(24, col, 1));
      console.feed(kf::InputEvent::ofMouse(24, col, 0));
      return;
    }
    kf::KeyCode key = kf::asciiKey('x');
    switch (step.move) {
      case Move::down: key = kf::keys::down; break;
      case Move::up: key = kf::keys::up; break;
      case Move::pageDown: key = kf::keys::pgDn; break;
      case Move::pageUp: key = kf::keys::pgUp; break;
      case Move::home: key = kf::keys::home; break;
      case Move::end: key = kf::keys::end; break;
      case Move::other: break;
    }
    console.feed(kf::InputEvent::ofKey(key));
  });
  try {
    program.run();
  } catch (const ScriptEnded&) {
  }
  return 0;
}
