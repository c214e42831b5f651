#pragma once
// The four print-mode digits of the Print and Redirect menus.
#include <cstdint>

#include "screen/screen.h"
#include "settings/settings_block.h"

namespace kf {

// Recolours the digits on `row`, five columns apart from `firstCol`: in the
// bar's colour when the bar is on that row, else the dialogue's, and the
// current mode's digit in normalAttr.
inline void drawModeCells(Screen& screen, const SettingsBlock& settings, int row, int firstCol, bool barOnRow) {
  screen.CurrentAttr = barOnRow ? settings.hiliteAttr : screen.dialogAttr;
  for (int mode = 0; mode < 4; ++mode) {
    screen.CursorPos = {static_cast<int8_t>(row), static_cast<uint8_t>(firstCol + 5 * mode)};
    screen.recolourCells();
  }
  if (settings.pmode <= 3) {
    screen.CurrentAttr = settings.normalAttr;
    screen.CursorPos = {static_cast<int8_t>(row), static_cast<uint8_t>(firstCol + 5 * settings.pmode)};
    screen.recolourCells();
  }
}

}  // namespace kf
