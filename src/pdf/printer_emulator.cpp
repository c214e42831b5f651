#include "pdf/printer_emulator.h"

#include <algorithm>
#include <vector>

#include "codepage/cell_width.h"
#include "codepage/cp437_glyphs.h"
#include "pdf/escape_sequences.h"

namespace kf {

namespace {
constexpr uint8_t backspace = 0x08, tab = 0x09, lineFeedByte = 0x0A, verticalTab = 0x0B, formFeed = 0x0C,
                  carriageReturn = 0x0D, shiftOut = 0x0E, shiftIn = 0x0F, dc2 = 0x12, dc4 = 0x14, esc = 0x1B,
                  del = 0x7F;
constexpr float sixthInch = 12, eighthInch = 9;
// Where the baseline sits below the top of a line at the default spacing.
constexpr float baselineOffset = 9;
constexpr float tabColumns = 8;
// Lines run on past the right edge may take a sheet to at most four times
// its form (a form of 320-column lines) before it ends regardless: a stream
// of one endless line still gives sheets of legible text.
constexpr float runOnLimit = 4;
// A head position closer than this to the right edge has no room left.
constexpr float edgeSlack = 0.01f;
}  // namespace

PrinterEmulator::PrinterEmulator(PageSink& sink) : sink_(sink) {
  cellGlyph_.fill(noGlyph);
  reset();
}

void PrinterEmulator::reset() {
  lineSpacing_ = sixthInch;
  pageLength_ = 11 * pointsPerInch;
  condensed_ = elite_ = bold_ = doubleStrike_ = underline_ = false;
}

void PrinterEmulator::setEncoding(TextEncoding encoding) {
  if (state_ == State::utf8) {
    for (int i = 0; i < utf8Had_; ++i) strike(cp437ToUnicode(utf8Bytes_[i]));
    state_ = State::text;
  }
  encoding_ = encoding;
}

float PrinterEmulator::pitch() const {
  // Characters per inch: pica 10, elite 12, condensed pica 17.14, condensed
  // elite 20. Every character struck asks, so the widths are worked out once.
  static constexpr float widths[4] = {pointsPerInch / 10.0f, pointsPerInch / 12.0f, pointsPerInch / 17.14f,
                                      pointsPerInch / 20.0f};
  return widths[(condensed_ ? 2 : 0) + (elite_ ? 1 : 0)];
}

void PrinterEmulator::feed(const uint8_t* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = bytes[i];
    switch (state_) {
      case State::text:
        if (b < 0x20 || b == del) {
          control(b);
        } else if (b < 0x80 || encoding_ == TextEncoding::cp437) {
          strike(b < 0x80 ? static_cast<char32_t>(b) : cp437ToUnicode(b));
        } else if (b >= 0xC2 && b <= 0xF4) {
          utf8Bytes_[0] = b;
          utf8Had_ = 1;
          utf8Left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
          utf8Value_ = b & (b >= 0xF0 ? 0x07 : b >= 0xE0 ? 0x0F : 0x1F);
          state_ = State::utf8;
        } else {
          strike(cp437ToUnicode(b));
        }
        break;
      case State::utf8:
        if ((b & 0xC0) == 0x80) {
          utf8Bytes_[utf8Had_++] = b;
          utf8Value_ = (utf8Value_ << 6) | (b & 0x3F);
          if (--utf8Left_ == 0) {
            state_ = State::text;
            const bool overlong = (utf8Had_ == 3 && utf8Value_ < 0x800) || (utf8Had_ == 4 && utf8Value_ < 0x10000);
            const bool invalid = overlong || (utf8Value_ >= 0xD800 && utf8Value_ <= 0xDFFF) || utf8Value_ > 0x10FFFF;
            if (invalid) {
              for (int k = 0; k < utf8Had_; ++k) strike(cp437ToUnicode(utf8Bytes_[k]));
            } else {
              strike(utf8Value_);
            }
          }
        } else {
          // Not a continuation: the bytes so far were code page 437 after all.
          setEncoding(encoding_);
          --i;  // this byte starts afresh
        }
        break;
      case State::escape:
        escape(b);
        break;
      case State::parameters:
        parameters_[parametersHad_++] = b;
        if (parametersHad_ == parametersWanted_) applyEscape();
        break;
      case State::counted:
        if (--skipCount_ == 0) state_ = State::text;
        break;
      case State::packedCount:
        // A count below 128 is that many bytes plus one as they are; above,
        // one byte repeated 257 less the count times.
        if (b < 128) {
          skipCount_ = b + 1u;
          state_ = State::packedLiteral;
        } else {
          skipCount_ = 257u - b;
          state_ = State::packedRun;
        }
        break;
      case State::packedRun:
      case State::packedLiteral: {
        const uint32_t unpacked = state_ == State::packedRun ? skipCount_ : 1;
        if (state_ == State::packedRun) skipCount_ = 1;
        packedLeft_ -= std::min(packedLeft_, unpacked);
        if (--skipCount_ == 0 || packedLeft_ == 0) state_ = packedLeft_ == 0 ? State::text : State::packedCount;
        break;
      }
      case State::untilNul:
        if (b == 0) state_ = State::text;
        break;
    }
  }
}

