#pragma once
// The page count of the command line: how many pages a file takes in each
// of the four print modes, all counted in one pass over the file, with
// counts that do not wrap. Each mode is a counting PageLayout (the rules of
// printing, with the bytes discarded); the scan for plain bytes is shared.
#include <array>
#include <cstddef>
#include <cstdint>

#include "printcore/page_layout.h"
#include "settings/settings_block.h"

namespace kf {

// Counts the pages a layout breaks, past the 16 bits of a page number.
class PageTally : public PageDisplay {
 public:
  void showPage(uint16_t pageNumber) override {
    if (pageNumber < last_) ++wraps_;
    last_ = pageNumber;
  }
  uint64_t pages() const { return (wraps_ << 16) + last_; }

 private:
  uint64_t wraps_ = 0;
  uint16_t last_ = 1;
};

class PageCounter {
 public:
  static constexpr int modes = 4;

  // Takes the settings as they are now (page geometry, filter, header,
  // frame characters); the print mode is each of the four in turn.
  explicit PageCounter(const SettingsBlock& settings);
  PageCounter(const PageCounter&) = delete;
  PageCounter& operator=(const PageCounter&) = delete;

  // The next bytes of the file.
  void add(const uint8_t* bytes, size_t count);
  // Pages of print mode `mode` so far (at least 1).
  uint64_t pages(int mode) const { return tallies_[static_cast<size_t>(mode)].pages(); }

 private:
  SettingsBlock settings_;
  bool formFeedsOff_ = false;
  std::array<PrintJob, modes> jobs_{};
  std::array<PageTally, modes> tallies_{};
  std::array<PageLayout, modes> layouts_;
};

}  // namespace kf
