// Printing one file of a job: the progress strip, the header box, the bytes
// through the layout rules, and after every byte the printer fault and the
// keyboard.
#include <algorithm>
#include <cstdint>

#include "print/header_box.h"
#include "print/print_engine.h"
#include "codepage/text_encoding.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
// Buffered printer bytes beyond which the job writes them out even before
// the page ends.
constexpr size_t drainThreshold = 64 * 1024;

void putDigits(Screen& screen, int row, int col, uint32_t value, bool blankLeadingZeros) {
  char digits[6] = {};
  unsigned v = value;
  for (int i = 4; i >= 0; --i, v /= 10) digits[i] = static_cast<char>('0' + v % 10);
  if (blankLeadingZeros)
    for (int i = 0; i < 4 && digits[i] == '0'; ++i) digits[i] = ' ';
  screen.CursorPos = {static_cast<int8_t>(row), static_cast<uint8_t>(col)};
  screen.locateOutput();
  for (int i = 0; i < 5; ++i) screen.putChar(static_cast<uint8_t>(digits[i]));
}
}  // namespace

void PrintEngine::StripDisplay::showPage(uint16_t pageNumber) {
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = settings_.hiliteAttr;
  putDigits(screen_, 2, 30, pageNumber, false);
}

void PrintEngine::PreviewDisplay::showPage(uint16_t pageNumber) {
  if (pageNumber < last_) ++wraps_;
  last_ = pageNumber;
  const uint64_t pages = (wraps_ << 16) + pageNumber;
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = attr_;
  putDigits(screen_, row_, 45, static_cast<uint32_t>(pages > mostShown ? mostShown : pages), true);
  if (pages > mostShown) screen_.printAt(row_, 50, "+");
}

void PrintEngine::drawProgressStrip() {
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.setWindow(1, 1, 3, 78);
  screen_.clearWindow();
  screen_.printAt(2, 45, " Printing.. Press [Esc] to abort");
  screen_.CursorPos = {2, 1};
  screen_.locateOutput();
  screen_.putChar(' ');
  for (size_t i = 0; i < nameSize && name_[i] != 0; ++i) screen_.putChar(name_[i]);
  screen_.printAt(2, 20, " PAGE # : ");
  job.pageNumber = 1;
  strip_.showPage(job.pageNumber);
  stripDrawn_ = true;
}

void PrintEngine::fileNotFoundNotice() {
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = 0x40;
  screen_.setWindow(1, 1, 3, 78);
  screen_.pushWindow();
  screen_.CursorPos = {2, 2};
  screen_.locateOutput();
  for (size_t i = 0; i < nameSize && name_[i] != 0; ++i) screen_.putChar(name_[i]);
  screen_.printAt(3, 2, "File not found!  Press a key");
  screen_.beep();
  screen_.waitKeyOrClick();
  screen_.flushKeys();
  screen_.waitMouseRelease();
  screen_.popWindow();
}

PrintEngine::FileEnd PrintEngine::printFileAgainAfterFaults() {
  for (;;) {
    if (job.startPage <= 1) job.skippingPages = false;
    const FileEnd end = printFile();
    if (end != FileEnd::restart) return end;
    output.sendStartCodes();
  }
}

PrintEngine::FileEnd PrintEngine::endFile(uint16_t handle) {
  dos_.close(handle);
  printer_.markText(false);
  if (!(settings_.pmode == 0 && job.lastFileByte == PageLayout::formFeed)) output.sendFormFeedCode();
  return FileEnd::done;
}

