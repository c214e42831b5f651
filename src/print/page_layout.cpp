// The byte rules of printing.
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "print/box_translation.h"
#include "print/page_layout.h"

namespace kf {

PageLayout::PageLayout(PrintJob& job, SettingsBlock& settings, PrinterOutput* output, const bool& formFeedsOff)
    : job_(job), settings_(settings), output_(output), formFeedsOff_(formFeedsOff) {
  for (int b = 0; b < 256; ++b) translation_[b] = static_cast<uint8_t>(b);
}

void PageLayout::beginFile() {
  translation_ = boxTranslationTable(settings_.boxChars);
  classesMode_ = -1;
}

void PageLayout::beforeFirstByte() {
  if (counting() || settings_.lineNumbersOn != 1) return;
  if (job_.skippingPages)
    ++job_.lineNumber;
  else
    sendLineNumber();
}

uint16_t PageLayout::linesPerPageNow() const {
  return settings_.pmode == 0 ? settings_.pageLength
                              : static_cast<uint16_t>(settings_.pageLength - settings_.pageMarginLines);
}

bool PageLayout::handleByte(uint8_t byte) {
  job_.lastFileByte = byte;
  if (settings_.userBoxSet == 1) byte = translation_[byte];
  settings_.linesPerPage = linesPerPageNow();
  if (settings_.pmode == 0) {
    if (byte == formFeed) {
      job_.pageLineCount = 0;
      job_.columnCount = 0;
      send(formFeed);
      return breakPage();
    }
    return output(byte);
  }
  if (settings_.filterOn == 1 && isFilteredControl(byte)) return true;
  if (settings_.pmode >= 2) {
    if (byte == lineFeed) {
      job_.columnCount = 0;
      if (job_.blankLineRun < 255) ++job_.blankLineRun;
      if (job_.blankLineRun > (settings_.pmode == 2 ? 2 : 1)) return true;
    } else if (byte != carriageReturn && byte != space) {
      job_.blankLineRun = 0;
    }
  }
  return output(byte);
}

bool PageLayout::output(uint8_t byte) {
  if (job_.columnCount != 0 || byte != carriageReturn) send(byte);
  if (byte == lineFeed && settings_.lineNumbersOn == 1 && !counting()) {
    if (job_.skippingPages)
      ++job_.lineNumber;
    else
      sendLineNumber();
  }
  bool endsLine = byte == lineFeed;
  if (++job_.columnCount > lastCountedColumn) endsLine = true;
  if (endsLine && !lineEnd()) return false;
  if (byte == formFeed && settings_.pmode == 1) {
    job_.pageLineCount = 0;
    return breakPage();
  }
  return true;
}

bool PageLayout::lineEnd() {
  ++job_.pageLineCount;
  job_.columnCount = 0;
  if (job_.pageLineCount < settings_.linesPerPage) return true;
  job_.pageLineCount = 0;
  return breakPage();
}

bool PageLayout::breakPage() {
  if (counting()) {
    ++job_.pageNumber;
    if (display_) display_->showPage(job_.pageNumber);
    return true;
  }
  const bool wasSkipping = job_.skippingPages;
  if (job_.pageNumber + 1 >= job_.startPage) job_.skippingPages = false;
  if (job_.rangeActive && job_.lastPage <= job_.pageNumber) job_.stopAfterPage = true;
  ++job_.pageNumber;
  if (display_) display_->showPage(job_.pageNumber);
  if (wasSkipping && !job_.skippingPages) {
    // The start page begins on the sheet that holds the header.
    if (settings_.headerOff != 1) job_.pageLineCount = 6;
    if (settings_.lineNumbersOn == 1) sendLineNumber();
  } else if (!formFeedsOff_ && !job_.skippingPages && settings_.pmode != 0) {
    output_->sendFormFeedCode();
  }
  return !job_.stopAfterPage;
}

namespace {
// CR, the number in five columns with blanks for leading zeros, a space.
void formatLineNumber(uint16_t lineNumber, uint8_t* to) {
  to[0] = PageLayout::carriageReturn;
  unsigned value = lineNumber;
  for (int i = 5; i >= 1; --i, value /= 10) to[i] = static_cast<uint8_t>('0' + value % 10);
  for (int i = 1; i < 5 && to[i] == '0'; ++i) to[i] = ' ';
  to[6] = PageLayout::space;
}
constexpr size_t lineNumberBytes = 7;
}  // namespace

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

void PageLayout::sendLineNumber() {
  if (!output_) return;
  const uint16_t number = job_.lineNumber++;
  if (!job_.skippingPages) {
    if (uint8_t* to = output_->device().reserve(lineNumberBytes)) {
      // Every byte is written: the fault state is that of a good byte.
      formatLineNumber(number, to);
      output_->device().commit(lineNumberBytes);
      output_->printerErrorCode = printerError::none;
      output_->printerNotReady = false;
      return;
    }
  }
  // The printer has failed (or pages are skipped): byte by byte, the digits
  // by the character output, which reports nothing.
  uint8_t bytes[lineNumberBytes];
  formatLineNumber(number, bytes);
  output_->sendPrinterByte(bytes[0]);
  for (size_t i = 1; i + 1 < lineNumberBytes; ++i) output_->sendCharacter(bytes[i]);
  output_->sendPrinterByte(bytes[lineNumberBytes - 1]);
}

void PageLayout::prepareClasses() {
  const int mode = settings_.pmode, filter = settings_.filterOn, boxSet = settings_.userBoxSet;
  if (mode == classesMode_ && filter == classesFilter_ && boxSet == classesBoxSet_) return;
  classesMode_ = mode;
  classesFilter_ = filter;
  classesBoxSet_ = boxSet;
  for (int b = 0; b < 256; ++b) {
    uint8_t c = plain;
    if (b == lineFeed || b == carriageReturn) {
      c = special;
    } else if (mode == 0) {
      if (b == formFeed) c = special;
    } else if (filter == 1 && b < space && b != tab) {
      c = dropped;
    } else if (b == formFeed && mode == 1) {
      c = special;
    } else if (mode >= 2 && b != space) {
      c = plainEndsBlankRun;
    }
    classes_[b] = c;
  }
}

size_t PageLayout::handleBytes(const uint8_t* bytes, size_t count) {
  if (count == 0) return 0;
  prepareClasses();
  settings_.linesPerPage = linesPerPageNow();
  const uint16_t linesPerPage = settings_.linesPerPage;
  const bool blankRuns = settings_.pmode >= 2;
  const uint8_t blankLimit = settings_.pmode == 2 ? 2 : 1;
  const bool numbered = output_ && settings_.lineNumbersOn == 1;
  const uint8_t* table = settings_.userBoxSet == 1 ? translation_.data() : nullptr;

  // The counters live in locals between calls out: stores into the printer
  // buffer would otherwise make the compiler reload them after every byte.
  uint8_t column = job_.columnCount;
  uint16_t pageLines = job_.pageLineCount;
  uint8_t blankRun = job_.blankLineRun;
  auto store = [&] {
    job_.columnCount = column;
    job_.pageLineCount = pageLines;
    job_.blankLineRun = blankRun;
  };
  auto load = [&] {
    column = job_.columnCount;
    pageLines = job_.pageLineCount;
    blankRun = job_.blankLineRun;
  };

  size_t i = 0;
  while (i < count) {
    // A run of plain bytes up to the one that ends or overflows the line,
    // then that line feed and its line number, go straight into the
    // printer's buffer. The room asked for covers the block copy below.
    const size_t room = static_cast<size_t>(lastCountedColumn + 1 - column);
    const bool sending = output_ && !job_.skippingPages;
    uint8_t* to = sending ? output_->device().reserve(room + 24) : scratch_.data();
    if (!to) {
      // The printer has failed: byte by byte, so the fault state is exact.
      store();
      const bool goOn = handleByte(bytes[i++]);
      load();
      if (!goOn) return i;
      continue;
    }
    size_t taken = 0, columns = 0;
    unsigned endsBlankRun = 0;
    const size_t available = count - i;
    const uint8_t* from = bytes + i;
#if defined(__SSE2__)
    if (!table) {
      // Sixteen at a time while no byte is below 32 but a TAB: such bytes
      // are plain in every mode (a TAB is one column and never filtered),
      // and only spaces leave the blank-line run as it is.
      const __m128i controlLimit = _mm_set1_epi8(31), spaces = _mm_set1_epi8(' '), tabs = _mm_set1_epi8(tab);
      while (taken + 16 <= available) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + taken));
        const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(v, controlLimit), v);
        unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(v, tabs), control)));
        const size_t left = room - columns;
        if (left < 16) stop |= ~((1u << left) - 1u) & 0xFFFFu;
        const unsigned notSpace = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, spaces))) & 0xFFFFu;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + columns), v);
        if (stop != 0) {
          const unsigned before = static_cast<unsigned>(__builtin_ctz(stop));
          endsBlankRun |= notSpace & ((1u << before) - 1u);
          taken += before;
          columns += before;
          break;
        }
        endsBlankRun |= notSpace;
        taken += 16;
        columns += 16;
      }
    }
