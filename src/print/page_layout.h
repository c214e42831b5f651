#pragma once
// The byte rules of printing: the print modes, the control-character filter,
// the blank-line limits, the 80-column count, the page breaks, the skipping
// up to a start page and the line numbers. The print job, the command-line
// print and the page count all run their bytes through this one class, so
// they cannot disagree about where a page ends.
#include <array>
#include <cstddef>
#include <cstdint>

#include "print/print_job_state.h"
#include "print/printer_output.h"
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
  static constexpr uint8_t tab = 9, lineFeed = 10, formFeed = 12, carriageReturn = 13, space = 32;
  static constexpr uint8_t lastCountedColumn = 80;
  // The control characters the filter drops: below 32 but TAB, LF and CR.
  static constexpr bool isFilteredControl(uint8_t byte) {
    return byte < space && byte != tab && byte != lineFeed && byte != carriageReturn;
  }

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

  // One byte through the rules. False when the job ends here (the page
  // break that ended the last page of a range).
  bool handleByte(uint8_t byte);
  // The same as handleByte for each byte in turn, with nothing looked at in
  // between. Returns how many bytes were taken: fewer than `count` only when
  // the job ends.
  size_t handleBytes(const uint8_t* bytes, size_t count);

  bool breakPage();
  void sendLineNumber();

 private:
  enum ByteClass : uint8_t { plainEndsBlankRun = 0, plain = 1, dropped = 2, special = 3 };

  bool output(uint8_t byte);
  bool lineEnd();
  void send(uint8_t byte) {
    if (output_) output_->sendPrinterByte(byte);
  }
  uint16_t linesPerPageNow() const;
  void prepareClasses();
  // The seven bytes of a line number (CR, five columns, space) in the low
  // bytes of a word.
  inline uint64_t lineNumberText(uint16_t number);

  PrintJob& job_;
  SettingsBlock& settings_;
  PrinterOutput* output_;
  const bool& formFeedsOff_;
  PageDisplay* display_ = nullptr;

  std::array<uint8_t, 256> translation_{};
  std::array<uint8_t, 256> classes_{};
  // The settings the classes were made for.
  int classesMode_ = -1, classesFilter_ = -1, classesBoxSet_ = -1;
  std::array<uint8_t, 128> scratch_{};
  uint16_t lineNumberShown_ = 0;
  uint64_t lineNumberBytes_ = 0;  // where a run goes when nothing is sent
};

}  // namespace kf
