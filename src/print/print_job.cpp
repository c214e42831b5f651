// The print job: start codes, the walk over the marked files of the page (or
// the file under the bar), each file in turn, and the end of the job.
#include <cstring>

#include "hostfs/host_names.h"
#include "print/print_engine.h"
#include "screen/screen_state_guard.h"

namespace kf {

PrintEngine::PrintEngine(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell, Browser& browser,
                         PrinterDevice& printer)
    : output(settings, job, printer),
      screen_(screen),
      dos_(dos),
      settings_(settings),
      shell_(shell),
      browser_(browser),
      printer_(printer),
      layout_(job, settings, &output, formFeedsOff),
      fileRun_(job, settings, output, printer, layout_),
      strip_(screen, settings),
      counter_(countJob_, settings, nullptr, formFeedsOff) {
  layout_.setDisplay(&strip_);
}

void PrintEngine::takeNameFromList() {
  name_.fill(0);
  const uint8_t* current = browser_.currentName();
  for (size_t i = 0; i < 65 && current[i] != 0; ++i) name_[i] = current[i];
}

// A typed name is in code page 437; the host's names are UTF-8.
std::string PrintEngine::nameString() const { return hostNameFromCp437(reinterpret_cast<const char*>(name_.data())); }

bool PrintEngine::runPrintJob(bool rangeJob) {
  job.rangeActive = rangeJob;
  if (!rangeJob) job.skippingPages = false;
  job.markedFound = false;
  job.listDone = false;
  job.stopAfterPage = false;
  stripDrawn_ = false;
  destinationShown_ = false;

  const CursorPosition barCell = screen_.CursorPos;
  CursorPosition resumeCell{5, 1};
  printer_.open();
  output.sendStartCodes();

  bool sendEnd = true;
  bool redraw = false;
  bool aborted = false;
  for (;;) {
    bool singleFile = rangeJob;
    if (rangeJob) {
      job.skippingPages = true;
    } else {
      screen_.CursorPos = resumeCell;
      if (browser_.findNextMarked()) {
        job.markedFound = true;
        takeNameFromList();
        browser_.toggleMark();
        browser_.paintBar(settings_.normalAttr);
        browser_.nextCell();
        resumeCell = screen_.CursorPos;
      } else {
        job.listDone = true;
        if (job.markedFound) break;
        singleFile = true;
      }
    }
    if (singleFile) {
      screen_.CursorPos = barCell;
      browser_.readNameAt(browser_.currentName());
      takeNameFromList();
      const bool confirmed = confirmFileName();
      job.listDone = true;
      if (!confirmed || (rangeJob && !askPageRange())) {
        // Nothing was skipped yet: a cancelled job still gets its End code.
        job.skippingPages = false;
        break;
      }
    }

    const FileEnd end = printFileAgainAfterFaults();
    if (end == FileEnd::openFailed || end == FileEnd::readFailed) {
      sendEnd = false;
      redraw = true;
      break;
    }
    if (end == FileEnd::aborted) aborted = true;
    if (end == FileEnd::endJob || end == FileEnd::gaveUp || end == FileEnd::aborted) break;
    if (job.listDone) break;
  }

  endJob(sendEnd, aborted);
  screen_.CursorPos = barCell;
  screen_.setCursor();
  return redraw;
}

void PrintEngine::endJob(bool sendEnd, bool aborted) {
  bool delivered = false;
  if (sendEnd) {
    screen_.beep();
    if (output.printerErrorCode != printerError::gaveUp) {
      // Written out before the End code, so that a failure of the last
      // bytes shows as the notice.
      if (!handOverPrinterBytes(aborted)) {
        closePrinter(true);
      } else if (output.printerNotReady) {
        closePrinter(false);
        showPrinterNotReady();
      } else {
        output.sendEndCode();
        const bool handedOver = handOverPrinterBytes(aborted);
        // A command that fails only once its input has ended is reported
        // the same way.
        delivered = closePrinter(!handedOver);
        if (handedOver && !delivered && settings_.serialPrinter == 0) showPrinterNotReady();
      }
    }
  }
  if (printer_.isOpen()) {
    // What was sent before the job ended early still goes out, if the
    // printer takes it in a moment.
    const bool handedOver = handOverPrinterBytes(true);
    closePrinter(!handedOver);
  }
  output.printerErrorCode = printerError::none;
  output.printerNotReady = false;
  job.skippingPages = false;
  if (stripDrawn_) {
    destinationShown_ = delivered && !aborted && showJobDestination();
    if (!destinationShown_) redrawTopOfScreen();
  }
}

void PrintEngine::redrawTopOfScreen() {
  // The strip lay over the information line and the menu bar.
  {
    const ScreenStateGuard saved(screen_);
    screen_.CurrentAttr = settings_.normalAttr;
    screen_.setWindow(1, 1, 1, 78);
    screen_.clearWindow();
  }
  browser_.drawListFrame();
  browser_.drawHeader();
  stripDrawn_ = false;
}

bool PrintEngine::confirmFileName() {
  const ScreenStateGuard saved(screen_);
  const CursorPosition bar = saved.savedCursor();
  const int top = bar.row - 1, bottom = bar.row + 1;
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.setWindow(top, bar.col - 1, bottom, bar.col + 13);
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.CursorPos = bar;
  screen_.locateOutput();
  for (size_t i = 0; i < nameSize && name_[i] != 0; ++i) screen_.putChar(name_[i]);
  screen_.setCursor();
  screen_.showUnderlineCursor();

  bool accepted = false;
  const KeyCode key = screen_.waitForKey();
  if (keyAscii(key) == 0x0D) {
    accepted = true;
    screen_.popWindow();
  } else if (keyAscii(key) != 0x1B) {
    // Typing replaces the name; the key pressed is the first one typed.
    const std::array<uint8_t, nameSize> nameBefore = name_;
    screen_.popWindow();
    screen_.CurrentAttr = settings_.hiliteAttr;
    screen_.setWindow(top, 1, bottom, 69);
    screen_.pushWindow();
    screen_.drawFrame();
    screen_.CursorPos = {bar.row, 2};
    screen_.locateOutput();
    screen_.setCursor();
    LineBufferOf<65> typed;
    std::memset(typed.bytes.data() + 2, ' ', 65);
    typed.bytes[0] = 65;
    screen_.lineInput(typed.data());
    if (typed.count() != 0xFF) {
      accepted = true;
      name_.fill(0);
      std::memcpy(name_.data(), typed.text(), typed.count());
      uint8_t* current = browser_.currentName();
      const size_t kept = std::min<size_t>(typed.count(), 64);
      std::memcpy(current, typed.text(), kept);
      current[kept] = 0;
    } else {
      name_ = nameBefore;
    }
    screen_.popWindow();
  } else {
    screen_.popWindow();
  }
  screen_.hideCursor();
  screen_.flushKeys();
  return accepted;
}

}  // namespace kf
