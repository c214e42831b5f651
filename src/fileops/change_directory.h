#pragma once
// The D command: into the directory under the bar at once, or to a typed
// path taken from the root of the current drive; and the way back to the
// directory the program started in.
#include <string>

#include "browser/browser.h"
#include "hostfs/dos.h"
#include "screen/screen.h"
#include "settings/settings_block.h"
#include "screen/program_state.h"

namespace kf {

class DirectoryChange {
 public:
  DirectoryChange(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell, Browser& browser);

  // Works on the entry at `barPosition`, the bar when the Dir menu opened.
  void changeDirectory(CursorPosition barPosition);
  // Changes into the directory entry named in currentName; beeps on failure.
  void enterDirectoryUnderBar();
  // Changes to the start directory on the current drive.
  bool returnToStartDirectory();

  // The path a typed text stands for: always from the root, without a
  // trailing backslash except for the root itself. Empty for an empty text.
  static std::string normalisedTypedPath(const std::string& typed);

 private:
  void askForPath();

  Screen& screen_;
  Dos& dos_;
  SettingsBlock& settings_;
  ProgramState& shell_;
  Browser& browser_;
};

}  // namespace kf