PrintEngine::FileEnd PrintEngine::printFile() {
  screen_.flushKeys();
  job.columnCount = 0;
  job.lineNumber = 1;
  job.lastFileByte = 0;  // an empty file gets its form-feed code
  const DosResult<uint16_t> file = dos_.open(nameString(), OpenMode::read);
  if (!file.ok()) {
    fileNotFoundNotice();
    return FileEnd::openFailed;
  }
  const uint16_t handle = file.value;
  const LocalTime now = screen_.machine().now();
  const DosDateTime fileTime = dos_.getFileDateTime(handle).value;
  drawProgressStrip();

  job.pageLineCount = 0;
  layout_.beginFile();
  if (settings_.headerOff != 1) {
    const std::string shown = headerBoxName(dos_, name_.data(), name_.size());
    const auto box = buildHeaderBox(reinterpret_cast<const uint8_t*>(shown.c_str()), now, fileTime,
                                    settings_.userBoxSet == 1 ? settings_.boxChars : nullptr);
    output.sendUnskipped(box.data(), box.size());
    job.pageLineCount = 5;  // the sixth header line is counted at the first page break
  }

  Machine& machine = screen_.machine();
  bool firstByte = true;
  // The printer is written out at every page break (and when much has
  // gathered), so that a failure shows on the page where it happened.
  uint16_t pageWritten = job.pageNumber;
  // Only the bytes the file holds now: a file that grows while it is
  // printed (the printer file itself, say, when it is marked too) would
  // otherwise never end.
  const DosResult<uint64_t> size = dos_.seek(handle, 0, SeekFrom::end);
  dos_.seek(handle, 0, SeekFrom::start);
  uint64_t left = size.ok() ? size.value : UINT64_MAX;
  // A key check after every byte: each must cost next to nothing.
  const Machine::BusyScope printing(machine);
  for (;;) {
    const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(chunkSize, left));
    if (want == 0) break;
    const DosResult<uint32_t> got = dos_.read(handle, transferBuffer_.data(), want);
    if (!got.ok()) {
      dos_.close(handle);
      return FileEnd::readFailed;
    }
    if (got.value == 0) break;
    left -= got.value;
    if (firstByte) {
      if (printer_.rendersPages()) printer_.markText(looksLikeUtf8(transferBuffer_.data(), got.value));
      layout_.beforeFirstByte();
      firstByte = false;
    }
    for (uint32_t i = 0; i < got.value; ++i) {
      if (!layout_.handleByte(transferBuffer_[i])) {
        dos_.close(handle);
        return FileEnd::endJob;
      }
      if (job.pageNumber != pageWritten || printer_.pending() >= drainThreshold) {
        pageWritten = job.pageNumber;
        drainPrinter(-1);  // a key that ends the wait early is heard below
        notePrinterFailure();
      }
      if (output.printerErrorCode != printerError::none) {
        dos_.close(handle);
        if (!askPrintErrorContinue()) return FileEnd::gaveUp;
        printer_.reopen();
        return FileEnd::restart;
      }
      const std::optional<KeyCode> key = screen_.keyWaiting();
      if (!key) continue;
      screen_.flushKeys();
      if (*key != keys::esc) continue;
      switch (askAbortPrinting()) {
        case AbortAnswer::continuePrinting:
          break;
        case AbortAnswer::thisFile:
          return endFile(handle);
        case AbortAnswer::allFiles:
          printer_.markText(false);
          output.sendFormFeedCode();
          dos_.close(handle);
          return FileEnd::aborted;
      }
    }
  }
  return endFile(handle);
}

PrintEngine::AbortAnswer PrintEngine::askAbortPrinting() {
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.setWindow(11, 0, 13, 79);
  screen_.pushWindow();
  screen_.printAt(12, 0, "                    [Esc] Abort ALL  [T]his file or  [C]ontinue         ");
  for (int i = 0; i < 5; ++i) screen_.shortDelay();
  screen_.flushKeys();
  AbortAnswer answer = AbortAnswer::continuePrinting;
  for (;;) {
    const uint8_t key = Screen::upperCase(keyAscii(screen_.readKey()));
    if (key == 0x1B) {
      answer = AbortAnswer::allFiles;
      break;
    }
    if (key == 'T') {
      screen_.beep();
      answer = AbortAnswer::thisFile;
      break;
    }
    if (key == 'C') break;
  }
  screen_.popWindow();
  return answer;
}

}  // namespace kf
