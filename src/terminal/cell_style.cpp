#include "terminal/cell_style.h"

namespace kf {

namespace {

// The PC numbers its colours blue, green, red in bits 0..2; terminals
// number them red, green, blue.
constexpr uint8_t terminalColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int foregroundsOf(ColourMode mode) { return mode == ColourMode::sixteenColours ? 16 : 8; }

// Pair numbers with white on black moved to 0.
int swapWithDefault(int index) { return index == 7 ? 0 : index == 0 ? 7 : index; }

// The monochrome adapter's rules, with the colour attributes a colour
// settings file brings along made visible: on a terminal without colours a
// background that is neither black nor blue is a band (the bar, the
// selected menu item, the highlighted letters: reverse video), white or
// grey on black or blue is plain text, bright foregrounds are bold and
// blue on black is underlined.
CellStyle monochromeStyle(uint8_t attr) {
  CellStyle s;
  int fore = attr & 0x07;
  int back = (attr >> 4) & 0x07;
  s.blink = attr & 0x80;
  if (fore == 0 && back == 0) {
    s.invisible = true;
    return s;
  }
  s.bold = attr & 0x08;
  if (back >= 2)
    s.reverse = true;
  else if (back == 0 && fore == 1)
    s.underline = true;
  return s;
}

}  // namespace

bool noColorRequested(const char* value) { return value != nullptr && value[0] != '\0'; }

ColourMode chooseColourMode(bool hasColours, int colours, int colourPairs, bool noColor) {
  if (noColor || !hasColours || colours < 8 || colourPairs < 64) return ColourMode::monochrome;
  if (colours >= 16 && colourPairs >= 128) return ColourMode::sixteenColours;
  return ColourMode::eightColours;
}

CellStyle styleFor(uint8_t attr, ColourMode mode) {
  if (mode == ColourMode::monochrome) return monochromeStyle(attr);
  CellStyle s;
  s.fg = terminalColour[attr & 0x07];
  if (attr & 0x08) {
    if (mode == ColourMode::sixteenColours)
      s.fg = static_cast<uint8_t>(s.fg + 8);
    else
      s.bold = true;
  }
  s.bg = terminalColour[(attr >> 4) & 0x07];
  s.blink = attr & 0x80;
  return s;
}

CellStyle pointerStyleFor(uint8_t attr, ColourMode mode) {
  if (mode != ColourMode::monochrome) return styleFor(pointerAttr(attr), mode);
  // Without colours to swap, the pointer turns the cell's look inside out.
  CellStyle s = styleFor(attr, mode);
  s.reverse = !s.reverse;
  s.invisible = false;
  s.underline = false;
  return s;
}

int colourPairCount(ColourMode mode) { return mode == ColourMode::monochrome ? 1 : foregroundsOf(mode) * 8; }

int colourPairOf(uint8_t fg, uint8_t bg, ColourMode mode) {
  if (mode == ColourMode::monochrome) return 0;
  int n = foregroundsOf(mode);
  return swapWithDefault((bg & 7) * n + fg % n);
}

PairColours coloursOfPair(int pair, ColourMode mode) {
  if (mode == ColourMode::monochrome) return {7, 0};
  int n = foregroundsOf(mode);
  int index = swapWithDefault(pair);
  return {static_cast<uint8_t>(index % n), static_cast<uint8_t>(index / n)};
}

}  // namespace kf
