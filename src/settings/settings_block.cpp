/*
 * Builds the settings that hold until a file is read over them. The record is zeroed first, so an
 * option not set here starts as 0.
 */
#include "settings/settings_block.h"

#include <cstring>

namespace kf {

namespace {
// 0xFF marks the unused bytes of a printer code.
void fillCode(uint8_t* field, size_t width) { std::memset(field, 0xFF, width); }
}  // namespace

SettingsBlock SettingsBlock::defaults() {
  SettingsBlock s;
  std::memset(&s, 0, sizeof s);
  s.normalAttr = 0x07;
  s.listAttr = 0x07;
  s.hiliteAttr = 0x31;
  s.markAttr = 0x1F;
  s.cursorAttr = 0x6E;
  s.todayAttr = 0x09;
  s.headerOff = 0;
  s.pmode = 1;
  std::memcpy(s.fileMask, "*.*", 3);
  s.reserved77[0] = 0x07;
  // Exactly twelve characters, one per position; the literal's terminating zero is not copied.
  std::memcpy(s.boxChars, "+++++|-++++#", 12);
  fillCode(s.initCode, sizeof s.initCode);
  fillCode(s.formFeedCode, sizeof s.formFeedCode);
  s.formFeedCode[0] = 0x0C;
  fillCode(s.specialCode, sizeof s.specialCode);
  fillCode(s.picaCode, sizeof s.picaCode);
  fillCode(s.compressCode, sizeof s.compressCode);
  fillCode(s.nlqCode, sizeof s.nlqCode);
  fillCode(s.endCode, sizeof s.endCode);
  s.reserved185[0] = 0x42;
  s.picaOn = 1;
  s.filterOn = 1;
  s.mouseScrollSpeed = 75;
  s.sortKeyLength = 8;
  s.pageLength = 66;
  s.pageMarginLines = 6;
  // Agrees with the two values above: 66 - 6 = 60.
  s.linesPerPage = 60;
  return s;
}

}  // namespace kf
