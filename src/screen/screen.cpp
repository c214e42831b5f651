#include "screen/screen.h"

namespace kf {

Screen::Screen(Machine& machine, const ToolkitSettings& settings) : machine_(machine), settings_(settings) {}

// The console decides the screen kind: a terminal with fewer than eight
// colours (or NO_COLOR) is a monochrome screen.
void Screen::detectVideo() {
  monochromeScreen = machine_.monochrome();
  adapterClass = monochromeScreen ? 1 : 5;
}

}  // namespace kf
