// The byte rules (declared in print_file.h).
#include "print/box_translation.h"
#include "print/print_file.h"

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
  if (settings_.filterOn == 1 && byte < space && byte != tab && byte != lineFeed && byte != carriageReturn)
    return true;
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

void PageLayout::sendLineNumber() {
  if (!output_) return;
  output_->sendPrinterByte(carriageReturn);
  uint8_t digits[5];
  unsigned value = job_.lineNumber;
  for (int i = 4; i >= 0; --i, value /= 10) digits[i] = static_cast<uint8_t>('0' + value % 10);
  for (int i = 0; i < 4 && digits[i] == '0'; ++i) digits[i] = ' ';
  for (uint8_t d : digits) output_->sendCharacter(d);
  output_->sendPrinterByte(space);
  ++job_.lineNumber;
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
  const bool translate = settings_.userBoxSet == 1;
  const bool blankRuns = settings_.pmode >= 2;
  const uint8_t* table = translate ? translation_.data() : nullptr;
  size_t i = 0;
  while (i < count) {
    // A run of plain bytes, up to the one that overflows the line: sent as a
    // block, straight into the printer's buffer.
    const size_t room = static_cast<size_t>(lastCountedColumn + 1 - job_.columnCount);
    const bool sending = output_ && !job_.skippingPages;
    uint8_t* to = sending ? output_->device().reserve(room) : scratch_.data();
    if (!to) {
      // The printer has failed: byte by byte, so the fault state is exact.
      if (!handleByte(bytes[i++])) return i;
      continue;
    }
    size_t taken = 0, columns = 0;
    unsigned endsBlankRun = 0;
    const size_t available = count - i;
    const uint8_t* from = bytes + i;
    if (table) {
      while (taken < available && columns < room) {
        const uint8_t v = table[from[taken]];
        const uint8_t c = classes_[v];
        if (c == special) break;
        ++taken;
        if (c == dropped) continue;
        to[columns++] = v;
        endsBlankRun |= c ^ 1u;
      }
    } else {
      while (taken < available && columns < room) {
        const uint8_t v = from[taken];
        const uint8_t c = classes_[v];
        if (c == special) break;
        ++taken;
        if (c == dropped) continue;
        to[columns++] = v;
        endsBlankRun |= c ^ 1u;
      }
    }
    if (taken > 0) {
      job_.lastFileByte = from[taken - 1];
      i += taken;
      if (columns > 0) {
        if (sending) {
          output_->device().commit(columns);
          output_->printerErrorCode = printerError::none;
          output_->printerNotReady = false;
        }
        if (blankRuns && endsBlankRun) job_.blankLineRun = 0;
        job_.columnCount = static_cast<uint8_t>(job_.columnCount + columns);
        if (job_.columnCount > lastCountedColumn && !lineEnd()) return i;
      }
      continue;
    }
    if (!handleByte(bytes[i++])) return i;
  }
  return i;
}

}  // namespace kf