void PrinterEmulator::control(uint8_t byte) {
  switch (byte) {
    case carriageReturn: x_ = 0; break;
    case lineFeedByte:
    case verticalTab:
      // As on ESC/P printers, a line feed also returns the head to the left
      // margin: text with bare LF line ends prints as lines, not stairs.
      x_ = 0;
      lineFeed(lineSpacing_);
      break;
    case formFeed:
      beginCountedPage();
      x_ = 0;
      ejectPage(true);
      break;
    case backspace: x_ = x_ >= pitch() ? x_ - pitch() : 0; break;
    case tab: {
      const float stop = pitch() * tabColumns;
      const float next = (static_cast<int>(x_ / stop + edgeSlack) + 1) * stop;
      if (next < printWidth - edgeSlack) x_ = next;
      break;
    }
    case shiftIn: condensed_ = true; break;
    case dc2: condensed_ = false; break;
    case esc: state_ = State::escape; break;
    case shiftOut:
    case dc4:
    default: break;  // takes no room
  }
}

void PrinterEmulator::escape(uint8_t command) {
  command_ = command;
  const EscapeShape shape = escapeShape(command);
  state_ = State::text;
  switch (shape.kind) {
    case EscapeShape::plain: applyEscape(); break;
    case EscapeShape::fixed:
    case EscapeShape::counted:
      parametersWanted_ = shape.parameters;
      parametersHad_ = 0;
      state_ = State::parameters;
      break;
    case EscapeShape::untilNul:
      if (shape.parameters == 0) {
        state_ = State::untilNul;
        break;
      }
      parametersWanted_ = shape.parameters;
      parametersHad_ = 0;
      state_ = State::parameters;
      break;
  }
}

void PrinterEmulator::applyEscape() {
  state_ = State::text;
  const uint8_t n = parametersHad_ > 0 ? parameters_[0] : 0;
  switch (command_) {
    case '@': reset(); break;
    case shiftIn: condensed_ = true; break;
    case 'M': elite_ = true; break;
    case 'P': elite_ = false; break;
    case 'E': bold_ = true; break;
    case 'F': bold_ = false; break;
    case 'G': doubleStrike_ = true; break;
    case 'H': doubleStrike_ = false; break;
    case '-': underline_ = n == 1 || n == '1'; break;
    case '0': lineSpacing_ = eighthInch; break;
    case '2': lineSpacing_ = sixthInch; break;
    case '3': lineSpacing_ = n * pointsPerInch / 216; break;
    case 'A': lineSpacing_ = n * pointsPerInch / 72; break;
    case 'J': lineFeed(n * pointsPerInch / 216); break;
    case 'C':
      if (parametersHad_ == 1 && n == 0) {
        // ESC C NUL m: the page length in inches follows.
        parametersWanted_ = 2;
        state_ = State::parameters;
        return;
      }
      if (parametersHad_ == 2) {
        if (parameters_[1] > 0 && parameters_[1] <= 22) pageLength_ = parameters_[1] * pointsPerInch;
      } else if (n > 0) {
        pageLength_ = n * lineSpacing_;
      }
      // The lines of a longer form would fall below the sheet and be lost:
      // the sheet ends at its bottom edge and the next one goes on.
      pageLength_ = std::min(pageLength_, printHeight);
      break;
    case '!':
      elite_ = (n & 0x01) != 0;
      condensed_ = (n & 0x04) != 0;
      bold_ = (n & 0x08) != 0;
      doubleStrike_ = (n & 0x10) != 0;
      underline_ = (n & 0x80) != 0;
      break;
    default: {
      const EscapeShape shape = escapeShape(command_);
      if (shape.kind == EscapeShape::untilNul) state_ = State::untilNul;
      if (shape.kind == EscapeShape::counted) {
        const uint32_t length = countedDataLength(command_, parameters_.data());
        if (length == 0) break;
        if (countedDataIsPacked(command_, parameters_.data())) {
          packedLeft_ = length;
          state_ = State::packedCount;
        } else {
          skipCount_ = length;
          state_ = State::counted;
        }
      }
      break;
    }
  }
}

