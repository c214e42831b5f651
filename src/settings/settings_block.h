/*
 * Gives the settings file and the running program one shared memory layout, so loading and saving
 * copy raw bytes with no conversion step. Packing removes padding, and the assertions stop the
 * build when a checked field moves. A load reads over the front of a record already holding
 * defaults, so a short file leaves the later fields at their earlier values.
 */
#pragma once
// The one record of every user option, kept byte for byte as the settings
// file: 502 bytes, words little-endian.
#include <cstddef>
#include <cstdint>

namespace kf {

#pragma pack(push, 1)
struct SettingsBlock {
  uint8_t normalAttr;
  // Follows normalAttr: loading a file and leaving the colour editor both copy that value here, so
  // a different value in the file does not last.
  uint8_t listAttr;
  uint8_t hiliteAttr;
  uint8_t markAttr;
  // Bit 7 is blink, bits 4 to 6 the background, bits 0 to 3 the foreground. Stepping the
  // foreground of 9Fh gives 90h, with the blink kept.
  uint8_t cursorAttr;
  uint8_t todayAttr;
  uint8_t headerOff;
  uint8_t pmode;
  uint8_t reserved8;
  uint8_t fileMask[68];
  uint8_t reserved77[5];
  // The first eleven replace single frame characters; the last stands for other characters above
  // 127.
  uint8_t boxChars[12];
  uint8_t userBoxSet;
  uint8_t autoMarkAdvance;
  uint8_t soundOff;
  // Values end at FFh; the editor stores at most nine and the mark, ten of these eleven bytes.
  uint8_t initCode[11];
  uint8_t formFeedCode[11];
  uint8_t specialCode[22];
  uint8_t picaCode[11];
  uint8_t compressCode[11];
  uint8_t nlqCode[11];
  uint8_t endCode[11];
  uint8_t reserved185[2];
  uint8_t picaOn;
  uint8_t nlqOn;
  uint8_t compressOn;
  uint8_t filterOn;
  uint8_t mouseReversed;
  uint8_t lineNumbersOn;
  // 100 or more means no pause; 99 gives (2 * 40 + 15) / 30 = 3 ms.
  uint8_t mouseScrollSpeed;
  uint8_t newCopyDate;
  uint8_t specialOn;
  uint8_t serialPrinter;
  uint16_t printerNumber;
  uint16_t sortKeyLength;
  uint16_t sortKeyStart;
  uint16_t sortKeyStart2;
  uint8_t sortMode;
  // Set from sortMode on every load, after a mode above 2 becomes 0.
  uint16_t sortMessageRef;
  uint16_t pageLength;
  uint16_t pageMarginLines;
  uint16_t linesPerPage;
  uint8_t reservedText[288];

  // The built-in defaults, the record's content before the file is read.
  static SettingsBlock defaults();

  // Writes through this pointer change the record itself; the printer code editor adds field
  // offsets to it.
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(this); }
  const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(this); }
};
#pragma pack(pop)

static_assert(sizeof(SettingsBlock) == 502);
static_assert(offsetof(SettingsBlock, fileMask) == 9);
static_assert(offsetof(SettingsBlock, reserved77) == 77);
static_assert(offsetof(SettingsBlock, boxChars) == 82);
static_assert(offsetof(SettingsBlock, userBoxSet) == 94);
static_assert(offsetof(SettingsBlock, soundOff) == 96);
static_assert(offsetof(SettingsBlock, initCode) == 97);
static_assert(offsetof(SettingsBlock, formFeedCode) == 108);
static_assert(offsetof(SettingsBlock, specialCode) == 119);
static_assert(offsetof(SettingsBlock, picaCode) == 141);
static_assert(offsetof(SettingsBlock, compressCode) == 152);
static_assert(offsetof(SettingsBlock, nlqCode) == 163);
static_assert(offsetof(SettingsBlock, endCode) == 174);
static_assert(offsetof(SettingsBlock, reserved185) == 185);
static_assert(offsetof(SettingsBlock, picaOn) == 187);
static_assert(offsetof(SettingsBlock, filterOn) == 190);
static_assert(offsetof(SettingsBlock, mouseScrollSpeed) == 193);
static_assert(offsetof(SettingsBlock, serialPrinter) == 196);
static_assert(offsetof(SettingsBlock, printerNumber) == 197);
static_assert(offsetof(SettingsBlock, sortKeyLength) == 199);
static_assert(offsetof(SettingsBlock, sortKeyStart) == 201);
static_assert(offsetof(SettingsBlock, sortKeyStart2) == 203);
static_assert(offsetof(SettingsBlock, sortMode) == 205);
static_assert(offsetof(SettingsBlock, sortMessageRef) == 206);
static_assert(offsetof(SettingsBlock, pageLength) == 208);
static_assert(offsetof(SettingsBlock, pageMarginLines) == 210);
static_assert(offsetof(SettingsBlock, linesPerPage) == 212);
static_assert(offsetof(SettingsBlock, reservedText) == 214);

// Flags are bytes holding 0 or 1; a toggle turns 1 into 0 and anything else into 1.
inline uint8_t toggled(uint8_t flag) { return flag == 1 ? 0 : 1; }

// The print mode after `pmode`, 3 going round to 0.
inline uint8_t nextPrintMode(uint8_t pmode) { return pmode >= 3 ? 0 : static_cast<uint8_t>(pmode + 1); }

}  // namespace kf
