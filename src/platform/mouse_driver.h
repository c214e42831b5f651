#pragma once
// The mouse driver model: the pointer position in text-mode units (8 per
// cell), the limits it is clamped into, the held buttons, the press counts
// and the show/hide count, as the INT 33h driver keeps them.
#include <cstdint>

namespace kf {

struct MousePressInfo {
  uint16_t count = 0;
  int x = 0;
  int y = 0;
};

class MouseDriver {
 public:
  // Function 00h: back to the initial state (pointer hidden, centred,
  // limits the whole screen, counts cleared).
  void reset();

  void show();                       // 01h
  void hide();                       // 02h
  bool pointerShown() const { return showCount_ >= 0; }

  int x() const { return x_; }       // 03h
  int y() const { return y_; }
  uint8_t buttons() const { return buttons_; }

  void moveTo(int x, int y);         // 04h, clamped into the limits
  MousePressInfo takePressCount(int button);  // 05h: count since the last call
  void setHorizontalLimits(int a, int b);     // 07h
  void setVerticalLimits(int a, int b);       // 08h

  // A report from the terminal: the pointer is over (row, col) with these
  // buttons held (bit 0 left, bit 1 right, bit 2 middle). A move to another
  // cell or a press moves the pointer there; otherwise one placed by moveTo
  // stays where it was put while the mouse itself stays put.
  void report(int row, int col, uint8_t buttons);

  int minX() const { return minX_; }
  int maxX() const { return maxX_; }
  int minY() const { return minY_; }
  int maxY() const { return maxY_; }

 private:
  int clampX(int v) const;
  int clampY(int v) const;

  int x_ = 320, y_ = 96;
  int minX_ = 0, maxX_ = 632, minY_ = 0, maxY_ = 192;
  uint8_t buttons_ = 0;
  int reportedRow_ = -1, reportedCol_ = -1;  // the cell of the last report
  int showCount_ = -1;
  MousePressInfo presses_[3];
};

}  // namespace kf