void PrinterEmulator::strike(char32_t ch) {
  beginCountedPage();
  const int cells = cellWidth(ch);
  uint8_t style = 0;
  if (bold_) style |= strikeStyle::bold;
  if (doubleStrike_) style |= strikeStyle::doubleStrike;
  if (underline_) style |= strikeStyle::underline;
  if (cells == 0) {
    // A joining mark goes onto the character before it, in its cell.
    constexpr char32_t byteOrderMark = 0xFEFF;  // marks UTF-8 text; takes no room
    if (ch == byteOrderMark) return;
    const float back = x_ >= pitch() ? pitch() : 0;
    page_.glyphs.push_back({x_ - back, lineTop_ + baselineOffset, pitch(), 1, ch, style});
    page_.styles |= style;
    return;
  }
  const float width = pitch() * static_cast<float>(cells);
  if (x_ + width > printWidth + edgeSlack) {
    // The carriage is at the right edge: the line runs on below.
    x_ = 0;
    lineFeed(lineSpacing_, false);
  }
  pageTouched_ = true;
  bottom_ = std::max(bottom_, lineTop_ + lineSpacing_);
  const size_t cell = static_cast<size_t>(x_ * 2 + 0.5f);
  const float x = x_;
  x_ += width;
  int32_t spare = noGlyph;
  int32_t& there = cell < cellGlyph_.size() ? cellGlyph_[cell] : spare;
  if (there != noGlyph) {
    StruckGlyph& g = page_.glyphs[static_cast<size_t>(there)];
    const StruckGlyph before = g;
    if (ch == U' ') return;  // a blank leaves what is there
    if (g.ch == U' ') {
      g = {x, g.baseline, pitch(), static_cast<uint8_t>(cells), ch, style};
    } else if (ch == g.ch) {
      g.style |= style | strikeStyle::overstrike;
    } else if (ch == U'_') {
      g.style |= style | strikeStyle::underline;
    } else if (g.ch == U'_') {
      g = {x, g.baseline, pitch(), static_cast<uint8_t>(cells), ch,
           static_cast<uint8_t>(style | strikeStyle::underline | (g.style & ~strikeStyle::underline))};
    } else {
      // Another character over it: both inks show, the cell's text is the
      // one on top.
      g = {x, g.baseline, pitch(), static_cast<uint8_t>(cells), ch, style};
      StruckGlyph under = before;
      under.style |= strikeStyle::inkOnly;
      page_.glyphs.push_back(under);
      page_.styles |= under.style;
    }
    page_.styles |= page_.glyphs[static_cast<size_t>(there)].style;
    return;
  }
  // Blanks are kept too: the words of a line then go out as one run of text
  // instead of a position for each word.
  there = static_cast<int32_t>(page_.glyphs.size());
  if (cell < cellGlyph_.size()) cellsInUse_ = std::max(cellsInUse_, cell + 1);
  // Filled in place, field by field: the hot path of every character printed.
  StruckGlyph& fresh = page_.glyphs.emplace_back();
  fresh.x = x;
  fresh.baseline = lineTop_ + baselineOffset;
  fresh.pitch = pitch();
  fresh.cells = static_cast<uint8_t>(cells);
  fresh.ch = ch;
  fresh.style = style;
  page_.styles |= style;
}

