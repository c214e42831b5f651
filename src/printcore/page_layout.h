#pragma once
// The byte rules of printing: the print modes, the control-character filter,
// the blank-line limits, the 80-column count, the page breaks, the skipping
// up to a start page and the line numbers. The print job, the command-line
// print, the page preview and the page count all run their bytes through
// this one class, so they cannot disagree about where a page ends.
#include <array>
#include <cstddef>
#include <cstdint>

#include "printcore/byte_rules.h"
#include "printcore/print_job_state.h"
#include "printcore/printer_output.h"
#include "settings/settings_block.h"

namespace kf {

// Told every new page number (the progress strip, the preview's count).
class PageDisplay {
 public:
  virtual ~PageDisplay() = default;
  virtual void showPage(uint16_t pageNumber) = 0;
};

class PageLayout {
 public:
  static constexpr uint8_t lastCountedColumn = 80;

  // Printing sends through `output`; without one the layout only counts
  // pages (no bytes, no line numbers, no range, no skipping).
  PageLayout(PrintJob& job, SettingsBlock& settings, PrinterOutput* output, const bool& formFeedsOff);

  void setDisplay(PageDisplay* display) { display_ = display; }
  bool counting() const { return output_ == nullptr; }

  // At the start of every file: takes the settings as they are now (print
  // mode, filter, line numbers, page length, frame characters).
  void beginFile();
  // Before the first byte of a file: sends (or, while skipping, counts) the
  // number of its first line.
  void beforeFirstByte();

  // The bytes through the rules. Returns how many were taken: fewer than
  // `count` only when the job ends (the page break that ended the last
  // page of a range).
  size_t handleBytes(const uint8_t* bytes, size_t count) {
    if (count == 0) return 0;
    jobEnded_ = false;
    return count == 1 ? handleByte(bytes[0]) : handleBlock(bytes, count);
  }

  bool breakPage();
  void sendLineNumber();

 private:
  friend class PageCounter;

  // The settings the rules read, taken once for a block.
  struct Rules {
    uint8_t mode = 0;
    bool filter = false, blankRuns = false, numbered = false;
    uint8_t blankLimit = 1;
    uint16_t linesPerPage = 0;
    const std::array<uint8_t, 256>* translation = nullptr;
  };
  // Where the bytes go: into the printer's buffer, or nowhere (counting,
  // and pages before the start page).
  struct PrinterSink;
  struct DiscardSink {
    void put(const uint8_t*, size_t) {}
    void put(uint8_t) {}
  };

  Rules rulesFor(uint8_t mode) const {
    Rules r;
    r.mode = mode;
    r.filter = mode != 0 && settings_.filterOn == 1;
    r.blankRuns = limitsBlankLines(mode);
    r.blankLimit = blankLineLimit(mode);
    r.numbered = !counting() && settings_.lineNumbersOn == 1;
    r.linesPerPage =
        mode == 0 ? settings_.pageLength : static_cast<uint16_t>(settings_.pageLength - settings_.pageMarginLines);
    r.translation = settings_.userBoxSet == 1 ? &translation_ : nullptr;
    return r;
  }
  // More than one byte: scanned for runs of plain bytes, translated first
  // when the frame characters are.
  [[gnu::noinline]] size_t handleBlock(const uint8_t* bytes, size_t count);
  // The screen job's byte at a time: the same rules without the scan.
  size_t handleByte(uint8_t byte);
  // Translated bytes up to the end of the block, the end of the job, or a
  // page break (after which the sink may change).
  template <class Sink>
  size_t takeUntilPageBreak(const Rules& rules, const uint8_t* bytes, size_t count, Sink& sink);
  // Plain bytes (see isPlainByte): the columns and the line ends they make.
  // Stops after a line end that breaks the page; returns how many were taken.
  // Inlined: the screen job's byte at a time comes down to a few stores.
  template <class Sink>
  [[gnu::always_inline]] size_t takePlain(const Rules& rules, const uint8_t* bytes, size_t count, bool endsBlankRun, Sink& sink);
  // A control byte (below 32, not a TAB). False when the job ends here.
  template <class Sink>
  [[gnu::noinline]] bool takeControl(const Rules& rules, uint8_t byte, Sink& sink);
  // One byte of either kind. False when the job ends here.
  template <class Sink>
  [[gnu::always_inline]] bool takeByte(const Rules& rules, uint8_t byte, Sink& sink);
  bool lineEnd(const Rules& rules);
  // The seven bytes of a line number (CR, five columns, space) in the low
  // bytes of a word.
  uint64_t lineNumberText(uint16_t number);

  PrintJob& job_;
  SettingsBlock& settings_;
  PrinterOutput* output_;
  const bool& formFeedsOff_;
  PageDisplay* display_ = nullptr;

  std::array<uint8_t, 256> translation_{};
  Rules rules_;  // taken at beginFile
  bool pageBroke_ = false;
  bool jobEnded_ = false;
  uint16_t lineNumberShown_ = 0;
  uint64_t lineNumberBytes_ = 0;
};

template <class Sink>
inline size_t PageLayout::takePlain(const Rules& rules, const uint8_t* bytes, size_t count, bool endsBlankRun, Sink& sink) {
  if (rules.blankRuns && endsBlankRun && count > 0) job_.blankLineRun = 0;
  pageBroke_ = false;
  size_t taken = 0;
  while (taken < count) {
    const size_t room = lastCountedColumn + 1u - job_.columnCount;
    const size_t piece = count - taken < room ? count - taken : room;
    sink.put(bytes + taken, piece);
    taken += piece;
    if (piece < room) {
      job_.columnCount = static_cast<uint8_t>(job_.columnCount + piece);
      break;
    }
    // The 81st column ends the line.
    job_.columnCount = 0;
    if (!lineEnd(rules)) {
      jobEnded_ = true;
      break;
    }
    if (pageBroke_) break;
  }
  return taken;
}

template <class Sink>
inline bool PageLayout::takeByte(const Rules& rules, uint8_t byte, Sink& sink) {
  if (!isPlainByte(byte)) return takeControl(rules, byte, sink);
  takePlain(rules, &byte, 1, byte != printByte::space, sink);
  return !jobEnded_;
}

}  // namespace kf
