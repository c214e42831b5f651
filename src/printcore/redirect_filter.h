#pragma once
// The character rules of printing for the redirect to a text file: the
// line-drawing translation, the control-character filter and the blank-line
// limits of the print modes, without pages, columns or header. What differs
// from printing lies over the shared rules: form feeds go in modes 2 and up,
// and the blank-line run counts carriage returns: a dropped CR takes the LF
// right after it with it, also when that LF comes first in the next chunk,
// so the result does not depend on where the chunks end.
#include <array>
#include <cstddef>
#include <cstdint>

#include "printcore/print_job_state.h"
#include "settings/settings_block.h"

namespace kf {

class RedirectFilter {
 public:
  // `job` lends its blank-line counter, which a copy does not reset.
  RedirectFilter(const SettingsBlock& settings, PrintJob& job) : settings_(settings), job_(job) {}

  // At the start of each copy: takes the current frame characters.
  void begin();
  // Filters `count` bytes into `out`, which has room for `count`; returns
  // how many were kept.
  size_t filter(const uint8_t* in, size_t count, uint8_t* out);

 private:
  // A control byte (below 32, not a TAB): whether it is kept.
  bool keepsControl(uint8_t byte, uint8_t mode, bool filterOn);

  const SettingsBlock& settings_;
  PrintJob& job_;
  std::array<uint8_t, 256> translation_{};
  bool dropLineFeed_ = false;  // the last byte was a dropped CR
};

}  // namespace kf
