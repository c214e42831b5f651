// The print job's side of the printer: written out without blocking, the
// printer and the keyboard waited for together, the printer's job ended
// without waiting for a command that does not finish, and where a job went
// or why it failed, in words.
#include <chrono>

#include "print/cause_lines.h"
#include "print/print_engine.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr int abortGraceMs = 200;     // what a printer may still take after Esc Esc
constexpr int commandGraceMs = 500;   // a command's time to end after its input has

using Clock = std::chrono::steady_clock;

// A text of the system (UTF-8 perhaps) as code page 437 cells: other
// characters become '?', typographic quotes plain ones.
std::string asCells(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out.push_back(c < 0x20 ? ' ' : static_cast<char>(c));
      ++i;
      continue;
    }
    size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    const std::string sequence = text.substr(i, length);
    if (sequence == "\xE2\x80\x9C" || sequence == "\xE2\x80\x9D")
      out.push_back('"');
    else if (sequence == "\xE2\x80\x98" || sequence == "\xE2\x80\x99")
      out.push_back('\'');
    else
      out.push_back('?');
    i += length;
  }
  return out;
}
}  // namespace

PrintEngine::DrainEnd PrintEngine::drainPrinter(int limitMs) {
  Machine& machine = screen_.machine();
  const Clock::time_point deadline =
      limitMs >= 0 ? Clock::now() + std::chrono::milliseconds(limitMs) : Clock::time_point::max();
  // The printer is the wait here; the key checks between its turns look.
  const Machine::BusyScope draining(machine);
  for (;;) {
    if (!printer_.writeSome()) return DrainEnd::failed;
    if (printer_.pending() == 0) return DrainEnd::written;
    if (screen_.keyWaiting()) return DrainEnd::keyWaiting;
    int waitMs = printer_.waitLimitMs();
    if (limitMs >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return DrainEnd::timeUp;
      if (left < waitMs) waitMs = static_cast<int>(left);
    }
    machine.waitPrinterOrInput(printer_.waits(), waitMs);
    // A mouse event may hold back a key behind it until a mouse check.
    machine.mouseStatus();
  }
}

void PrintEngine::notePrinterFailure() {
  if (printer_.failed() && settings_.serialPrinter == 0) {
    output.printerNotReady = true;
    output.printerErrorCode = printerError::writeFailed;
  }
}

bool PrintEngine::handOverPrinterBytes(bool afterAbort) {
  if (!printer_.isOpen()) return true;
  // A document ends here, so that its last bytes go with the rest.
  printer_.endDocument();
  const Clock::time_point until = Clock::now() + std::chrono::milliseconds(abortGraceMs);
  for (;;) {
    int limit = -1;
    if (afterAbort) {
      limit = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
      if (limit < 0) limit = 0;
    }
    const DrainEnd end = drainPrinter(limit);
    if (end == DrainEnd::written || end == DrainEnd::failed) {
      notePrinterFailure();
      return true;
    }
    if (end == DrainEnd::timeUp) {
      printer_.abandon();
      return false;
    }
    const std::optional<KeyCode> key = screen_.takeKey();
    if (!key || *key != keys::esc) continue;
    if (afterAbort || askAbortPrinting() != AbortAnswer::continuePrinting) {
      printer_.abandon();
      return false;
    }
  }
}

bool PrintEngine::closePrinter(bool giveUp) {
  if (!printer_.isOpen()) return true;
  if (giveUp) printer_.abandon();
  return printer_.finish(commandGraceMs);
}

bool PrintEngine::showJobDestination() {
  const PrinterTarget& target = printer_.target();
  std::string text;
  if (!printer_.requestId().empty()) {
    const std::string& id = printer_.requestId();
    const size_t dash = id.rfind('-');
    text = "Queue " + (dash == std::string::npos ? id : id.substr(0, dash)) + ", request id " + id;
  } else if (target.kind == PrinterTarget::Kind::file) {
    text = "Printed into " + target.where;
  } else if (target.kind == PrinterTarget::Kind::command) {
    text = "Sent to |" + target.where;
  } else {
    return false;
  }
  text = asCells(text);
  constexpr size_t width = 76;
  if (text.size() > width) text = "..." + text.substr(text.size() - (width - 3));
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.printAt(3, 2, text.c_str());
  return true;
}

void PrintEngine::holdJobDestination() {
  if (!destinationShown_) return;
  destinationShown_ = false;
  // Until the user has read it: the next key or click ends the stay and is
  // left for the list, which acts on it as ever.
  screen_.holdMessageUntilInput();
  redrawTopOfScreen();
}

bool PrintEngine::showFailureCause(int row, int col, int width, int rows) {
  const std::string cause = asCells(printer_.failureReason());
  if (cause.empty()) return false;
  for (const std::string& line : causeLines(cause, static_cast<size_t>(width), static_cast<size_t>(rows)))
    screen_.printAt(row++, col, line.c_str());
  return true;
}

}  // namespace kf
