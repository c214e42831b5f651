#pragma once
// On-line help: the Help pull-down, the full-screen help page and the three
// reference windows (Alt keys, Ctrl keys, mouse use, the viewer's keys,
// the paging and find keys of the file list).
#include "screen/screen.h"
#include "settings/settings_block.h"
#include "screen/outcome.h"
#include "screen/program_state.h"

namespace kf {

namespace helpKind {
constexpr int altKeys = 0, ctrlKeys = 2, mouseHelp = 3, viewKeys = 4, listKeys = 5;
}

class Help {
 public:
  Help(Screen& screen, SettingsBlock& settings);

  // Which reference window referenceScreen shows; back to 0 when it closes.
  // Any value but 2, 3, 4 and 5 shows the Alt keys.
  int helpScreenKind = helpKind::altKeys;

  Outcome helpMenu();
  void helpScreen();
  void referenceScreen();

 private:
  // After a help screen the pointer goes to column 55 of the row of CursorPos.
  void pointerBesideCursor();

  Screen& screen_;
  SettingsBlock& settings_;
};

}  // namespace kf
