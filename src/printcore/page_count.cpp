#include "printcore/page_count.h"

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
  std::array<PageLayout::Rules, modes> rules;
  for (size_t m = 0; m < modes; ++m) rules[m] = layouts_[m].rulesFor(static_cast<uint8_t>(m));
  std::array<PageLayout::Counters, modes> counters;
  for (size_t m = 0; m < modes; ++m) counters[m] = layouts_[m].counters();
  DiscardSink sink;
  size_t done = 0;
  while (done < count) {
    const TranslatedBlock block(bytes + done, count - done, rules[0].translation);
    const uint8_t* from = block.bytes();
    const size_t length = block.length();
    size_t i = 0;
    while (i < length) {
      // One scan for all four modes: a plain byte is plain in every one.
      const PlainRun run = scanPlainRun(from + i, length - i, length - i);
      if (run.length > 0) {
#pragma GCC unroll 4
        for (size_t m = 0; m < modes; ++m)
          for (size_t taken = 0; taken < run.length;)
            taken += layouts_[m].takePlain(rules[m], from + i + taken, run.length - taken, run.endsBlankRun, sink,
                                            run.length - taken, counters[m]);
        i += run.length;
      }
      if (i < length) {
        const uint8_t control = from[i++];
#pragma GCC unroll 4
        for (size_t m = 0; m < modes; ++m) layouts_[m].takeControl(rules[m], control, sink, counters[m]);
      }
    }
    done += length;
  }
  for (size_t m = 0; m < modes; ++m) layouts_[m].keep(counters[m]);
}

}  // namespace kf
