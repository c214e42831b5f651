// The attention sound and the fixed pauses, as sleeps rather than busy loops.
#include "screen/screen.h"

namespace kf {

namespace {
constexpr int shortDelayMs = 40;
// One delay unit of the mouse scroll pause is a thirtieth of a short delay.
constexpr int scrollUnitsPerShortDelay = 30;
}  // namespace

void Screen::beep() {
  if (settings_.soundOff == 1) return;
  machine_.bell();
}

void Screen::shortDelay() { machine_.delayMs(shortDelayMs); }

void Screen::mouseScrollDelay() {
  if (settings_.mouseScrollSpeed >= 100) return;
  const int units = 101 - settings_.mouseScrollSpeed;
  machine_.delayMs((units * shortDelayMs + scrollUnitsPerShortDelay / 2) / scrollUnitsPerShortDelay);
}

}  // namespace kf
