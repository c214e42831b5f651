/*
 * Turns a number into three right-aligned characters and prints them at a given cell.
 */
#include "setup/number_cells.h"

#include "screen/screen.h"

namespace kf {

std::string threeDigits(unsigned value) {
  // Higher digits are dropped: 1234 gives "234".
  value %= 1000;
  std::string text(3, ' ');
  text[2] = static_cast<char>('0' + value % 10);
  // Tests the whole value, not the digit, so 105 keeps its middle zero.
  if (value >= 10) text[1] = static_cast<char>('0' + value / 10 % 10);
  if (value >= 100) text[0] = static_cast<char>('0' + value / 100);
  return text;
}

void printThreeDigits(Screen& screen, int row, int col, unsigned value) {
  screen.printAt(row, col, threeDigits(value).c_str());
}

}  // namespace kf
