#pragma once
// What the command input hands the main loop: a menu to open, a job to run,
// or what the keys it served themselves changed.
#include <cstdint>

namespace kf {

enum class Command : uint8_t {
  none,    // nothing more to do: the next command
  redraw,  // Ctrl-R
  rescan,  // the sort order changed
  // The pull-downs of the menu bar, and Enter on the entry under the bar.
  viewMenu, printMenu, fileMenu, redirectMenu, driveMenu, dirMenu, setMenu, helpMenu, quitMenu, openEntry,
  // The commands of the file list that other parts of the program serve.
  pageRangeJob,    // Ctrl-P
  pageCounts,      // Alt-P
  deleteEntry,     // Alt-D
  renameEntry,     // Alt-R
  colourEditor,    // Alt-C
  lineNumbers,     // Ctrl-N
  mouseButtons,    // Ctrl-B
  scrollSpeed,     // Ctrl-S
};

}  // namespace kf
