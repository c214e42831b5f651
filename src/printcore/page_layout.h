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
#include <type_traits>

#include "printcore/byte_rules.h"
#include "printcore/layout_sinks.h"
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

  // The settings the rules read, taken once a file.
  struct Rules {
    uint8_t mode = 0;
    bool filter = false, blankRuns = false, numbered = false;
    uint8_t blankLimit = 1;
    uint16_t linesPerPage = 0;
    const std::array<uint8_t, 256>* translation = nullptr;
  };
  // The counters the rules change, held in locals while bytes go through:
  // in the job's record, every store into the printer's buffer would make
  // them be read again. Taken from the record before, and given back after,
  // anything that reads or writes it there (a page break, the end).
  struct Counters {
    uint8_t columnCount;
    uint16_t pageLineCount;
    uint8_t blankLineRun;
    uint16_t nextLineNumber;
    uint16_t lineNumberShownNow;  // the number lineNumberTextNow holds
    uint64_t lineNumberTextNow;   // see lineNumberLength
    bool pageBroke;               // the last line end broke the page
    bool jobEnded;                // ... and the job ends with it
    uint8_t& column() { return columnCount; }
    uint16_t& pageLines() { return pageLineCount; }
    uint8_t& blankRun() { return blankLineRun; }
    uint16_t& lineNumber() { return nextLineNumber; }
    uint16_t& lineNumberShown() { return lineNumberShownNow; }
    uint64_t& lineNumberText() { return lineNumberTextNow; }
  };
  // The same counters where they are kept, for the byte at a time: one
  // byte is not worth taking them into locals and back.
  struct RecordCounters {
    PageLayout& layout;
    bool pageBroke = false;
    bool jobEnded = false;
    uint8_t& column() { return layout.job_.columnCount; }
    uint16_t& pageLines() { return layout.job_.pageLineCount; }
    uint8_t& blankRun() { return layout.job_.blankLineRun; }
    uint16_t& lineNumber() { return layout.job_.lineNumber; }
    uint16_t& lineNumberShown() { return layout.lineNumberShown_; }
    uint64_t& lineNumberText() { return layout.lineNumberBytes_; }
  };
  // The rules below take either kind as `C`.
  // Bytes the rules may write for one plain run and the control byte after
  // it: 81 columns, a block copy's overreach, the byte, a line number.
  static constexpr size_t lineRoom = 128;

  Counters counters() const {
    return {job_.columnCount, job_.pageLineCount, job_.blankLineRun, job_.lineNumber,
            lineNumberShown_, lineNumberBytes_, false, false};
  }
  void keep(const Counters& c) {
    job_.columnCount = c.columnCount;
    job_.pageLineCount = c.pageLineCount;
    job_.blankLineRun = c.blankLineRun;
    job_.lineNumber = c.nextLineNumber;
    lineNumberShown_ = c.lineNumberShownNow;
    lineNumberBytes_ = c.lineNumberTextNow;
  }

  // What the rules take from the settings, whatever the mode.
  struct RuleSettings {
    bool filterOn = false, numbered = false;
    uint16_t pageLength = 0, marginLines = 0;
    const std::array<uint8_t, 256>* translation = nullptr;
  };
  RuleSettings ruleSettings() const {
    return {settings_.filterOn == 1, !counting() && settings_.lineNumbersOn == 1, settings_.pageLength,
            settings_.pageMarginLines, settings_.userBoxSet == 1 ? &translation_ : nullptr};
  }
  // Inlined where the mode is known, its tests fold.
  static Rules rulesOf(const RuleSettings& s, uint8_t mode) {
    Rules r;
    r.mode = mode;
    r.filter = mode != 0 && s.filterOn;
    r.blankRuns = limitsBlankLines(mode);
    r.blankLimit = blankLineLimit(mode);
    r.numbered = s.numbered;
    r.linesPerPage = mode == 0 ? s.pageLength : static_cast<uint16_t>(s.pageLength - s.marginLines);
    r.translation = s.translation;
    return r;
  }
  Rules rulesFor(uint8_t mode) const { return rulesOf(ruleSettings(), mode); }
  // More than one byte: scanned for runs of plain bytes, translated first
  // when the frame characters are.
  [[gnu::noinline]] size_t handleBlock(const uint8_t* bytes, size_t count);
  // The screen job's byte at a time: the same rules without the scan.
  size_t handleByte(uint8_t byte);
  // Translated bytes up to the end of the block, the end of the job, a page
  // break (after which the sink may change) or a failed printer (after
  // which the bytes go one by one).
  template <class Sink>
  size_t takeUntilPageBreak(const Rules& rules, const uint8_t* bytes, size_t count, Sink& sink, Counters& c);
  // Plain bytes (see isPlainByte): the columns and the line ends they make.
  // Stops after a line end that breaks the page; returns how many were taken.
  // Inlined: the screen job's byte at a time comes down to a few stores.
  // `readable`: the bytes from `bytes` on that may be read (at least count).
  // `placed`: the sink holds the bytes already (see RoomSink).
  template <class Sink, bool placed = false, class C>
  [[gnu::always_inline]] size_t takePlain(const Rules& rules, const uint8_t* bytes, size_t count, bool endsBlankRun,
                                          Sink& sink, size_t readable, C& c);
  // A control byte (below 32, not a TAB). False when the job ends here.
  template <class Sink, class C>
  [[gnu::always_inline]] bool takeControl(const Rules& rules, uint8_t byte, Sink& sink, C& c);
  // The same, for the byte at a time, where controls are rare: kept out of
  // its path.
  template <class Sink, class C>
  [[gnu::noinline]] bool takeControlOutOfLine(const Rules& rules, uint8_t byte, Sink& sink, C& c);
  // One byte of either kind.
  template <class Sink, class C>
  [[gnu::always_inline]] void takeByte(const Rules& rules, uint8_t byte, Sink& sink, C& c);
  template <class Sink, class C>
  [[gnu::always_inline]] bool lineEnd(const Rules& rules, Sink& sink, C& c);
  // A page break with the counters in the job's record. Inlined, so that
  // the counters' address is never taken and they stay in registers.
  template <class Sink, class C>
  [[gnu::always_inline]] bool breakPage(Sink& sink, C& c);
  bool breakPage();
  void sendLineNumber();
  template <class C>
  static uint64_t nextLineNumberText(C& c);
  // CR, the number in five columns with blanks for leading zeros, a space.
  static void formatLineNumber(uint16_t lineNumber, uint8_t* to);

  PrintJob& job_;
  SettingsBlock& settings_;
  PrinterOutput* output_;
  const bool& formFeedsOff_;
  PageDisplay* display_ = nullptr;

  std::array<uint8_t, 256> translation_{};
  Rules rules_;  // taken at beginFile
  bool jobEnded_ = false;
  uint16_t lineNumberShown_ = 0;
  uint64_t lineNumberBytes_ = 0;
};

