/*
 * Checks how a DOS text attribute byte turns into the look of a terminal cell. styleFor is tried
 * with colours and then without; the pointer tests build on it, since the pointer shows the cell
 * with its colours swapped or, in monochrome, with its reverse turned over. The last tests cover
 * the choice of mode and the numbering of colour pairs, which must be reversible within a mode.
 */
#include "terminal/cell_style.h"

#include <gtest/gtest.h>

#include <set>

namespace kf {
namespace {

CellStyle colour(uint8_t fg, uint8_t bg, bool bold = false, bool blink = false) {
  CellStyle s;
  s.fg = fg;
  s.bg = bg;
  s.bold = bold;
  s.blink = blink;
  return s;
}

struct ColourCase {
  uint8_t attr;
  ColourMode mode;
  CellStyle style;
};

TEST(CellStyle, ColourAttributes) {
  // Bits 0 to 3 are the text colour, 4 to 6 the background, 7 blinking. The attribute counts blue
  // as 1 and red as 4, the terminal the other way round: in 0x1E background 1 becomes 4, and text
  // 8 + 6 becomes 8 + 3 = 11. With eight colours the 8 turns into bold, leaving 3.
  const ColourCase cases[] = {
      {0x07, ColourMode::sixteenColours, colour(7, 0)},
      {0x1E, ColourMode::sixteenColours, colour(11, 4)},        // yellow on blue
      {0x1E, ColourMode::eightColours, colour(3, 4, true)},     // brown made bright by bold
      {0x4F, ColourMode::sixteenColours, colour(15, 1)},        // bright white on red
      {0x30, ColourMode::sixteenColours, colour(0, 6)},         // black on cyan
      {0x08, ColourMode::sixteenColours, colour(8, 0)},         // dark grey
      {0x25, ColourMode::eightColours, colour(5, 2)},           // magenta on green
      {0x9C, ColourMode::sixteenColours, colour(9, 4, false, true)},  // blinking bright red on blue
      {0xF0, ColourMode::eightColours, colour(0, 7, false, true)},
  };
  for (const ColourCase& c : cases) EXPECT_EQ(styleFor(c.attr, c.mode), c.style) << std::hex << int(c.attr);
}

TEST(CellStyle, MonochromeRules) {
  struct Case {
    uint8_t attr;
    bool bold, blink, underline, reverse, invisible;
  };
  // Text colour 1 underlines on black, but not in 0x31, whose background makes it reverse. 0x08 is
  // invisible despite its bright bit, as text and background are both 0 without it.
  const Case cases[] = {
      {0x07, false, false, false, false, false}, {0x0F, true, false, false, false, false},
      {0x01, false, false, true, false, false},  {0x09, true, false, true, false, false},
      {0x70, false, false, false, true, false},  {0x00, false, false, false, false, true},
      {0x08, false, false, false, false, true},  {0x87, false, true, false, false, false},
      {0xF0, false, true, false, true, false},   {0x1F, true, false, false, false, false},
      // Colour attributes: a band of colour is reverse, text on blue is not.
      {0x31, false, false, false, true, false},  {0x6E, true, false, false, true, false},
      {0x4F, true, false, false, true, false},   {0x17, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    CellStyle s = styleFor(c.attr, ColourMode::monochrome);
    EXPECT_EQ(s.bold, c.bold) << std::hex << int(c.attr);
    EXPECT_EQ(s.blink, c.blink) << std::hex << int(c.attr);
    EXPECT_EQ(s.underline, c.underline) << std::hex << int(c.attr);
    EXPECT_EQ(s.reverse, c.reverse) << std::hex << int(c.attr);
    EXPECT_EQ(s.invisible, c.invisible) << std::hex << int(c.attr);
  }
}

TEST(CellStyle, PointerSwapsTheColours) {
  // The three colour bits of text and background change places while the bright bit stays: 0x1E,
  // text 6 on 1, becomes text 1 on 6, still bright, which is 0x69.
  EXPECT_EQ(pointerAttr(0x1E), 0x69);
  EXPECT_EQ(styleFor(pointerAttr(0x07), ColourMode::monochrome).reverse, true);
  EXPECT_EQ(pointerAttr(pointerAttr(0xB4)), 0xB4);
}

TEST(CellStyle, InMonochromeThePointerTurnsTheCellsLookOver) {
  // Swapping the colours would not be enough here: 0x6E has 6 on both sides and 0x00 has 0, so
  // both would stay as they are, one still reverse, the other still invisible.
  for (uint8_t attr : {0x07, 0x31, 0x6E, 0x1F, 0x01, 0x00}) {
    const CellStyle cell = styleFor(attr, ColourMode::monochrome);
    const CellStyle pointer = pointerStyleFor(attr, ColourMode::monochrome);
    EXPECT_NE(pointer.reverse, cell.reverse) << std::hex << int(attr);
    EXPECT_FALSE(pointer.invisible) << std::hex << int(attr);
  }
  EXPECT_EQ(pointerStyleFor(0x1E, ColourMode::sixteenColours), styleFor(0x69, ColourMode::sixteenColours));
}

TEST(CellStyle, ModeFollowsTheTerminalAndNoColor) {
  EXPECT_EQ(chooseColourMode(true, 256, 65536, false), ColourMode::sixteenColours);
  EXPECT_EQ(chooseColourMode(true, 8, 64, false), ColourMode::eightColours);
  // Sixteen text colours on eight backgrounds need 128 pairs, so a terminal with 64 gets eight
  // colours, whose 8 x 8 pairs just fit.
  EXPECT_EQ(chooseColourMode(true, 16, 64, false), ColourMode::eightColours);
  EXPECT_EQ(chooseColourMode(true, 256, 65536, true), ColourMode::monochrome);
  EXPECT_EQ(chooseColourMode(false, 0, 0, false), ColourMode::monochrome);
  EXPECT_EQ(chooseColourMode(true, 2, 64, false), ColourMode::monochrome);
  EXPECT_TRUE(noColorRequested("1"));
  EXPECT_FALSE(noColorRequested(""));
  EXPECT_FALSE(noColorRequested(nullptr));
}

TEST(CellStyle, ColourPairsCoverEveryCombinationOnce) {
  for (ColourMode mode : {ColourMode::eightColours, ColourMode::sixteenColours}) {
    int fgs = mode == ColourMode::sixteenColours ? 16 : 8;
    // The range check and the size of this set together show that the pair numbers run from 0 up
    // to the count with no gap or repeat.
    std::set<int> pairs;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < fgs; ++fg) {
        int pair = colourPairOf(static_cast<uint8_t>(fg), static_cast<uint8_t>(bg), mode);
        ASSERT_GE(pair, 0);
        ASSERT_LT(pair, colourPairCount(mode));
        PairColours back = coloursOfPair(pair, mode);
        EXPECT_EQ(back.fg, fg);
        EXPECT_EQ(back.bg, bg);
        pairs.insert(pair);
      }
    }
    EXPECT_EQ(static_cast<int>(pairs.size()), colourPairCount(mode));
    EXPECT_EQ(colourPairOf(7, 0, mode), 0);  // white on black is the default pair
  }
}

}  // namespace
}  // namespace kf
