// The mouse services: each does nothing when no driver answered the reset.
#include <utility>

#include "screen/screen.h"

namespace kf {

void Screen::resetMouse() {
  mousePresent = machine_.resetMouse().first;
}

// The pointer keeps the character of its cell and shows its colours
// inverted; the console draws it that way.
void Screen::defineMousePointer() {}

void Screen::showMouse() {
  if (mousePresent) machine_.showPointer();
}

void Screen::hideMouse() {
  if (mousePresent) machine_.hidePointer();
}

void Screen::pollMouse() {
  if (!mousePresent) return;
  MouseStatus status = machine_.mouseStatus();
  mouseX = status.x;
  mouseY = status.y;
  // Bit 0 is the left button and what lies above it the right: buttons 2 gives leftDown 0 and
  // rightDown 1, before a reversed setting swaps them.
  leftDown = status.buttons & 1;
  rightDown = static_cast<uint8_t>(status.buttons >> 1);
  if (settings_.mouseReversed == 1) std::swap(leftDown, rightDown);
  anyDown = static_cast<uint8_t>(leftDown + rightDown);
}

// Goes by the press counts, not the present state, so a flag can be set for a button that is up
// again; mouseX and mouseY keep their earlier values.
void Screen::mousePressedSince() {
  if (!mousePresent) return;
  const bool left = machine_.mousePressCount(0).count != 0;
  const bool right = machine_.mousePressCount(1).count != 0;
  leftDown = left ? 1 : 0;
  rightDown = right ? 1 : 0;
  anyDown = static_cast<uint8_t>(leftDown + rightDown);
  if (settings_.mouseReversed == 1) std::swap(leftDown, rightDown);
}

// Each turn polls, so mouseX and mouseY end where the button came up, not where it went down.
void Screen::waitMouseRelease() {
  if (!mousePresent) return;
  for (pollMouse(); leftDown || rightDown; pollMouse()) waitForInput();
  anyDown = 0;
}

void Screen::setMouseLimits(int left, int right, int top, int bottom) {
  limitLeft_ = left;
  limitRight_ = right;
  limitTop_ = top;
  limitBottom_ = bottom;
  if (!mousePresent) return;
  hideMouse();
  machine_.setMouseHorizontalLimits(left, right);
  machine_.setMouseVerticalLimits(top, bottom);
  // One cell in from the left limit, as menuClick() takes x equal to that limit for the left edge:
  // limit 8 puts the pointer at 16.
  machine_.setMousePosition(left + 8, top);
  showMouse();
}

void Screen::setListMouseLimits() { setMouseLimits(8, 624, 24, 192); }

void Screen::moveMouse() {
  if (!mousePresent) return;
  hideMouse();
  machine_.setMousePosition(mouseX, mouseY);
  showMouse();
}

void Screen::mouseToCell() {
  CursorPos.row = static_cast<int8_t>(mouseY <= 8 ? 0 : (mouseY + 7) / 8);
  // An x of 8 or less gives column 1, never 0; 16 gives column 2.
  CursorPos.col = static_cast<uint8_t>(mouseX <= 8 ? 1 : (mouseX + 7) / 8);
}

// Sets the fields only; the pointer itself follows with moveMouse().
void Screen::cellToMouse() {
  mouseY = CursorPos.row * 8;
  mouseX = CursorPos.col * 8;
}

}  // namespace kf
