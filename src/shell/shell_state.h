#pragma once
// What only the program's own loop keeps between commands.
#include <string>

namespace kf {

struct ShellState {
  std::string settingsPath;
  std::string settingsFolderToMake;  // made before the save when not empty
  int lastMenu = 0;                  // the last pull-down opened
  int savedMouseX = 16, savedMouseY = 24;  // where the pointer goes before each command
};

}  // namespace kf
