#pragma once
// The directory browser: the directory read into FileList, the file list
// screen that keeps the list in its cells, the information line, the drive
// change, the highlight bar and the marks.
//
// The interface below is what the other subsystems call; the browser team
// fills in the rest.
#include <array>
#include <cstdint>

#include "platform/dos/dos.h"
#include "screen/screen.h"
#include "shell/settings_block.h"
#include "shell/shell_state.h"

namespace kf {

struct FileEntry {
  std::array<uint8_t, 12> name;  // NAME.EXT, NUL after a short name, spaces after that
};

enum class EntryKind : uint8_t { file, directory, missing };

// The find record with the shared name buffer behind it: the name field of
// the record is the start of currentName.
struct SearchArea {
  std::array<uint8_t, 30> head{};         // search state, attribute, time, date, size
  std::array<uint8_t, 65> currentName{};  // 13-byte name field, then room for a path
  uint8_t* record() { return head.data(); }
  uint8_t* name() { return currentName.data(); }
};
static_assert(sizeof(SearchArea) == 95);

class Browser {
 public:
  Browser(Screen& screen, Dos& dos, SettingsBlock& settings, ShellState& shell);

  SearchArea search;
  uint8_t* currentName() { return search.name(); }

  // Paging and walk state.
  bool pageEndReached = false;
  CursorPosition lastShownCell{5, 1};
  uint16_t entryCount = 0;
  bool listHasEntries = false;

  void readNameAt(uint8_t* buffer);      // 13-byte ASCIIZ from the cells at CursorPos
  void paintBar(uint8_t attr);
  EntryKind entryKindUnderBar();
  void toggleMark();
  bool findNextMarked();                 // true: found, name in currentName
  void nextCell();
  void moveDown();
  void markDeleted();
  void drawStatusLine();
  void drawListFrame();
  void toggleBoxSet();
  void drawHeader();                     // row 0: title and path
  void drawFilterIndicator();            // the filter glyph of the status line
  void drawLineNumberIndicator();        // the line-number glyph of the status line

 private:
  Screen& screen_;
  Dos& dos_;
  SettingsBlock& settings_;
  ShellState& shell_;
};

}  // namespace kf
