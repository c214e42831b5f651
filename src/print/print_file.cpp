// Printing one file of a job: the progress strip, and the file run with the
// screen job's hooks: after every byte the printer, its fault and the
// keyboard.
#include <algorithm>
#include <cstdint>

#include "printcore/header_box.h"
#include "print/print_engine.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
// Buffered printer bytes beyond which the job writes them out even before
// the page ends.
constexpr size_t drainThreshold = 64 * 1024;

// Always writes five cells, filling the digits from the right: 42 gives 00042, or three blanks and
// 42 when leading zeros are blanked. The last digit is never blanked, so 0 still shows one 0.
// Digits beyond the fifth are dropped, so a caller with larger values must cap them first.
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

// The number shown is the running total kept by the tally, not the page number passed in, so the
// tally has to take the page before its total is read.
void PrintEngine::PreviewDisplay::showPage(uint16_t pageNumber) {
  tally_.showPage(pageNumber);
  const uint64_t pages = tally_.pages();
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = attr_;
  // The total is 64 bits wide, so it is capped before the narrowing cast. The digits fill columns
  // 45 to 49, and a capped total gets its plus sign in column 50.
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
  // The name ends at a zero byte or at the end of the array, so a name that fills the array needs
  // no terminator.
  for (size_t i = 0; i < nameSize && name_[i] != 0; ++i) screen_.putChar(name_[i]);
  // Written after the name so that a long name cannot cover the label; it fills columns 20 to 29
  // and the page digits follow at 30.
  screen_.printAt(2, 20, " PAGE # : ");
  // Must happen before printFile builds its JobHooks, which take this number as the page already
  // written out.
  job.pageNumber = 1;
  strip_.showPage(job.pageNumber);
  // Tells endJob that the top of the screen was covered and has to be put right.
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
  // The key or click that dismisses the notice is used up here, so that it does not also act on
  // whatever comes next.
  screen_.flushKeys();
  screen_.waitMouseRelease();
  screen_.popWindow();
}

// Each restart opens and reads the file from its beginning again; pages before job.startPage are
// passed over through job.skippingPages.
PrintEngine::FileEnd PrintEngine::printFileAgainAfterFaults() {
  for (;;) {
    // A start at page 1 has nothing to skip, yet askPrintErrorContinue sets the flag for any page.
    // With an answer of 5 the flag stays on.
    if (job.startPage <= 1) job.skippingPages = false;
    const FileEnd end = printFile();
    if (end != FileEnd::restart) return end;
    // The fault dialogue led to a reopened printer, so the start codes that runPrintJob sent
    // before the first try are needed again.
    output.sendStartCodes();
  }
}

namespace {
// The file of the job through the DOS services.
class DosSource : public PrintSource {
 public:
  DosSource(Dos& dos, uint16_t handle) : dos_(dos), handle_(handle) {}
  // The size is the position reached by seeking to the end. The second seek rewinds, so this call
  // loses any earlier read position.
  std::optional<uint64_t> size() override {
    const DosResult<uint64_t> end = dos_.seek(handle_, 0, SeekFrom::end);
    dos_.seek(handle_, 0, SeekFrom::start);
    if (!end.ok()) return std::nullopt;
    return end.value;
  }
  // No value means a read error; a count of 0 is the end of the file.
  std::optional<size_t> read(uint8_t* buffer, size_t count) override {
    const DosResult<uint32_t> got = dos_.read(handle_, buffer, static_cast<uint32_t>(count));
    if (!got.ok()) return std::nullopt;
    return got.value;
  }
  // Reads through the caller's buffer and overwrites it, stopping early once the check is broken.
  std::optional<bool> wholeIsUtf8(uint8_t* buffer, size_t count) override {
    Utf8Check check;
    while (!check.broken()) {
      const DosResult<uint32_t> got = dos_.read(handle_, buffer, static_cast<uint32_t>(count));
      if (!got.ok() || got.value == 0) break;
      check.feed(buffer, got.value);
    }
    // Rewinds so that the next read delivers the file from its first byte again.
    dos_.seek(handle_, 0, SeekFrom::start);
    return check.whole();
  }

 private:
  Dos& dos_;
  uint16_t handle_;
};
}  // namespace

