// The redirect's filter: for a fuzzed text, frame characters and blank-line
// count carried in from printing, in every print mode (and one mode byte a
// settings file may hold), with the control filter and the translation on
// and off:
// - the whole text in one chunk and the text in chunks cut where the input
//   says give the same output and the same blank-line count;
// - the output is never longer than the text, and holds only what the
//   mode keeps: mode 0 every byte (translated), mode 1 all but the filtered
//   controls, modes 2 and up no form feed, no CR beyond the blank-line limit
//   and nothing dropped but CR, LF, form feeds and filtered controls, an LF
//   only with a dropped CR;
// - with the control filter on the output is the output with it off less
//   the filtered controls.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "printcore/box_translation.h"
#include "printcore/byte_rules.h"
#include "printcore/redirect_filter.h"

namespace {


struct Outcome {
  std::string out;
  uint8_t blankLineRun = 0;
};

struct Setup {
  uint8_t pmode = 1, filterOn = 0, userBoxSet = 0;
  std::array<uint8_t, 12> boxChars{};
  uint8_t blankLineRun = 0;
};

// Filters `text` through one RedirectFilter, chunk by chunk: `cuts` are the
// chunk ends (ascending, within the text). Each chunk's output buffer has
// exactly the room the filter is promised.
Outcome run(const Setup& s, const std::string& text, const std::vector<size_t>& cuts) {
  kf::SettingsBlock settings = kf::SettingsBlock::defaults();
  settings.pmode = s.pmode;
  settings.filterOn = s.filterOn;
  settings.userBoxSet = s.userBoxSet;
  std::copy(s.boxChars.begin(), s.boxChars.end(), settings.boxChars);
  kf::PrintJob job;
  job.blankLineRun = s.blankLineRun;
  kf::RedirectFilter filter(settings, job);
  filter.begin();
  Outcome o;
  size_t at = 0;
  auto chunk = [&](size_t end) {
    const size_t n = end - at;
    std::vector<uint8_t> in(text.begin() + static_cast<std::ptrdiff_t>(at), text.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<uint8_t> out(n);
    const size_t kept = filter.filter(in.data(), n, out.data());
    KF_FUZZ_CHECK(kept <= n, "a chunk keeps at most its own bytes");
    o.out.append(reinterpret_cast<const char*>(out.data()), kept);
    at = end;
  };
  for (size_t cut : cuts) chunk(cut);
  chunk(text.size());
  o.blankLineRun = job.blankLineRun;
  return o;
}

std::string without(const std::string& s, bool (*drop)(uint8_t)) {
  std::string out;
  for (char c : s)
    if (!drop(static_cast<uint8_t>(c))) out.push_back(c);
  return out;
}

bool isFiltered(uint8_t b) { return kf::isFilteredControl(b); }
bool isLineOrPage(uint8_t b) {
  return b == kf::printByte::carriageReturn || b == kf::printByte::lineFeed || b == kf::printByte::formFeed;
}
bool isLineOrPageOrFiltered(uint8_t b) { return isLineOrPage(b) || isFiltered(b); }

size_t countOf(const std::string& s, uint8_t b) {
  return static_cast<size_t>(std::count(s.begin(), s.end(), static_cast<char>(b)));
}

bool isSubsequence(const std::string& part, const std::string& whole) {
  size_t at = 0;
  for (char c : whole)
    if (at < part.size() && part[at] == c) ++at;
  return at == part.size();
}

void checkMode(const Setup& s, const std::string& text, const std::vector<size_t>& cuts, const Outcome& filterOff) {
  const Outcome whole = run(s, text, {});
  const Outcome pieces = run(s, text, cuts);
  KF_FUZZ_CHECK(whole.out == pieces.out, "the chunks end where they may: the output is the same");
  KF_FUZZ_CHECK(whole.blankLineRun == pieces.blankLineRun, "the chunks end where they may: the count is the same");
  const std::string& out = whole.out;
  KF_FUZZ_CHECK(out.size() <= text.size(), "the output is never longer than the text");

  std::string translated = text;
  if (s.userBoxSet == 1)
    for (char& c : translated) c = static_cast<char>(kf::translateBoxChar(static_cast<uint8_t>(c), s.boxChars.data()));
  const bool filtering = s.filterOn == 1;

  if (s.pmode == 0) {
    KF_FUZZ_CHECK(out == translated, "mode 0 keeps every byte");
    return;
  }
  if (s.pmode == 1) {
    KF_FUZZ_CHECK(out == (filtering ? without(translated, isFiltered) : translated),
                  "mode 1 drops the filtered controls and nothing else");
    return;
  }
  KF_FUZZ_CHECK(countOf(out, kf::printByte::formFeed) == 0, "modes 2 and 3 drop every form feed");
  KF_FUZZ_CHECK(isSubsequence(out, translated), "the output is the text with bytes left out");
  KF_FUZZ_CHECK(without(out, isLineOrPageOrFiltered) == without(translated, isLineOrPageOrFiltered),
                "only line ends, form feeds and filtered controls are left out");
  if (filtering) {
    KF_FUZZ_CHECK(without(out, isFiltered) == out, "no filtered control is left");
    KF_FUZZ_CHECK(out == without(filterOff.out, isFiltered), "the control filter only takes the controls out");
  } else {
    const size_t droppedLf = countOf(translated, kf::printByte::lineFeed) - countOf(out, kf::printByte::lineFeed);
    const size_t droppedCr = countOf(translated, kf::printByte::carriageReturn) - countOf(out, kf::printByte::carriageReturn);
    KF_FUZZ_CHECK(droppedLf <= droppedCr, "an LF goes only with a dropped CR");
    // Counted again on the output: CR counts, LF and blanks leave the count,
    // anything else ends the run of blank lines.
    const unsigned limit = s.pmode == 2 ? 2 : 1;
    unsigned run = s.blankLineRun;
    for (char c : out) {
      const auto b = static_cast<uint8_t>(c);
      if (b == kf::printByte::carriageReturn) {
        run = std::min(run + 1, 255u);
        KF_FUZZ_CHECK(run <= limit, "no CR is left beyond the blank-line limit");
      } else if (b != kf::printByte::lineFeed && b != kf::printByte::space) {
        run = 0;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::fuzz::Input in(data, size);
  Setup base;
  for (uint8_t& b : base.boxChars) b = in.byte();
  base.blankLineRun = in.byte();
  const uint8_t otherMode = in.byte();
  std::vector<size_t> cuts;
  const size_t cutCount = in.byte() % 16;
  for (size_t i = 0; i < cutCount; ++i) cuts.push_back(in.word());
  const std::string text = in.rest();
  for (size_t& c : cuts) c = text.empty() ? 0 : c % (text.size() + 1);
  std::sort(cuts.begin(), cuts.end());

  std::array<uint8_t, 5> modes = {0, 1, 2, 3, otherMode};
  for (uint8_t mode : modes) {
    for (uint8_t boxSet = 0; boxSet <= 1; ++boxSet) {
      Setup s = base;
      s.pmode = mode;
      s.userBoxSet = boxSet;
      s.filterOn = 0;
      const Outcome filterOff = run(s, text, {});
      checkMode(s, text, cuts, filterOff);
      s.filterOn = 1;
      checkMode(s, text, cuts, filterOff);
    }
  }
  return 0;
}
