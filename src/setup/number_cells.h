#pragma once
// The three-character number of the settings dialogues: hundreds, tens and
// units, leading zeros shown as spaces, the units digit always shown.
#include <cstdint>
#include <string>

namespace kf {

class Screen;

std::string threeDigits(unsigned value);

// Prints the number at (row, col) in CurrentAttr.
void printThreeDigits(Screen& screen, int row, int col, unsigned value);

}  // namespace kf
