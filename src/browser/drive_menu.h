#pragma once
// The X Drive pull-down: the drive letters DOS knows, in a list that
// scrolls when there are more than fit, and the change of drive.
#include <cstdint>
#include <optional>

#include "hostfs/dos.h"
#include "screen/outcome.h"
#include "screen/screen.h"
#include "screen/pull_down.h"
#include "settings/settings_block.h"
#include "screen/program_state.h"

namespace kf {

class DriveMenu {
 public:
  DriveMenu(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell);

  // Runs the menu until a selection (a rescan of the new drive), Esc or a
  // move to a neighbouring menu.
  Outcome driveMenu();
  // Makes drive `drive` (0 = A) current when DOS accepts it; refreshes the
  // drive count (shell.logicalDrives).
  void selectDrive(uint8_t drive);

 private:
  int driveCount() const { return shell_.logicalDrives; }
  int lastListRow() const;
  void drawContent();
  void writeLetter(int row, int letter);
  void paintBar(int row, uint8_t attr);
  void showLastDrives();
  void down();
  void up();
  // A key the protocol left to this menu; the outcome once a drive is chosen.
  std::optional<Outcome> onKey(KeyCode key);
  MenuClick clickAt(int x);

  Screen& screen_;
  Dos& dos_;
  SettingsBlock& settings_;
  ProgramState& shell_;
  int barRow_ = 7;
  int selected_ = 0;  // 0 = A
};

}  // namespace kf
