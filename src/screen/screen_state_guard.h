#pragma once
// The output state a dialogue changes (CursorPos, CurrentAttr, TextWindow),
// saved when the guard is made and put back when it ends, on every way out
// of the dialogue: none of its colour or window reaches what comes next.
// popWindow alone leaves the popped window and its bottom-left cell behind.
#include <cstdint>

#include "screen/screen.h"

namespace kf {

class ScreenStateGuard {
 public:
  explicit ScreenStateGuard(Screen& screen)
      : screen_(screen), cursor_(screen.CursorPos), attr_(screen.CurrentAttr), window_(screen.TextWindow) {}
  ~ScreenStateGuard() { restore(); }
  ScreenStateGuard(const ScreenStateGuard&) = delete;
  ScreenStateGuard& operator=(const ScreenStateGuard&) = delete;

  // Puts the saved state back now, for a dialogue that goes on to work from
  // it (the pointer beside the cursor, the bar); the end then leaves the
  // screen as it is.
  void restore() {
    if (restored_) return;
    restored_ = true;
    screen_.TextWindow = window_;
    screen_.CurrentAttr = attr_;
    screen_.CursorPos = cursor_;
  }

  const CursorPosition& savedCursor() const { return cursor_; }

 private:
  Screen& screen_;
  CursorPosition cursor_;
  uint8_t attr_;
  WindowRect window_;
  bool restored_ = false;
};

}  // namespace kf
