#pragma once
// The information line on row 1: name, size, date and time of the entry
// under the bar, and the free space of the current drive at its right end.
#include <cstdint>
#include <string>

#include "browser/search_area.h"
#include "hostfs/dos.h"
#include "screen/screen.h"
#include "settings/settings_block.h"

namespace kf {

// A file's date and time as split from the DOS date and time words.
struct FileDateTime {
  uint16_t year = 1980;
  uint8_t month = 0, day = 0, hour = 0, minute = 0;
};

FileDateTime splitDosDateTime(DosDateTime when);

// A figure right-aligned in `width` columns: exact when it fits, otherwise
// in whole K, M, G or T (units of 1024) so that it stays readable and never
// shows a wrong number.
std::string fittedFigure(uint64_t value, int width);

class InfoLine {
 public:
  InfoLine(Screen& screen, Dos& dos, SettingsBlock& settings, SearchArea& search);

  bool infoDisplayOn = true;
  uint64_t freeBytes = 0;  // of the drive asked last
  FileDateTime fileDate;   // as the last readFileDateTime split it

  // Draws the line for the name under the bar. `errorAttr` colours the line
  // when the name cannot be read (the command input passes cursorAttr).
  void showInfoLine(uint8_t errorAttr);
  void clearInfoLine();
  void toggleInfoDisplay();
  void showFreeSpace();
  // Free space of drive `drive` (0 = A) into freeBytes; two beeps on failure.
  bool computeFreeSpace(uint8_t drive);
  // Date and time of currentName into fileDate and the find record.
  bool readFileDateTime();
  // Writes `value` (below 10^width) at CursorPos in a field of `width`
  // digits (1 to 5, anything else is 5); leading zeros are blanks unless
  // `zeroFill`. The cursor advances one column per digit.
  void printNumber(uint32_t value, int width, bool zeroFill);

 private:
  void clearLine(uint8_t attr);
  void writeText(int row, int col, const std::string& text);
  void showSize(uint64_t size);
  void showDateTime();

  Screen& screen_;
  Dos& dos_;
  SettingsBlock& settings_;
  SearchArea& search_;
};

}  // namespace kf
