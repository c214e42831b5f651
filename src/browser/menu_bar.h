#pragma once
// The menu bar on rows 2 to 4 and which command a click on rows 0 to 3 means.
#include <cstdint>
#include <string>

namespace kf {

// The three rows of the bar as one markup string printed at (2, 0): the
// first letter of each item in the highlight colour; rows 3 and 4 end with
// one blank that lands in column 0 of the next row.
std::string menuBarMarkup();

// The command letter for a left click at `col` of rows 0 to 3 ('Q' for the
// Quit item), or 0 for column 79.
uint8_t menuBarCommandAt(int col);

}  // namespace kf