template <class Sink, bool placed, class C>
inline size_t PageLayout::takePlain(const Rules& rules, const uint8_t* bytes, size_t count, bool endsBlankRun,
                                     Sink& sink, size_t readable, C& c) {
  if (rules.blankRuns && endsBlankRun && count > 0) c.blankRun() = 0;
  if constexpr (!Sink::goesOverPages) c.pageBroke = false;
  const auto send = [&](size_t from, size_t piece) __attribute__((always_inline)) {
    if constexpr (placed)
      sink.placed(piece);
    else
      sink.plain(bytes + from, piece, readable - from);
  };
  size_t room = lastCountedColumn + 1u - c.column();
  // Mostly the whole run ends inside the line.
  if (count < room) {
    send(0, count);
    c.column() = static_cast<uint8_t>(c.column() + count);
    return count;
  }
  size_t taken = 0;
  // Each time the run reaches the 81st column, that column ends the line.
  while (count - taken >= room) {
    send(taken, room);
    taken += room;
    c.column() = 0;
    if (!lineEnd(rules, sink, c)) {
      c.jobEnded = true;
      return taken;
    }
    if constexpr (!Sink::goesOverPages)
      if (c.pageBroke) return taken;
    room = lastCountedColumn + 1u;
  }
  // The rest of the run.
  if (taken < count) {
    send(taken, count - taken);
    c.column() = static_cast<uint8_t>(c.column() + (count - taken));
  }
  return count;
}