#endif
    // The rest one at a time (translated bytes, tabs, filtered controls).
    uint8_t ended = 0;  // the special byte that ended the run, translated
    bool atSpecial = false;
    while (taken < available && columns < room) {
      const uint8_t v = table ? table[from[taken]] : from[taken];
      const uint8_t c = classes_[v];
      if (c == special) {
        ended = v;
        atSpecial = true;
        break;
      }
      ++taken;
      if (c == dropped) continue;
      to[columns++] = v;
      endsBlankRun |= c ^ 1u;
    }
    if (blankRuns && columns > 0 && endsBlankRun) blankRun = 0;
    column = static_cast<uint8_t>(column + columns);
    bool lineEnded = column > lastCountedColumn;

    if (atSpecial && !lineEnded && ended == lineFeed) {
      // The line feed: the blank-line limit, the byte, its line number.
      ++taken;
      bool dropLineFeed = false;
      if (blankRuns) {
        column = 0;
        if (blankRun < 255) ++blankRun;
        dropLineFeed = blankRun > blankLimit;
      }
      if (!dropLineFeed) {
        if (sending) to[columns++] = lineFeed;
        if (numbered) {
          if (job_.skippingPages) {
            ++job_.lineNumber;
          } else {
            const uint64_t text = lineNumberText(job_.lineNumber++);
            std::memcpy(to + columns, &text, sizeof text);  // the eighth byte is not committed
            columns += lineNumberBytes;
          }
        }
        lineEnded = true;
      }
      atSpecial = false;
    }

    if (taken > 0) job_.lastFileByte = from[taken - 1];
    i += taken;
    if (sending && columns > 0) {
      output_->device().commit(columns);
      output_->printerErrorCode = printerError::none;
      output_->printerNotReady = false;
    }
    if (lineEnded) {
      column = 0;
      if (++pageLines >= linesPerPage) {
        pageLines = 0;
        store();
        const bool goOn = breakPage();
        load();
        if (!goOn) return i;
      }
      continue;
    }
    if (atSpecial) {
      // A carriage return or a form feed: by the rules one at a time.
      store();
      const bool goOn = handleByte(bytes[i++]);
      load();
      if (!goOn) return i;
    }
  }
  store();
  return i;
}

}  // namespace kf
