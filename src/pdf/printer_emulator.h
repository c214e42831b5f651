#pragma once
// A dot-matrix printer in software: takes the byte stream a character
// printer would receive and lays it out as that printer does, sheet by
// sheet. 10 characters per inch and 6 lines per inch by default; CR returns
// the head to column 0, LF feeds a line and returns the head too (as ESC/P
// printers do, so bare LF line ends print as lines), FF ejects the sheet, BS steps back
// one column, a tab goes to the next stop of every 8 columns, and a line that
// reaches the right edge runs on at the start of the next line. Text struck
// again after a CR or BS stays on top of what is there; each cell keeps its
// character once (bold where struck twice, underlined where struck with _).
// A line run on below does not count against the form: the sheet ends where
// the counted lines end, so the sheets come out as many as a byte stream of
// short lines would give, with every character on them. A sender that
// breaks no pages itself can say where it counted them instead
// (setCountedPages, pageEnd): the sheets then end there and at the stream's
// form feeds, not at the form. The common ESC/P control codes change pitch,
// weight, underline and spacing; every other escape sequence is consumed
// with its parameters and never printed.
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
  // Whether the sheets end where the sender says its pages end (pageEnd)
  // rather than where the lines fill the form: for a byte stream with no
  // form feeds at its page ends, whose lines may take more rows on paper
  // (tabs, lines past the right edge) or fewer (a CR that the sender
  // counts as a line of its own) than the sender counted. A sheet still
  // ends at four times the sheet's length when no page end comes, so that
  // its lines stay legible.
  void setCountedPages(bool counted) { countedPages_ = counted; }
  // The sender's page ends here, after the bytes fed so far: the sheet is
  // ejected unless nothing has been printed or fed on it since the last
  // one (a form feed of the stream ended it already). When something is
  // printed or fed after it, the text struck since the last line feed of
  // the stream (a line that ran on past the edge, with its rows; the
  // number of the next line) goes first to the top of the next sheet as it
  // stands, unless the sheet would be left without text. When nothing is,
  // the sheet keeps it.
  void pageEnd();

 private:
  enum class State : uint8_t { text, escape, parameters, counted, packedCount, packedRun, packedLiteral, untilNul, utf8 };

  void reset();
  void control(uint8_t byte);
  void escape(uint8_t command);
  void endEscape();
  void applyEscape();
  void strike(char32_t ch);
  // A fed line counts against the form; a line run on past the right edge
  // does not.
  void lineFeed(float points, bool counted = true);
  void endLine();
  void ejectPage(bool evenIfBlank);
  // Ejects the sheet of a page end that something now follows (see pageEnd).
  void beginCountedPage();
  float pitch() const;

  PageSink& sink_;
  PrintedPage page_;
  int pagesDone_ = 0;
  bool countedPages_ = false;
  bool pageTouched_ = false;  // something printed or fed since the last eject
  bool pageEnded_ = false;    // the sender's page ended; its sheet is still in the printer

  // Head and paper: the top of the line on the sheet, and how far down the
  // form the counted lines reach.
  float x_ = 0, lineTop_ = 0, formTop_ = 0;
  float lineSpacing_ = 12;
  float pageLength_ = 11 * pointsPerInch;
  // Pitch and weight.
  bool condensed_ = false, elite_ = false, bold_ = false, doubleStrike_ = false, underline_ = false;

  // The glyph struck in each cell of the current line (by its left edge in
  // half points), for overstrike; noGlyph where none is.
  static constexpr int32_t noGlyph = -1;
  std::array<int32_t, 2 * 600> cellGlyph_{};
  size_t cellsInUse_ = 0;  // cellGlyph_ holds noGlyph from here on
  size_t lineStart_ = 0;  // the current line's first glyph
  float bottom_ = 0;      // the lowest edge of a line struck on the sheet
  // Where the text line being printed began: the glyph, the top of the
  // line and the lowest edge above it, at the last line feed of the stream
  // (a line run on past the edge is the same line).
  struct TextLine {
    size_t firstGlyph = 0;
    float top = 0, bottomAbove = 0;
  };
  TextLine textLine_;

  // Decoding.
  TextEncoding encoding_ = TextEncoding::cp437;
  State state_ = State::text;
  uint8_t command_ = 0;
  std::array<uint8_t, 8> parameters_{};
  int parametersWanted_ = 0, parametersHad_ = 0;
  uint32_t skipCount_ = 0;  // data bytes of a graphics or download sequence
  uint32_t packedLeft_ = 0;  // unpacked bytes a run-length raster still describes
  char32_t utf8Value_ = 0;
  int utf8Left_ = 0;
  std::array<uint8_t, 4> utf8Bytes_{};
  int utf8Had_ = 0;
};

}  // namespace kf
