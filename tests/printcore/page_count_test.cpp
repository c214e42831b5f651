// The one-pass page count of the command line agrees with the page
// preview's count (the layout rules, one mode at a time) in every setting,
// and its counts do not wrap.
#include <gtest/gtest.h>

#include <random>

#include "printcore/page_count.h"
#include "printcore/page_layout.h"

namespace kf::test {
namespace {

// Stops at the first length that reaches size, so a line end added last can overshoot it by a few
// bytes.
std::string randomText(std::mt19937& rng, size_t size) {
  static constexpr uint8_t rare[] = {0x09, 0x0C, 0x0D, 0x1B, 0x00, 0x7F, 0x80, 0xB3, 0xC4, 0xDA, 0xFF, 0x0A};
  std::string text;
  std::uniform_int_distribution<int> pick(0, 99), letter('a', 'z'), rareOne(0, sizeof rare - 1), lineLength(0, 200);
  int lineLeft = lineLength(rng);
  while (text.size() < size) {
    const int p = pick(rng);
    if (lineLeft-- <= 0) {
      // Half of the line ends are a plain line feed; the rest bring CR LF, runs of empty lines and
      // lines that end in or consist of blanks, where the modes can differ in what they count.
      text += p < 30 ? "\r\n" : p < 40 ? "\n\n\n" : p < 45 ? "  \n" : p < 50 ? " \r\n\t\n" : "\n";
      lineLeft = lineLength(rng);
    } else if (p < 15) {
      text.push_back(p < 3 ? '\t' : ' ');
    } else if (p < 19) {
      // About 4 bytes in 100 within a line are controls, form feeds or high codes.
      text.push_back(static_cast<char>(rare[rareOne(rng)]));
    } else {
      text.push_back(static_cast<char>(letter(rng)));
    }
  }
  return text;
}

// The preview's count of one mode.
uint64_t previewCount(SettingsBlock settings, int mode, const std::string& text) {
  // The settings are passed by value, so the mode set here does not reach the caller's block.
  settings.pmode = static_cast<uint8_t>(mode);
  PrintJob job;
  // The header box takes five lines of the first sheet, so the count must start there unless the
  // header is off.
  job.pageLineCount = settings.headerOff != 1 ? 5 : 0;
  const bool formFeedsOff = false;
  PageLayout counter(job, settings, nullptr, formFeedsOff);
  counter.beginFile();
  counter.handleBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return job.pageNumber;
}

struct CountSetup {
  const char* name;
  uint8_t filterOn, userBoxSet, headerOff;
  uint16_t pageLength, pageMarginLines;
};

class OnePassCount : public ::testing::TestWithParam<CountSetup> {};

// The seed is fixed, so a failing round comes back with the same text on the next run.
TEST_P(OnePassCount, AgreesWithThePreviewInEveryMode) {
  const CountSetup& c = GetParam();
  SettingsBlock settings = SettingsBlock::defaults();
  settings.filterOn = c.filterOn;
  settings.userBoxSet = c.userBoxSet;
  settings.headerOff = c.headerOff;
  settings.pageLength = c.pageLength;
  settings.pageMarginLines = c.pageMarginLines;
  std::mt19937 rng(11);
  for (int round = 0; round < 20; ++round) {
    const std::string text = randomText(rng, 1 + rng() % 20000);
    PageCounter counter(settings);
    // In pieces of any size, as reads return them.
    for (size_t at = 0; at < text.size();) {
      // A piece can end between a CR and its LF or inside a run of blank lines, so the counter has
      // to carry its state from one add to the next. The minimum keeps the last piece inside the
      // text.
      const size_t n = std::min<size_t>(1 + rng() % 5000, text.size() - at);
      counter.add(reinterpret_cast<const uint8_t*>(text.data()) + at, n);
      at += n;
    }
    // One pass of the counter answers for all modes, while the preview lays the text out again for
    // each.
    for (int mode = 0; mode < PageCounter::modes; ++mode)
      EXPECT_EQ(counter.pages(mode), previewCount(settings, mode, text)) << "mode " << mode << " round " << round;
  }
}

// The last setup has a margin of 5 on a page of 3 lines, where length minus margin would fall
// below zero.
const CountSetup countSetups[] = {
    {"Defaults", 1, 0, 0, 66, 6},     {"FilterOff", 0, 0, 0, 66, 6},  {"UserBoxSet", 1, 1, 0, 66, 6},
    {"NoHeader", 1, 0, 1, 66, 6},     {"ShortPages", 0, 0, 0, 7, 3},  {"OneLinePages", 1, 0, 0, 1, 0},
    {"MarginAboveLength", 0, 1, 0, 3, 5},
};

INSTANTIATE_TEST_SUITE_P(Setups, OnePassCount, ::testing::ValuesIn(countSetups),
                         [](const auto& tested) { return std::string(tested.param.name); });

// A 16-bit count would wrap at 65536 and give 4465 instead of 70001. Mode 1 has 66 - 6 = 60 lines
// a page: 4620000 line feeds make 77000 pages and open one more. Mode 3 stays on page 1, as the
// text is nothing but blank lines.
TEST(OnePassCount, CountsPastSixteenBits) {
  SettingsBlock settings = SettingsBlock::defaults();
  // With the header on, the first page would start five lines down and the round numbers below
  // would not hold.
  settings.headerOff = 1;
  PageCounter counter(settings);
  const std::string page(66, '\n');
  for (int i = 0; i < 70000; ++i) counter.add(reinterpret_cast<const uint8_t*>(page.data()), page.size());
  EXPECT_EQ(counter.pages(0), 70001u);  // 66 lines a page; the last line feed opens one more
  EXPECT_EQ(counter.pages(1), 70000u * 66 / 60 + 1);
  EXPECT_EQ(counter.pages(3), 1u);
}

}  // namespace
}  // namespace kf::test
