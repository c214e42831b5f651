// Single cells read and written in place, as the BIOS does it.
#include "screen/screen.h"

namespace kf {

uint8_t Screen::readCharAt(int row, int col) const { return machine_.readChar(row, col); }

uint8_t Screen::readAttrAt(int row, int col) const { return machine_.readAttr(row, col); }

void Screen::writeCharAttr(int row, int col, uint8_t ch, uint8_t attr) { machine_.writeCell(row, col, ch, attr); }

void Screen::writeCharOnly(int row, int col, uint8_t ch) {
  machine_.writeCell(row, col, ch, machine_.readAttr(row, col));
}

}  // namespace kf
