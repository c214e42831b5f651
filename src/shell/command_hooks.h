#pragma once
// Commands of the file list and the menus that the print engine, the
// settings editors and the file operations serve. The program sets every
// hook when it is made; the command input, the menus and the main loop call
// each at its place. A hook left unset leaves its key doing nothing.
#include <functional>

namespace kf {

struct CommandHooks {
  // Print engine.
  std::function<void()> toggleLineNumbers;  // Ctrl-N and the # glyph of the status line
  std::function<void()> previewPageCounts;  // Alt-P
  std::function<void()> runPageRangeJob;    // the page-range request of Ctrl-P, served by the main loop
  // Settings editors.
  std::function<void()> settingsScreen;      // the S item of the Set menu
  std::function<void()> colourEditor;        // Alt-C
  std::function<void()> toggleCursorBlink;   // Alt-F and the blink glyph of the status line
  std::function<void()> toggleMouseButtons;  // Ctrl-B
  std::function<void()> setMouseScrollSpeed; // Ctrl-S
  // File operations.
  std::function<void()> deleteEntryUnderBar;  // Alt-D
  std::function<void()> renameEntryUnderBar;  // Alt-R
};

// Calls a hook when it is set; reports whether it was.
inline bool callHook(const std::function<void()>& hook) {
  if (!hook) return false;
  hook();
  return true;
}

}  // namespace kf