template <class Sink, class C>
inline void PageLayout::takeByte(const Rules& rules, uint8_t byte, Sink& sink, C& c) {
  if (isPlainByte(byte))
    takePlain(rules, &byte, 1, byte != printByte::space, sink, 1, c);
  else
    takeControlOutOfLine(rules, byte, sink, c);
}

template <class Sink, class C>
inline bool PageLayout::takeControl(const Rules& rules, uint8_t byte, Sink& sink, C& c) {
  if (rules.mode == 0 && byte == printByte::formFeed) {
    c.pageLines() = 0;
    c.column() = 0;
    sink.control(byte);
    return breakPage(sink, c);
  }
  if (rules.filter && isFilteredControl(byte)) return true;
  if (rules.blankRuns) {
    if (byte == printByte::lineFeed) {
      c.column() = 0;
      if (c.blankRun() < 255) ++c.blankRun();
      if (c.blankRun() > rules.blankLimit) return true;
    } else if (byte != printByte::carriageReturn) {
      c.blankRun() = 0;
    }
  }
  // A carriage return at the start of a line would only print nothing.
  if (c.column() != 0 || byte != printByte::carriageReturn) sink.control(byte);
  if (byte == printByte::lineFeed && rules.numbered) {
    // Pages before the start page are not sent: only counted.
    if constexpr (Sink::keeps)
      sink.lineNumber(nextLineNumberText(c));
    else
      ++c.lineNumber();
  }
  bool endsLine = byte == printByte::lineFeed;
  if (++c.column() > lastCountedColumn) endsLine = true;
  if (endsLine) {
    c.column() = 0;
    if (!lineEnd(rules, sink, c)) return false;
  }
  if (byte == printByte::formFeed && rules.mode == 1) {
    c.pageLines() = 0;
    return breakPage(sink, c);
  }
  return true;
}

template <class Sink, class C>
inline bool PageLayout::lineEnd(const Rules& rules, Sink& sink, C& c) {
  ++c.pageLines();
  if (c.pageLines() < rules.linesPerPage) return true;
  c.pageLines() = 0;
  return breakPage(sink, c);
}

template <class Sink, class C>
inline bool PageLayout::breakPage(Sink& sink, C& c) {
  sink.release();
  if constexpr (std::is_same_v<C, Counters>) keep(c);
  const bool goOn = breakPage();
  if constexpr (std::is_same_v<C, Counters>) c = counters();
  c.pageBroke = true;
  return goOn;
}

static_assert(std::endian::native == std::endian::little, "line number bytes are kept in a little-endian word");

template <class C>
inline uint64_t PageLayout::nextLineNumberText(C& c) {
  const uint16_t number = c.lineNumber()++;
  // Mostly the number after the last one: only the units digit changes.
  constexpr unsigned unitsShift = 5 * 8;
  if (number == static_cast<uint16_t>(c.lineNumberShown() + 1) && number != 0 &&
      (c.lineNumberText() >> unitsShift & 0xFF) != '9') {
    c.lineNumberText() += uint64_t{1} << unitsShift;
  } else {
    uint8_t bytes[8] = {};
    formatLineNumber(number, bytes);
    std::memcpy(&c.lineNumberText(), bytes, sizeof bytes);
  }
  c.lineNumberShown() = number;
  return c.lineNumberText();
}

}  // namespace kf
