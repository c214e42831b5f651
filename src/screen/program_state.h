#pragma once
// The values the start-up captures and the control variables of the main
// loop, shared with the commands that set them.
#include <cstdint>
#include <string>

namespace kf {

namespace menuNumber {
constexpr int view = 1, print = 2, file = 3, redirect = 4, xDrive = 5, dir = 6, set = 7, help = 8, quit = 9,
              showFile = 10;
}

struct TodayDate {
  uint16_t year = 1980;
  uint8_t month = 1;
  uint8_t day = 1;
  uint8_t weekday = 0;
};

struct ProgramState {
  // Captured at start-up.
  uint8_t startDrive = 2;            // 0 = A
  std::string startDirectory;        // without drive and leading backslash
  TodayDate todayDate;
  uint8_t startHour = 0, startMinute = 0, startSecond = 0;
  uint8_t logicalDrives = 3;         // as Select Disk reports it
  std::string settingsPath;
  std::string settingsFolderToMake;  // made before the save when not empty

  // Control variables of the main loop.
  int menuChain = 0;
  bool refreshRequested = false;
  bool rescanRequested = false;
  bool pageRangeRequested = false;
  bool deleteMarked = false;         // the last command was a delete
  uint8_t quitAnswer = 0;
  int lastMenu = 0;                  // the last pull-down opened
  int savedMouseX = 16, savedMouseY = 24;  // where the pointer goes before each command
  int savedBarRow = 5, savedBarCol = 1;    // the bar when the page preview was asked for
};

}  // namespace kf