void PrinterEmulator::endLine() {
  // Text struck after a CR may lie left of what came before it (after a
  // tab, say): the page's text goes out in reading order.
  auto first = page_.glyphs.begin() + static_cast<std::ptrdiff_t>(lineStart_);
  const auto byX = [](const StruckGlyph& a, const StruckGlyph& b) { return a.x < b.x; };
  if (!std::is_sorted(first, page_.glyphs.end(), byX)) std::stable_sort(first, page_.glyphs.end(), byX);
  lineStart_ = page_.glyphs.size();
  std::fill(cellGlyph_.begin(), cellGlyph_.begin() + static_cast<std::ptrdiff_t>(cellsInUse_), noGlyph);
  cellsInUse_ = 0;
}

void PrinterEmulator::lineFeed(float points, bool counted) {
  beginCountedPage();
  endLine();
  lineTop_ += points;
  if (counted) {
    formTop_ += points;
    textLine_ = {page_.glyphs.size(), lineTop_, bottom_};
  }
  pageTouched_ = true;
  // The next counted line would start below the form: the printer feeds on
  // to the top of the next sheet. Sheets that end where the sender counts
  // its pages take no form length.
  const float form = countedPages_ ? printHeight : pageLength_;
  if ((!countedPages_ && formTop_ + edgeSlack >= pageLength_) || lineTop_ + edgeSlack >= runOnLimit * form)
    ejectPage(true);
}

void PrinterEmulator::pageEnd() {
  beginCountedPage();
  pageEnded_ = pageTouched_;
}

void PrinterEmulator::beginCountedPage() {
  if (!pageEnded_) return;
  pageEnded_ = false;
  const TextLine line = textLine_;
  if (line.firstGlyph == 0 || line.firstGlyph == page_.glyphs.size()) {
    ejectPage(true);
    return;
  }
  // The line moves to the next sheet with the cells of its last row, so
  // that text struck over that row there still finds what it overstrikes.
  std::vector<StruckGlyph> moved(page_.glyphs.begin() + static_cast<std::ptrdiff_t>(line.firstGlyph),
                                 page_.glyphs.end());
  decltype(cellGlyph_) cells = cellGlyph_;
  const size_t rowStart = lineStart_ - line.firstGlyph;
  const float rowTop = lineTop_ - line.top, rowsBottom = bottom_ - line.top;
  page_.glyphs.resize(line.firstGlyph);
  lineStart_ = line.firstGlyph;
  bottom_ = line.bottomAbove;
  ejectPage(true);
  for (StruckGlyph& g : moved) {
    g.baseline -= line.top;
    page_.styles |= g.style;
    page_.glyphs.push_back(g);
  }
  for (int32_t& cell : cells)
    if (cell != noGlyph) cell -= static_cast<int32_t>(line.firstGlyph);
  cellGlyph_ = cells;
  cellsInUse_ = cellGlyph_.size();
  lineStart_ = rowStart;
  lineTop_ = rowTop;
  bottom_ = rowsBottom;
  pageTouched_ = true;
}

void PrinterEmulator::ejectPage(bool evenIfBlank) {
  endLine();
  if (pageTouched_ || evenIfBlank) {
    page_.lineSqueeze = bottom_ > printHeight ? printHeight / bottom_ : 1;
    sink_.page(page_);
    ++pagesDone_;
  }
  page_.glyphs.clear();
  page_.styles = 0;
  page_.lineHeight = lineSpacing_;
  page_.lineSqueeze = 1;
  lineTop_ = formTop_ = bottom_ = 0;
  textLine_ = {};
  lineStart_ = 0;
  pageTouched_ = false;
}

void PrinterEmulator::finish() {
  setEncoding(encoding_);
  if (pageEnded_) {
    // Nothing came after the last page end: its sheet keeps all it holds.
    pageEnded_ = false;
    ejectPage(true);
  }
  if (pageTouched_ && !page_.glyphs.empty()) {
    ejectPage(true);
  } else if (pagesDone_ == 0) {
    ejectPage(true);
  }
  x_ = 0;
  state_ = State::text;
}

}  // namespace kf
