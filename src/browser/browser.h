#pragma once
// The directory browser: the directory read into FileList, the file list
// screen that keeps the list in its cells, the information line, the drive
// change, the highlight bar and the marks.
//
// Once a page is drawn, the cells of the screen are the only record of which
// names are on it and of the state of each (marked, dated today, directory,
// deleted); every operation below reads them back from the screen.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "browser/drive_menu.h"
#include "browser/file_list.h"
#include "browser/info_line.h"
#include "browser/list_grid.h"
#include "browser/search_area.h"
#include "hostfs/dos.h"
#include "screen/screen.h"
#include "settings/settings_block.h"
#include "screen/program_state.h"

namespace kf {

enum class EntryKind : uint8_t { file, directory, missing };

// What became of one file of the marked-file walk.
enum class WalkStep : uint8_t {
  done,      // handled: unmark it and go on
  keepMark,  // passed over: it keeps its mark, the walk goes on
  stop,      // the walk ends here and the file keeps its mark
};

class Browser {
 public:
  Browser(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell);

  SearchArea search;
  uint8_t* currentName() { return search.name(); }
  FileList fileList;
  InfoLine info;
  DriveMenu drives;

  // ----- the list and its reading -----
  int entryCount = 0;
  bool listHasEntries = false;
  bool readFailed = false;
  bool suppressSortBox = false;  // set by the main loop when the viewer returns
  uint8_t scanEndMarker = 0;     // the result code of the last Find Next

  // ----- paging state -----
  int nextToShow = 1;  // 1-based index of the next entry a drawing shows
  int pageStart = 1;   // 1-based index of the first entry of the page on screen
  bool pageFull = false;
  CursorPosition lastShownCell{5, 1};
  bool firstPageShown = true;
  bool pageEndReached = false;
  int pageDownCount = 0;
  // The current directory as the main loop fetched it at its last full
  // redraw (without drive and leading backslash), padded with spaces.
  std::array<uint8_t, 66> headerPath{};

  // ----- the marked-file walk, read by printing and the file operations -----
  bool markedFound = false;  // findNextMarked found a marked file
  bool listDone = false;     // findNextMarked found no further marked file

  // ----- directory scan and sorting -----
  void readDirectory();
  void showSortBox();

  // ----- file list screen -----
  void showFirstPage();
  void showPage();
  void pageDown();
  // PgUp: the page before the one on screen, the last page before the first.
  void pageUp();
  // Puts the bar on entry `oneBased`, first drawing the page that holds it
  // when that is not the page on screen; true when a page was drawn.
  bool showEntry(int oneBased);
  // The first entry from `from` on (1-based) whose 8.3 name or host name
  // starts with `typed` (code page 437 bytes), capitals or not; 0 for none.
  int findByName(const std::string& typed, int from = 1);
  void drawListFrame();
  void fetchHeaderPath();  // the main loop's read of the current directory
  void drawHeader();
  void drawStatusLine();
  void showPageDnHint();
  void readNameAt(uint8_t* buffer);      // 13-byte ASCIIZ from the cells at CursorPos
  void nextCell();
  void nextCellAcross();
  void toggleAutoMarkAdvance();
  void toggleSound();
  void toggleBoxSet();
  void toggleHeader();
  void drawFilterIndicator();
  void drawLineNumberIndicator();

  // ----- highlight bar and marks -----
  void paintBar(uint8_t attr);
  EntryKind entryKindUnderBar();
  void toggleMark();
  void markAllToggle();
  bool findNextMarked();                 // true: found, name in currentName
  void moveDown();
  void moveUp();
  void moveLeft();
  void moveRight();
  void markDeleted();
  // The marked-file walk of copy, move and delete: from the first cell, each
  // marked file of the page in list order is loaded into currentName and
  // handed to `process`, then unmarked. `process` returns false to stop.
  // Returns the number of files handed over.
  int walkMarkedFiles(const std::function<bool()>& process);
  // The same walk for operations that may pass a file over or stop before
  // it: only a file reported done loses its mark.
  int walkMarkedFileSteps(const std::function<WalkStep()>& process);

  // ----- drive change -----
  Outcome driveMenu() { return drives.driveMenu(); }

 private:
  bool scanPass(uint8_t attrMask, bool directoriesPass);
  void sortWithBox(int firstIndex, int count, GroupKind kind);
  void drawingLoop();
  void clearPageArea();
  void showPageFrom(int first);
  bool keepTypedKeys_ = false;  // the find draws pages while letters come
  void drawEntry();
  bool isToday(uint16_t dosDate);
  void drawRootLabel();
  void drawGlyph(int col, bool on, uint8_t glyph);
  void drawBoxSetName();
  void writeText(int row, int col, const char* text, uint8_t attr);
  void restoreCell() { paintBar(settings_.normalAttr); }
  void paintBarHere() { paintBar(settings_.cursorAttr); }
  bool nameEmpty() const { return search.currentName[0] == 0; }
  void setCursor(int row, int col) {
    screen_.CursorPos = {static_cast<int8_t>(row), static_cast<uint8_t>(col)};
  }

  Screen& screen_;
  Dos& dos_;
  SettingsBlock& settings_;
  ProgramState& shell_;
};

// A path that fits `width` columns: as it is, or its end after "...".
std::string fitPath(const std::string& path, size_t width);

}  // namespace kf
