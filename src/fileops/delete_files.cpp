// Deleting every marked file of the page, and the entry under the bar.
#include <cstdio>

#include "fileops/file_operations.h"
#include "hostfs/host_names.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr int summaryDelays = 15;
constexpr int refusedDelays = 15;
constexpr int refusedBeeps = 5;
constexpr uint8_t esc = 0x1B;
constexpr int questionNameCol = 51;
// Columns 51 to 78 inclusive give 78 - 51 + 1 = 28 characters; a longer name is cut to that, so it
// cannot run past the question row.
constexpr size_t questionNameWidth = 78 - questionNameCol + 1;  // to the end of the row's field
}  // namespace

// Nothing is returned: fileCommand learns from folderChanged_ that at least one file went and asks
// for a rescan. An answer other than Y skips the walk and only takes the box down.
void FileOperations::deleteMarkedFiles() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(1, 1, 4, 78);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.pushWindow();
  screen_.CurrentAttr = settings_.cursorAttr;
  screen_.drawFrame();
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.printAt(3, 3, "DELETE ALL OF THE MARK FILES !!!   (y/n)");
  screen_.beep();
  screen_.beep();
  if (askYesNo() == 'Y') {
    uint16_t deleted = 0;
    // Clearing the box before each name keeps the tail of a longer previous name from showing
    // behind a shorter one.
    auto frameAnew = [this] {
      screen_.setWindow(1, 1, 4, 78);
      screen_.CurrentAttr = settings_.hiliteAttr;
      screen_.clearWindow();
      screen_.drawFrame();
    };
    browser_.walkMarkedFileSteps([&] {
      // The walk finds its list cell through CursorPos, which the box drawing disturbs, so the
      // position is kept here and put back before the step ends.
      const CursorPosition walk = screen_.CursorPos;
      const std::string name = browser_.search.nameString();
      frameAnew();
      screen_.printAt(2, 6, (" DELETING FILE ..." + name + " Press [Esc] to abort").c_str());
      screen_.CursorPos = walk;
      // Keys are polled once per file, after its name is shown and before it is deleted: Esc
      // therefore spares the file named in the box, while those already deleted stay deleted.
      // Another key is thrown away and the deletion goes on.
      if (std::optional<KeyCode> key = screen_.keyWaiting()) {
        screen_.flushKeys();
        if (keyAscii(*key) == esc) return WalkStep::stop;
      }
      // A file that cannot be deleted (read-only, say) is passed over
      // silently and loses its mark.
      if (dos_.deleteFile(name).ok()) {
        ++deleted;
        folderChanged_ = true;
      }
      return WalkStep::done;
    });
    browser_.paintBar(settings_.normalAttr);
    frameAnew();
    char count[8];
    // The remainder keeps the number within three columns: 7 is printed as two blanks and a 7.
    std::snprintf(count, sizeof count, "%3u", static_cast<unsigned>(deleted % 1000));
    screen_.printAt(3, 6, (std::string(count) + " File(s) Deleted.").c_str());
    for (int i = 0; i < summaryDelays; ++i) screen_.shortDelay();
  }
  screen_.setWindow(1, 1, 4, 78);
  screen_.popWindow();
}

Outcome FileOperations::deleteEntryUnderBar() {
  browser_.readNameAt(browser_.currentName());
  const std::string name = browser_.search.nameString();
  ScreenStateGuard saved(screen_);
  screen_.setWindow(1, 1, 1, 78);
  screen_.CurrentAttr = deletedAttr;
  screen_.clearWindow();
  screen_.printAt(1, 8, " DELETE this FILE?  (y/n) ");
  // The name the user knows the entry by, not its alias.
  screen_.printAt(1, questionNameCol, shownName(dos_, name).substr(0, questionNameWidth).c_str());
  bool deleted = false;
  if (askYesNo() == 'Y') {
    screen_.setWindow(1, 10, 1, 78);
    screen_.clearWindow();
    screen_.setWindow(1, 1, 1, 78);
    screen_.printAt(1, 8, " DELETING FILE ...");
    // The kind is looked up at the bar, so the cursor must return from the question row to where
    // it stood when the guard was made.
    screen_.CursorPos = saved.savedCursor();
    const EntryKind kind = browser_.entryKindUnderBar();
    // Only a directory goes to removeDirectory. Every other kind, a missing entry included, goes
    // to deleteFile, and its refusal leads to the message below.
    const DosStatus result = kind == EntryKind::directory ? dos_.removeDirectory(name) : dos_.deleteFile(name);
    if (result.ok()) {
      deleted = true;
    } else {
      screen_.printAt(1, 9, "File NOT Deleted.  ");
      for (int i = 0; i < refusedBeeps; ++i) screen_.beep();
      // Long enough to be read before the line is cleared.
      for (int i = 0; i < refusedDelays; ++i) screen_.shortDelay();
    }
  }
  browser_.info.clearInfoLine();
  // The saved state comes back before markDeleted, which works on the entry under the bar and so
  // needs the cursor there.
  saved.restore();
  if (deleted) browser_.markDeleted();
  return Outcome::nothing();
}

}  // namespace kf
