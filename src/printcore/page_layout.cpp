// The byte rules of printing.
#include "printcore/page_layout.h"

#include <bit>
#include <cstring>

#include "printcore/box_translation.h"

namespace kf {

// Straight into the printer's buffer; byte by byte once the printer has
// failed, so that the fault state is that of the last byte.
struct PageLayout::PrinterSink {
  PrinterOutput& output;
  // `readable`: how many bytes from `bytes` may be read (at least count).
  void put(const uint8_t* bytes, size_t count, size_t readable) {
    if (count <= 1) {
      if (count == 1) put(*bytes);
      return;
    }
    constexpr size_t block = 16;
    const size_t blocks = (count + block - 1) / block * block;
    if (uint8_t* to = output.device().reserve(blocks)) {
#if defined(__SSE2__)
      if (readable >= blocks) {
        // Whole blocks, not a call: the few bytes beyond the run are read
        // from the same buffer and written into the reserved room only.
        for (size_t i = 0; i < blocks; i += block)
          _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)));
      } else {
        std::memcpy(to, bytes, count);
      }
#else
      std::memcpy(to, bytes, count);
#endif
      output.device().commit(count);
      output.printerErrorCode = printerError::none;
      output.printerNotReady = false;
      return;
    }
    for (size_t i = 0; i < count; ++i) output.sendPrinterByte(bytes[i]);
  }
  void put(uint8_t byte) { output.sendPrinterByte(byte); }
};

PageLayout::PageLayout(PrintJob& job, SettingsBlock& settings, PrinterOutput* output, const bool& formFeedsOff)
    : job_(job), settings_(settings), output_(output), formFeedsOff_(formFeedsOff) {
  for (int b = 0; b < 256; ++b) translation_[b] = static_cast<uint8_t>(b);
  // The text of number 0, so that number 1 comes by the units digit too.
  uint8_t zero[8] = {};
  formatLineNumber(0, zero);
  std::memcpy(&lineNumberBytes_, zero, sizeof zero);
}

void PageLayout::beginFile() {
  translation_ = boxTranslationTable(settings_.boxChars);
  rules_ = rulesFor(settings_.pmode);
  settings_.linesPerPage = rules_.linesPerPage;
}

void PageLayout::beforeFirstByte() {
  if (counting() || settings_.lineNumbersOn != 1) return;
  if (job_.skippingPages)
    ++job_.lineNumber;
  else
    sendLineNumber();
}

template <class Sink>
bool PageLayout::takeControlOutOfLine(const Rules& rules, uint8_t byte, Sink& sink) {
  return takeControl(rules, byte, sink);
}

size_t PageLayout::handleByte(uint8_t byte) {
  job_.lastFileByte = byte;
  if (rules_.translation) byte = (*rules_.translation)[byte];
  if (output_ && !job_.skippingPages) {
    PrinterSink sink{*output_};
    takeByte(rules_, byte, sink);
  } else {
    DiscardSink sink;
    takeByte(rules_, byte, sink);
  }
  return 1;  // taken also when the job ends on it, as the last byte of a block is
}

size_t PageLayout::handleBlock(const uint8_t* bytes, size_t count) {
  const Rules& rules = rules_;
  size_t done = 0;
  while (done < count && !jobEnded_) {
    const TranslatedBlock block(bytes + done, count - done, rules.translation);
    size_t i = 0;
    while (i < block.length() && !jobEnded_) {
      // The sink is chosen again after every page break: the start page
      // of a range may just have begun.
      if (output_ && !job_.skippingPages) {
        PrinterSink sink{*output_};
        i += takeUntilPageBreak(rules, block.bytes() + i, block.length() - i, sink);
      } else {
        DiscardSink sink;
        i += takeUntilPageBreak(rules, block.bytes() + i, block.length() - i, sink);
      }
    }
    done += i;
  }
  job_.lastFileByte = bytes[done - 1];
  return done;
}

template <class Sink>
size_t PageLayout::takeUntilPageBreak(const Rules& rules, const uint8_t* bytes, size_t count, Sink& sink) {
  pageBroke_ = false;
  size_t i = 0;
  while (i < count) {
    if (isPlainByte(bytes[i])) {
      // Up to the byte that ends the line: the rest starts a new line,
      // perhaps on a new page.
      const PlainRun run = scanPlainRun(bytes + i, count - i, lastCountedColumn + 1u - job_.columnCount);
      i += takePlain(rules, bytes + i, run.length, run.endsBlankRun, sink, count - i);
    } else if (!takeControl(rules, bytes[i++], sink)) {
      jobEnded_ = true;
      break;
    }
    if (pageBroke_ || jobEnded_) break;
  }
  return i;
}

bool PageLayout::breakPage() {
  pageBroke_ = true;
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

void PageLayout::formatLineNumber(uint16_t lineNumber, uint8_t* to) {
  to[0] = printByte::carriageReturn;
  unsigned value = lineNumber;
  for (int i = 5; i >= 1; --i, value /= 10) to[i] = static_cast<uint8_t>('0' + value % 10);
  for (int i = 1; i < 5 && to[i] == '0'; ++i) to[i] = ' ';
  to[6] = printByte::space;
}

void PageLayout::sendLineNumberByBytes(uint64_t text) {
  // The printer has failed: byte by byte, the digits by the character
  // output, which reports nothing.
  uint8_t bytes[sizeof text];
  std::memcpy(bytes, &text, sizeof text);
  output_->sendPrinterByte(bytes[0]);
  for (size_t i = 1; i + 1 < lineNumberBytes; ++i) output_->sendCharacter(bytes[i]);
  output_->sendPrinterByte(bytes[lineNumberBytes - 1]);
}

}  // namespace kf