// The screen job's side of a file: it looks after every byte, writes the
// printer out at every page, asks at a fault and hears Esc.
class PrintEngine::JobHooks final : public FileRunHooks {
 public:
  explicit JobHooks(PrintEngine& engine) : engine_(engine), pageWritten_(engine.job.pageNumber) {}
  size_t bytesPerLook() const override { return 1; }
  void progress() override {
    // Written out at every page break (and when much has gathered), so
    // that a failure shows on the page where it happened.
    if (engine_.job.pageNumber == pageWritten_ && engine_.printer_.pending() < drainThreshold) return;
    // Noted before the drain, so that one page change causes one write and the following bytes of
    // the page return early.
    pageWritten_ = engine_.job.pageNumber;
    engine_.drainPrinter(-1);  // a key that ends the wait early is heard below
    engine_.notePrinterFailure();
  }
  // On a refusal askPrintErrorContinue has set the gaveUp code, which makes endJob leave out the
  // End code. On consent the printer is reopened before the start codes go out again.
  bool retryAfterFault() override {
    if (!engine_.askPrintErrorContinue()) return false;
    engine_.printer_.reopen();
    return true;
  }
  EscAnswer escapeCheck() override {
    Screen& screen = engine_.screen_;
    const std::optional<KeyCode> key = screen.keyWaiting();
    if (!key) return EscAnswer::goOn;
    // Any waiting key is used up, so keys typed during printing do not pile up and answer a later
    // question.
    screen.flushKeys();
    if (*key != keys::esc) return EscAnswer::goOn;
    switch (engine_.askAbortPrinting()) {
      case AbortAnswer::continuePrinting:
        return EscAnswer::goOn;
      case AbortAnswer::thisFile:
        return EscAnswer::endFile;
      case AbortAnswer::allFiles:
        return EscAnswer::endJob;
    }
    return EscAnswer::goOn;
  }

 private:
  PrintEngine& engine_;
  uint16_t pageWritten_;
};

PrintEngine::FileEnd PrintEngine::printFile() {
  // Keys typed before the file starts must not reach escapeCheck as a wish to abort.
  screen_.flushKeys();
  const DosResult<uint16_t> file = dos_.open(nameString(), OpenMode::read);
  // Returns before the strip is drawn, and there is no handle to close.
  if (!file.ok()) {
    fileNotFoundNotice();
    return FileEnd::openFailed;
  }
  const uint16_t handle = file.value;
  const LocalTime now = screen_.machine().now();
  const DosDateTime fileTime = dos_.getFileDateTime(handle).value;
  drawProgressStrip();
  const std::string shown = headerBoxName(dos_, name_.data(), name_.size());

  DosSource source(dos_, handle);
  JobHooks hooks(*this);
  // A key check after every byte: each must cost next to nothing.
  const Machine::BusyScope printing(screen_.machine());
  const FileRunEnd end =
      fileRun_.run(source, {reinterpret_cast<const uint8_t*>(shown.c_str()), now, fileTime}, hooks);
  // Closed for every result of the run, restart included, because the next try opens the file
  // anew.
  dos_.close(handle);
  switch (end) {
    case FileRunEnd::done:
      return FileEnd::done;
    case FileRunEnd::endJob:
      return FileEnd::endJob;
    case FileRunEnd::aborted:
      return FileEnd::aborted;
    case FileRunEnd::gaveUp:
      return FileEnd::gaveUp;
    case FileRunEnd::restart:
      return FileEnd::restart;
    case FileRunEnd::readFailed:
      return FileEnd::readFailed;
  }
  return FileEnd::done;
}

PrintEngine::AbortAnswer PrintEngine::askAbortPrinting() {
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.setWindow(11, 0, 13, 79);
  screen_.pushWindow();
  screen_.printAt(12, 0, "                    [Esc] Abort ALL  [T]his file or  [C]ontinue         ");
  // The pause and the flush drop an Esc still repeating from the press that brought up this
  // question; it would otherwise count as Abort ALL.
  for (int i = 0; i < 5; ++i) screen_.shortDelay();
  screen_.flushKeys();
  AbortAnswer answer = AbortAnswer::continuePrinting;
  // Keys other than Esc, T and C are ignored, so the question stays up until one of them comes.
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
