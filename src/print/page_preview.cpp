// How many pages the name under the bar takes in each print mode: the
// layout rules run over the file with nothing sent.
#include "print/print_engine.h"
#include "screen/screen_state_guard.h"

namespace kf {

// True only when Esc stopped the count. A file that cannot be opened gives false and leaves its
// row at the "1 page(s)" already drawn.
bool PrintEngine::countPages(int mode, uint8_t attr) {
  // A copy of the job's counters, so that counting leaves the job as it
  // was: each mode starts from the blank-line run a print would start from.
  countJob_ = job;
  countJob_.pageNumber = 1;
  countJob_.columnCount = 0;
  // A header uses up part of the first page: at 60 lines per page, the file's 55th line end breaks
  // it.
  countJob_.pageLineCount = settings_.headerOff != 1 ? 5 : 0;
  // This display lives on the stack while counter_ keeps a pointer to it, so every way out must
  // first set the display back to nullptr.
  PreviewDisplay display(screen_, 18 + mode, attr);
  counter_.setDisplay(&display);
  counter_.beginFile();

  const char* name = reinterpret_cast<const char*>(browser_.currentName());
  const DosResult<uint16_t> file = dos_.open(std::string(name), OpenMode::read);
  if (!file.ok()) {
    counter_.setDisplay(nullptr);
    return false;
  }
  bool escaped = false;
  const Machine::BusyScope counting(screen_.machine());
  for (;;) {
    const DosResult<uint32_t> got = dos_.read(file.value, transferBuffer_.data(), chunkSize);
    // A read error ends the count just as the end of the file does; the pages found so far stay on
    // the row.
    if (!got.ok() || got.value == 0) break;
    // Keys are looked at once per chunk. Any key but Esc is thrown away and counting goes on.
    if (const std::optional<KeyCode> key = screen_.keyWaiting()) {
      screen_.flushKeys();
      if (keyScan(*key) == scan::esc) {
        escaped = true;
        break;
      }
    }
    // The result can be ignored: breakPage never ends the job while counting, so all the bytes are
    // taken.
    counter_.handleBytes(transferBuffer_.data(), got.value);
  }
  dos_.close(file.value);
  counter_.setDisplay(nullptr);
  return escaped;
}

void PrintEngine::previewPageCounts(PreviewVariant variant) {
  const bool fromList = variant == PreviewVariant::fileList;
  const ScreenStateGuard saved(screen_);
  if (fromList) browser_.readNameAt(browser_.currentName());

  const uint8_t attr = fromList ? settings_.todayAttr : settings_.hiliteAttr;
  screen_.CurrentAttr = attr;
  screen_.setWindow(15, 0, 22, 79);
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.CursorPos = {16, 1};
  screen_.locateOutput();
  const uint8_t* name = browser_.currentName();
  for (size_t i = 0; i < 65 && name[i] != 0; ++i) screen_.putChar(name[i]);
  screen_.printAt(16, 13, " In print mode   \xBA                 will print     ");
  screen_.CursorPos = {17, 1};
  screen_.locateOutput();
  for (int c = 1; c <= 78; ++c) screen_.putChar(0xCD);
  for (int mode = 0; mode < 4; ++mode) {
    char row[60];
    // The text is 59 characters (23+1+5+1+18+11), which with the end mark fills row exactly; a
    // longer one would be cut.
    std::snprintf(row, sizeof row, "%23s%d     \xBA%18s1 page(s). ", "", mode, "");
    screen_.printAt(18 + mode, 1, row);
  }

  // The counting layout reads the mode from the shared settings, so the user's mode is saved here
  // and must be put back after the loop, even when Esc leaves it early.
  const uint8_t userMode = settings_.pmode;
  bool stopped = false;
  for (int mode = 0; mode < 4; ++mode) {
    settings_.pmode = static_cast<uint8_t>(mode);
    // countPages must stay on the left so that it runs for both variants. From the Print menu, Esc
    // cuts short only the current mode; from the file list it ends the preview.
    if (countPages(mode, attr) && fromList) {
      stopped = true;
      break;
    }
  }
  settings_.pmode = userMode;

  while (!stopped) {
    if (screen_.mousePresent) {
      screen_.pollMouse();
      if (fromList ? screen_.rightDown == 1 : screen_.anyDown != 0) {
        // Waiting for the release keeps this click from being seen again by the next reader of the
        // mouse.
        screen_.waitMouseRelease();
        break;
      }
    }
    if (screen_.takeKey()) break;
    screen_.waitForInput();
  }
  screen_.popWindow();
}

}  // namespace kf
