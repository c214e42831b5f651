#include "printcore/page_count.h"

#include <utility>

namespace kf {

PageCounter::PageCounter(const SettingsBlock& settings)
    : settings_(settings),
      layouts_{PageLayout(jobs_[0], settings_, nullptr, formFeedsOff_),
               PageLayout(jobs_[1], settings_, nullptr, formFeedsOff_),
               PageLayout(jobs_[2], settings_, nullptr, formFeedsOff_),
               PageLayout(jobs_[3], settings_, nullptr, formFeedsOff_)} {
  for (size_t m = 0; m < modes; ++m) {
    // The header's lines stand on the first page.
    jobs_[m].pageLineCount = settings_.headerOff != 1 ? 5 : 0;
    layouts_[m].setDisplay(&tallies_[m]);
    layouts_[m].beginFile();
  }
}

void PageCounter::add(const uint8_t* bytes, size_t count) {
  // The settings are the same for every mode (the layouts share them).
  const PageLayout::RuleSettings ruleSettings = layouts_[0].ruleSettings();
  std::array<PageLayout::Counters, modes> counters;
  for (size_t m = 0; m < modes; ++m) counters[m] = layouts_[m].counters();
  // The body once for each mode, the mode a constant in each, so that the
  // rules come down to that mode's tests.
  const auto eachMode = [](auto&& body) __attribute__((always_inline)) {
    [&]<size_t... mode>(std::index_sequence<mode...>) __attribute__((always_inline)) {
      (body(std::integral_constant<uint8_t, mode>{}), ...);
    }(std::make_index_sequence<modes>{});
  };
  // The counting layouts' page breaks never end the job.
  CountingSink sink;
  size_t done = 0;
  while (done < count) {
    const TranslatedBlock block(bytes + done, count - done, ruleSettings.translation);
    const uint8_t* from = block.bytes();
    const size_t length = block.length();
    size_t i = 0;
    while (i < length) {
      // One scan for all four modes: a plain byte is plain in every one.
      const PlainRun run = scanPlainRun(from + i, length - i, length - i);
      if (run.length > 0) {
        eachMode([&](auto mode) __attribute__((always_inline)) {
          const PageLayout::Rules rules = PageLayout::rulesOf(ruleSettings, mode);
          // The whole run in one step: a counting sink goes over page breaks.
          layouts_[mode].takePlain(rules, from + i, run.length, run.endsBlankRun, sink, run.length, counters[mode]);
        });
        i += run.length;
      }
      if (i < length) {
        const uint8_t control = from[i++];
        // The line feed by itself, so that its rules come down to its own few tests.
        const auto take = [&](uint8_t byte) __attribute__((always_inline)) {
          eachMode([&](auto mode) __attribute__((always_inline)) {
            layouts_[mode].takeControl(PageLayout::rulesOf(ruleSettings, mode), byte, sink, counters[mode]);
          });
        };
        if (control == printByte::lineFeed)
          take(printByte::lineFeed);
        else
          take(control);
      }
    }
    done += length;
  }
  for (size_t m = 0; m < modes; ++m) layouts_[m].keep(counters[m]);
}

}  // namespace kf
