#pragma once
// The byte rules of printing: the print modes, the control-character filter,
// the blank-line limits, the 80-column count, the page breaks, the skipping
// up to a start page and the line numbers. The print job, the command-line
// print, the page preview and the page count all run their bytes through
// this one class, so they cannot disagree about where a page ends.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
    void put(const uint8_t*, size_t, size_t) {}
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
  // `readable`: the bytes from `bytes` on that may be read (at least count).
  template <class Sink>
  [[gnu::always_inline]] size_t takePlain(const Rules& rules, const uint8_t* bytes, size_t count, bool endsBlankRun,
                                          Sink& sink, size_t readable);
  // A control byte (below 32, not a TAB). False when the job ends here.
  template <class Sink>
  [[gnu::always_inline]] bool takeControl(const Rules& rules, uint8_t byte, Sink& sink);
  // The same, for the byte at a time, where controls are rare: kept out of
  // its path.
  template <class Sink>
  [[gnu::noinline]] bool takeControlOutOfLine(const Rules& rules, uint8_t byte, Sink& sink);
  // One byte of either kind. False when the job ends here.
  template <class Sink>
  [[gnu::always_inline]] bool takeByte(const Rules& rules, uint8_t byte, Sink& sink);
  bool lineEnd(const Rules& rules);
  bool breakPage();
  void sendLineNumber();
  // The seven bytes of a line number (CR, five columns, space) in the low
  // bytes of a word.
  static constexpr size_t lineNumberBytes = 7;
  uint64_t lineNumberText(uint16_t number);
  // CR, the number in five columns with blanks for leading zeros, a space.
  static void formatLineNumber(uint16_t lineNumber, uint8_t* to);
  void sendLineNumberByBytes(uint64_t text);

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
inline size_t PageLayout::takePlain(const Rules& rules, const uint8_t* bytes, size_t count, bool endsBlankRun,
                                     Sink& sink, size_t readable) {
  if (rules.blankRuns && endsBlankRun && count > 0) job_.blankLineRun = 0;
  pageBroke_ = false;
  size_t taken = 0;
  while (taken < count) {
    const size_t room = lastCountedColumn + 1u - job_.columnCount;
    const size_t piece = count - taken < room ? count - taken : room;
    sink.put(bytes + taken, piece, readable - taken);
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
  if (!isPlainByte(byte)) return takeControlOutOfLine(rules, byte, sink);
  takePlain(rules, &byte, 1, byte != printByte::space, sink, 1);
  return !jobEnded_;
}

template <class Sink>
inline bool PageLayout::takeControl(const Rules& rules, uint8_t byte, Sink& sink) {
  if (rules.mode == 0 && byte == printByte::formFeed) {
    job_.pageLineCount = 0;
    job_.columnCount = 0;
    sink.put(byte);
    return breakPage();
  }
  if (rules.filter && isFilteredControl(byte)) return true;
  if (rules.blankRuns) {
    if (byte == printByte::lineFeed) {
      job_.columnCount = 0;
      if (job_.blankLineRun < 255) ++job_.blankLineRun;
      if (job_.blankLineRun > rules.blankLimit) return true;
    } else if (byte != printByte::carriageReturn) {
      job_.blankLineRun = 0;
    }
  }
  // A carriage return at the start of a line would only print nothing.
  if (job_.columnCount != 0 || byte != printByte::carriageReturn) sink.put(byte);
  if (byte == printByte::lineFeed && rules.numbered) {
    if (job_.skippingPages)
      ++job_.lineNumber;
    else
      sendLineNumber();
  }
  bool endsLine = byte == printByte::lineFeed;
  if (++job_.columnCount > lastCountedColumn) endsLine = true;
  if (endsLine) {
    job_.columnCount = 0;
    if (!lineEnd(rules)) return false;
  }
  if (byte == printByte::formFeed && rules.mode == 1) {
    job_.pageLineCount = 0;
    return breakPage();
  }
  return true;
}

inline bool PageLayout::lineEnd(const Rules& rules) {
  ++job_.pageLineCount;
  if (job_.pageLineCount < rules.linesPerPage) return true;
  job_.pageLineCount = 0;
  return breakPage();
}

static_assert(std::endian::native == std::endian::little, "line number bytes are kept in a little-endian word");

inline uint64_t PageLayout::lineNumberText(uint16_t number) {
  // Mostly the number after the last one: only the units digit changes.
  constexpr unsigned unitsShift = 5 * 8;
  if (number == static_cast<uint16_t>(lineNumberShown_ + 1) && number != 0 &&
      (lineNumberBytes_ >> unitsShift & 0xFF) != '9') {
    lineNumberBytes_ += uint64_t{1} << unitsShift;
  } else {
    uint8_t bytes[8] = {};
    formatLineNumber(number, bytes);
    std::memcpy(&lineNumberBytes_, bytes, sizeof bytes);
  }
  lineNumberShown_ = number;
  return lineNumberBytes_;
}

inline void PageLayout::sendLineNumber() {
  if (!output_) return;
  const uint64_t text = lineNumberText(job_.lineNumber++);
  if (!job_.skippingPages) {
    if (uint8_t* to = output_->device().reserve(sizeof text)) {
      // Every byte is written: the fault state is that of a good byte.
      std::memcpy(to, &text, sizeof text);  // the eighth byte is not committed
      output_->device().commit(lineNumberBytes);
      output_->printerErrorCode = printerError::none;
      output_->printerNotReady = false;
      return;
    }
  }
  sendLineNumberByBytes(text);
}

}  // namespace kf
