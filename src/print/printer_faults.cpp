// The two printer dialogues: the question after a failed byte, with the page
// to start again at, and the notice at the end of a job whose last bytes
// could not be written.
#include "print/print_engine.h"
#include "screen/screen_state_guard.h"

namespace kf {

PrintEngine::PageAnswer PrintEngine::askPageNumber(int row, const char* prompt) {
  screen_.printAt(row, 27, "                    ");
  screen_.printAt(row, 27, prompt);
  screen_.inputNumber();
  if (screen_.lineInputCount == 0xFF) return {PageAnswer::escaped, 0};
  if (screen_.lineInputCount == 0) return {PageAnswer::empty, 0};
  const std::optional<uint16_t> value = screen_.parseDecimal();
  if (!value) return {PageAnswer::invalid, 0};
  return {PageAnswer::number, *value};
}

bool PrintEngine::askPrintErrorContinue() {
  const ScreenStateGuard saved(screen_);
  job.columnCount = 0;
  job.pageLineCount = 0;
  screen_.CurrentAttr = settings_.cursorAttr;
  screen_.setWindow(1, 0, 5, 79);
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(3, 2, "Print Error!  Continue?  (y/n)");
  // Why, on the free row of the window.
  showFailureCause(4, 2, 76, 1);
  screen_.beep();
  for (;;) {
    screen_.waitForKey();
    const std::optional<KeyCode> key = screen_.takeKey();
    if (!key) continue;
    const uint8_t ascii = Screen::upperCase(keyAscii(*key));
    if (ascii == 'Y') break;
    if (ascii == 'N' || ascii == 0x1B) {
      output.printerErrorCode = printerError::gaveUp;
      screen_.popWindow();
      return false;
    }
  }
  output.printerErrorCode = printerError::none;
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.setWindow(10, 25, 15, 55);
  screen_.pushWindow();
  screen_.drawFrame();
  PageAnswer answer{PageAnswer::invalid, 0};
  while (answer.kind == PageAnswer::invalid) answer = askPageNumber(11, "Start at page:");
  const bool goOn = answer.kind != PageAnswer::escaped;
  if (goOn) {
    // An empty line, 0 and 1 all start at the first page.
    job.startPage = answer.value > 1 ? answer.value : 1;
    job.stopAfterPage = false;
    job.skippingPages = true;
  } else {
    output.printerErrorCode = printerError::gaveUp;
  }
  screen_.popWindow();
  screen_.popWindow();
  return goOn;
}

void PrintEngine::showPrinterNotReady() {
  constexpr int causeTop = 16, causeRows = 2;
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = settings_.cursorAttr;
  screen_.setWindow(10, 20, 15, 60);
  screen_.pushWindow();
  screen_.TextWindow.left = 21;
  screen_.printAt(10, 21,
                  "LPT #\rPRINTER NOT READY or Serial Printer.\rIf you have a serial printer \r"
                  "redirected with the mode command\rthen set it up in the setup menu.");
  const char digit[2] = {static_cast<char>('0' + (settings_.printerNumber + 1) % 10), 0};
  screen_.printAt(10, 28, digit);
  // Why, in a framed box of its own under the notice: its one free row
  // would hold half of a spooler's answer.
  bool causeShown = false;
  if (!printer_.failureReason().empty()) {
    screen_.setWindow(causeTop, 20, causeTop + causeRows + 1, 79);
    screen_.pushWindow();
    screen_.drawFrame();
    causeShown = true;
    showFailureCause(causeTop + 1, 22, 56, causeRows);
  }
  screen_.waitKeyOrClick();
  screen_.flushKeys();
  screen_.waitMouseRelease();
  if (causeShown) screen_.popWindow();
  screen_.popWindow();
}

}  // namespace kf
