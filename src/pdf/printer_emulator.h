#pragma once
// A dot-matrix printer in software: takes the byte stream a character
// printer would receive and lays it out as that printer does, sheet by
// sheet. 10 characters per inch and 6 lines per inch by default; CR returns
// the head to column 0, LF feeds a line and returns the head too (as ESC/P
// printers do, so bare LF line ends print as lines), FF ejects the sheet, BS steps back
// one column, a tab goes to the next stop of every 8 columns, and a line that
// reaches the right edge runs on at the start of the next line. Text struck
// again after a CR stays on top of what is there. The common ESC/P control
// codes change pitch, weight, underline and spacing; every other escape
// sequence is consumed with its parameters and never printed.
#include <array>
#include <cstddef>
#include <cstdint>

#include "pdf/printed_page.h"

namespace kf {

enum class TextEncoding : uint8_t { cp437, utf8 };

class PrinterEmulator {
 public:
  static constexpr float pointsPerInch = 72;
  static constexpr float printWidth = 8 * pointsPerInch;  // 80 columns of pica
  // The sheet: a form length set longer ends at its bottom edge.
  static constexpr float printHeight = 11 * pointsPerInch;

  explicit PrinterEmulator(PageSink& sink);

  // How the printable bytes that follow are read: as code page 437, or as
  // UTF-8 (with any byte that is not part of a valid sequence taken as code
  // page 437).
  void setEncoding(TextEncoding encoding);

  void feed(const uint8_t* bytes, size_t count);
  // Ejects the sheet in the printer, if anything is on it. A job that put
  // nothing on paper still gives one blank sheet.
  void finish();

  int pagesDone() const { return pagesDone_; }

 private:
  enum class State : uint8_t { text, escape, parameters, counted, untilNul, utf8 };

  void reset();
  void control(uint8_t byte);
  void escape(uint8_t command);
  void endEscape();
  void applyEscape();
  void strike(char32_t ch);
  void lineFeed(float points);
  void ejectPage(bool evenIfBlank);
  float pitch() const;

  PageSink& sink_;
  PrintedPage page_;
  int pagesDone_ = 0;
  bool pageTouched_ = false;  // something printed or fed since the last eject

  // Head and paper.
  float x_ = 0, lineTop_ = 0;
  float lineSpacing_ = 12;
  float pageLength_ = 11 * pointsPerInch;
  // Pitch and weight.
  bool condensed_ = false, elite_ = false, bold_ = false, doubleStrike_ = false, underline_ = false;

  // The cells struck on the current line, in half points, for overstrike.
  std::array<uint8_t, 2 * 600> struck_{};

  // Decoding.
  TextEncoding encoding_ = TextEncoding::cp437;
  State state_ = State::text;
  uint8_t command_ = 0;
  std::array<uint8_t, 4> parameters_{};
  int parametersWanted_ = 0, parametersHad_ = 0;
  uint32_t skipCount_ = 0;  // data bytes of a graphics or download sequence
  char32_t utf8Value_ = 0;
  int utf8Left_ = 0;
  std::array<uint8_t, 4> utf8Bytes_{};
  int utf8Had_ = 0;
};

}  // namespace kf
