#pragma once
// How an attribute byte looks on a terminal. Colour: low nibble foreground
// (16 colours), bits 4..6 background (8 colours), bit 7 blink; with only 8
// foreground colours the bright ones are drawn bold. Monochrome follows the
// monochrome adapter: 07h normal, 0Fh intense, 01h underline, 70h reverse,
// 00h and 08h nothing visible, bit 7 blink; and a background other than
// black or blue is reverse too, so that colour attributes (the bar 6Eh,
// the menu highlight 31h) stand apart from plain and marked text.
#include <cstdint>

namespace kf {

enum class ColourMode : uint8_t { monochrome, eightColours, sixteenColours };

// NO_COLOR asks for no colour when it is set to anything but "".
bool noColorRequested(const char* value);

// The mode for a terminal with this many colours and colour pairs.
ColourMode chooseColourMode(bool hasColours, int colours, int colourPairs, bool noColor);

struct CellStyle {
  uint8_t fg = 7;  // terminal colour numbers: 0 black, 1 red, 2 green, 3 yellow,
  uint8_t bg = 0;  // 4 blue, 5 magenta, 6 cyan, 7 white, +8 bright
  bool bold = false;
  bool blink = false;
  bool underline = false;
  bool reverse = false;
  bool invisible = false;
  bool operator==(const CellStyle&) const = default;
};

CellStyle styleFor(uint8_t attr, ColourMode mode);

// The mouse pointer shows the cell with its colours swapped (the pointer
// mask 7700h of the mouse driver).
constexpr uint8_t pointerAttr(uint8_t attr) { return attr ^ 0x77; }
// How the cell under the pointer looks; in monochrome it is the cell's own
// look with reverse video turned over, so the pointer shows on any cell.
CellStyle pointerStyleFor(uint8_t attr, ColourMode mode);

// Colour pairs: one for every foreground and background the mode can show.
// Pair 0 is white on black, the terminal's default pair made so.
int colourPairCount(ColourMode mode);
int colourPairOf(uint8_t fg, uint8_t bg, ColourMode mode);
struct PairColours {
  uint8_t fg, bg;
};
PairColours coloursOfPair(int pair, ColourMode mode);

}  // namespace kf
