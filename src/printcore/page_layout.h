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

  // At the start of every file: takes the current frame characters.
  void beginFile();
  // Before the first byte of a file: sends (or, while skipping, counts) the
  // number of its first line.
  void beforeFirstByte();

  // The bytes through the rules, in the settings as they are now. Returns
  // how many were taken: fewer than `count` only when the job ends (the
  // page break that ended the last page of a range).
  size_t handleBytes(const uint8_t* bytes, size_t count);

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

  Rules rulesFor(uint8_t mode) const;
  // Translated bytes up to the end of the block, the end of the job, or a
  // page break (after which the sink may change).
  template <class Sink>
  size_t takeUntilPageBreak(const Rules& rules, const uint8_t* bytes, size_t count, Sink& sink);
  // Plain bytes (see isPlainByte): the columns and the line ends they make.
  // Stops after a line end that breaks the page; returns how many were taken.
  template <class Sink>
  size_t takePlain(const Rules& rules, const uint8_t* bytes, size_t count, bool endsBlankRun, Sink& sink);
  // A control byte (below 32, not a TAB). False when the job ends here.
  template <class Sink>
  bool takeControl(const Rules& rules, uint8_t byte, Sink& sink);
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
  bool pageBroke_ = false;
  bool jobEnded_ = false;
  uint16_t lineNumberShown_ = 0;
  uint64_t lineNumberBytes_ = 0;
};

}  // namespace kf
