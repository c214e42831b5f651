#include "platform/mouse_driver.h"

#include <algorithm>
#include <utility>

namespace kf {

void MouseDriver::reset() { *this = MouseDriver{}; }

void MouseDriver::show() {
  // The count stops at 0, so extra shows are not saved up: two hides from 0 give -2, which takes
  // two shows to undo.
  if (showCount_ < 0) ++showCount_;
}

void MouseDriver::hide() { --showCount_; }

int MouseDriver::clampX(int v) const { return std::clamp(v, minX_, maxX_); }
int MouseDriver::clampY(int v) const { return std::clamp(v, minY_, maxY_); }

void MouseDriver::moveTo(int x, int y) {
  x_ = clampX(x);
  y_ = clampY(y);
}

MousePressInfo MouseDriver::takePressCount(int button) {
  if (button < 0 || button > 2) return {};
  MousePressInfo info = presses_[button];
  presses_[button].count = 0;
  return info;
}

void MouseDriver::setHorizontalLimits(int a, int b) {
  if (a > b) std::swap(a, b);
  minX_ = std::clamp(a, 0, 639);
  maxX_ = std::clamp(b, 0, 639);
  x_ = clampX(x_);
}

void MouseDriver::setVerticalLimits(int a, int b) {
  if (a > b) std::swap(a, b);
  minY_ = std::clamp(a, 0, 199);
  maxY_ = std::clamp(b, 0, 199);
  y_ = clampY(y_);
}

void MouseDriver::report(int row, int col, uint8_t buttons) {
  const uint8_t pressed = buttons & ~buttons_;
  // A press is where the terminal says, wherever the program put the
  // pointer since the mouse was last there.
  if (row != reportedRow_ || col != reportedCol_ || pressed != 0) moveTo(col * 8, row * 8);
  reportedRow_ = row;
  reportedCol_ = col;
  for (int b = 0; b < 3; ++b) {
    if (pressed & (1 << b)) {
      ++presses_[b].count;
      presses_[b].x = x_;
      presses_[b].y = y_;
    }
  }
  buttons_ = buttons;
}

}  // namespace kf
