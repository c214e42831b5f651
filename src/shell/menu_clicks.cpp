// The click regions of the main screen: the menu bar, the status line and
// the name cells of the list.
#include "browser/list_grid.h"
#include "screen/screen_state_guard.h"
#include "setup/line_number_toggle.h"
#include "shell/command_input.h"
#include "browser/menu_bar.h"

namespace kf {

uint8_t CommandInput::topBarClick() {
  if (!screen_.leftDown) return 0;
  return menuBarCommandAt(screen_.mouseX / 8);
}

// The columns between the fields (13, 27, 41, 69 and so on) change nothing, yet still wait for the
// release and redraw the line.
void CommandInput::statusLineClick() {
  if (!screen_.leftDown) return;
  const ScreenStateGuard saved(screen_);
  const int col = screen_.mouseX / 8;
  if (col >= 1 && col <= 12) {
    settings_.pmode = nextPrintMode(settings_.pmode);
  } else if (col >= 14 && col <= 26) {
    browser_.toggleHeader();
  } else if (col >= 28 && col <= 40) {
    browser_.markAllToggle();
  } else if (col >= 42 && col <= 68) {
    browser_.toggleBoxSet();
  } else if (col == 70) {
    toggleCursorBlink();
  } else if (col == 72) {
    browser_.toggleSound();
  } else if (col == 74) {
    browser_.toggleAutoMarkAdvance();
  } else if (col == 76) {
    toggleLineNumbers(screen_, settings_, browser_);
  } else if (col == 78) {
    toggleFilter();
  }
  // Waiting here keeps one long press from being taken as several clicks, which would flip the
  // setting back.
  screen_.waitMouseRelease();
  browser_.drawStatusLine();
}

// Moves the bar to the clicked name and returns true when it was already there; a click off the
// names puts the bar back.
bool CommandInput::listClick() {
  const CursorPosition before = screen_.CursorPos;
  // The old bar is wiped before mouseToCell() changes CursorPos.
  browser_.paintBar(settings_.normalAttr);
  screen_.mouseToCell();
  bool onFile = false;
  if (screen_.CursorPos.row > 4) {
    // Snapping to the start of the name cell lets a click anywhere in it compare equal to the
    // bar's position.
    screen_.CursorPos.col = static_cast<uint8_t>(listGrid::bandStart(screen_.CursorPos.col));
    browser_.readNameAt(browser_.currentName());
    if (browser_.currentName()[0] > ' ') {
      onFile = true;
      browser_.paintBar(settings_.cursorAttr);
    }
  }
  // Compared before the position is restored below, since afterwards a miss would count as the
  // same cell.
  const bool same = screen_.CursorPos == before;
  if (!onFile) {
    screen_.CursorPos = before;
    browser_.paintBar(settings_.cursorAttr);
  }
  return same;
}

}  // namespace kf
