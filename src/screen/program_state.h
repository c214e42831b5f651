#pragma once
// What the start-up finds out and the subsystems read: the start drive and
// folder, the number of drives, and the numbers of the menu-bar items.
#include <cstdint>
#include <string>

namespace kf {

namespace menuNumber {
constexpr int view = 1, print = 2, file = 3, redirect = 4, xDrive = 5, dir = 6, set = 7, help = 8, quit = 9;
}

struct ProgramState {
  uint8_t startDrive = 2;            // 0 = A
  std::string startDirectory;        // without drive and leading backslash
  uint8_t logicalDrives = 3;         // as Select Disk reports it
};

}  // namespace kf
