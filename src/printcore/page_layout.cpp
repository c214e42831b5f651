// The byte rules of printing.
#include "printcore/page_layout.h"

#include <bit>
#include <cstring>

#include "printcore/box_translation.h"

namespace kf {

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

template <class Sink, class C>
bool PageLayout::takeControlOutOfLine(const Rules& rules, uint8_t byte, Sink& sink, C& c) {
  return takeControl(rules, byte, sink, c);
}

size_t PageLayout::handleByte(uint8_t byte) {
  job_.lastFileByte = byte;
  if (rules_.translation) byte = (*rules_.translation)[byte];
  RecordCounters c{*this};
  if (output_ && !job_.skippingPages) {
    ByteSink sink{*output_};
    takeByte(rules_, byte, sink, c);
  } else {
    DiscardSink sink;
    takeByte(rules_, byte, sink, c);
  }
  return 1;  // taken also when the job ends on it, as the last byte of a block is
}

size_t PageLayout::handleBlock(const uint8_t* bytes, size_t count) {
  const Rules rules = rules_;
  Counters c = counters();
  bool printerFailed = false;
  size_t done = 0;
  while (done < count && !c.jobEnded) {
    const TranslatedBlock block(bytes + done, count - done, rules.translation);
    size_t i = 0;
    while (i < block.length() && !c.jobEnded) {
      // The sink is chosen again after every page break: the start page
      // of a range may just have begun.
      if (!output_ || job_.skippingPages) {
        DiscardSink sink;
        i += takeUntilPageBreak(rules, block.bytes() + i, block.length() - i, sink, c);
      } else if (!printerFailed) {
        RoomSink sink(*output_);
        i += takeUntilPageBreak(rules, block.bytes() + i, block.length() - i, sink, c);
        // Stopped short of a page break or the end: there was no room.
        printerFailed = !c.pageBroke && !c.jobEnded && i < block.length();
      } else {
        ByteSink sink{*output_};
        i += takeUntilPageBreak(rules, block.bytes() + i, block.length() - i, sink, c);
      }
    }
    done += i;
  }
  keep(c);
  jobEnded_ = c.jobEnded;
  job_.lastFileByte = bytes[done - 1];
  return done;
}

template <class Sink>
size_t PageLayout::takeUntilPageBreak(const Rules& rulesGiven, const uint8_t* bytes, size_t count, Sink& sink,
                                      Counters& counters) {
  // Copies that no pointer reaches: the bytes written into the printer's
  // buffer cannot change them, so they stay in registers.
  const Rules rules = rulesGiven;
  Counters c = counters;
  c.pageBroke = false;
  size_t i = 0;
  while (i < count && sink.ensure(lineRoom)) {
    if (isPlainByte(bytes[i])) {
      // Up to the byte that ends the line: the rest starts a new line,
      // perhaps on a new page.
      const PlainRun run = scanPlainRun<Sink::placesScan>(bytes + i, count - i, lastCountedColumn + 1u - c.column(),
                                                          sink.scanTarget());
      i += takePlain<Sink, Sink::placesScan>(rules, bytes + i, run.length, run.endsBlankRun, sink, count - i, c);
      if (c.pageBroke || c.jobEnded || i == count) break;
      if (isPlainByte(bytes[i])) continue;  // the line was full
    }
    // The control byte that ended the run, in the same room; the line feed
    // by itself, so that its rules come down to its own few tests.
    const uint8_t control = bytes[i++];
    const bool goOn = control == printByte::lineFeed ? takeControl(rules, printByte::lineFeed, sink, c)
                                                     : takeControl(rules, control, sink, c);
    if (!goOn) {
      c.jobEnded = true;
      break;
    }
    if (c.pageBroke) break;
  }
  counters = c;
  return i;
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
  } else if (!job_.skippingPages && settings_.pmode == 0) {
    // No code ends the page on paper: a renderer is told where it ends.
    output_->device().markPageEnd();
  } else if (!formFeedsOff_ && !job_.skippingPages) {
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

void PageLayout::sendLineNumber() {
  if (!output_) return;
  Counters c = counters();
  const uint64_t text = nextLineNumberText(c);
  keep(c);
  ByteSink{*output_}.lineNumber(text);
}

void sendLineNumberByBytes(PrinterOutput& output, uint64_t text) {
  uint8_t bytes[sizeof text];
  std::memcpy(bytes, &text, sizeof text);
  output.sendPrinterByte(bytes[0]);
  for (size_t i = 1; i + 1 < lineNumberLength; ++i) output.sendCharacter(bytes[i]);
  output.sendPrinterByte(bytes[lineNumberLength - 1]);
}

}  // namespace kf
