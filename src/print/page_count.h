#pragma once
// The page count of the command line: how many pages a file takes in each
// of the four print modes, all counted in one pass over the file, with
// counts that do not wrap. The rules are those of PageLayout when it only
// counts (the page preview): the same column limit, blank-line limits,
// filter, form feeds and page lengths.
#include <array>
#include <cstddef>
#include <cstdint>

#include "settings/settings_block.h"

namespace kf {

class PageCounter {
 public:
  static constexpr int modes = 4;

  // Takes the settings as they are now (page geometry, filter, header,
  // frame characters); the print mode is each of the four in turn.
  explicit PageCounter(const SettingsBlock& settings);

  // The next bytes of the file.
  void add(const uint8_t* bytes, size_t count);
  // Pages of print mode `mode` so far (at least 1).
  uint64_t pages(int mode) const { return state_[static_cast<size_t>(mode)].pages; }

 private:
  struct Mode {
    uint64_t pages = 1;
    uint32_t pageLines = 0;
    uint32_t column = 0;
    uint32_t blankRun = 0;
    uint32_t linesPerPage = 0;
  };
  // `lines` line ends on the page of `m`; endLine for one, mostly only
  // counted.
  static void endLines(Mode& m, uint64_t lines);
  static void endLine(Mode& m);
  // A run of bytes that are plain in every mode (no control byte but TAB
  // and CR); `endsBlankRun` when one of them is neither a space nor a CR.
  void addPlainRun(size_t length, bool endsBlankRun);
  void addSpecial(uint8_t byte);
  void addLineFeed();

  std::array<Mode, modes> state_{};
  bool filter_ = false;
  bool translate_ = false;
  std::array<uint8_t, 256> translation_{};
};

}  // namespace kf
