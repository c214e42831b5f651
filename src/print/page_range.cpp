// The first and last page of a range job.
#include "print/print_engine.h"
#include "screen/screen_state_guard.h"

namespace kf {

bool PrintEngine::askPageRange() {
  const ScreenStateGuard saved(screen_);
  screen_.hideMouse();
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.setWindow(10, 25, 15, 55);
  screen_.pushWindow();
  screen_.drawFrame();

  // Both prompts end through this lambda, so that Esc still reaches popWindow and showMouse. Esc
  // at the second prompt leaves the new startPage in job.
  auto askBoth = [this] {
    for (;;) {
      const PageAnswer first = askPageNumber(11, "Start at page:");
      if (first.kind == PageAnswer::escaped) return false;
      if (first.kind == PageAnswer::invalid) continue;
      // A start page of 0 is taken as page 1.
      job.startPage = first.value > 1 ? first.value : 1;
      break;
    }
    for (;;) {
      const PageAnswer last = askPageNumber(14, "Last page    :");
      if (last.kind == PageAnswer::escaped) return false;
      if (last.kind == PageAnswer::invalid) continue;
      if (last.kind == PageAnswer::empty) {
        job.lastPage = job.startPage;
        break;
      }
      // With start page 5, an answer of 3 is asked again, while 5 gives a range of one page.
      if (last.value < job.startPage) continue;
      job.lastPage = last.value;
      break;
    }
    // breakPage sets this flag but does not clear it; left over from an earlier range, it would
    // end the new job at its first page break.
    job.stopAfterPage = false;
    return true;
  };
  const bool answered = askBoth();

  screen_.popWindow();
  screen_.showMouse();
  return answered;
}

}  // namespace kf
