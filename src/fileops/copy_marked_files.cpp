// The copy or move run over the marked files of the page, and the boxes it
// shows.
#include "fileops/file_operations.h"

#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr int noticeDelays = 20;
constexpr uint8_t esc = 0x1B;
}  // namespace

// Needs savedBar_, targetDirectory and moveMode as fileCommand and readTargetDirectory leave them.
// The box pushed here stays up for the whole run, and copyOneFile writes its progress into it.
void FileOperations::copyMarkedFiles() {
  ScreenStateGuard saved(screen_);
  copyDiskFull = false;
  screen_.setWindow(1, 1, 3, 78);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.pushWindow();
  // Tested once for the whole run, so a target that is the current directory gives one notice
  // instead of one for each marked file.
  if (sameDirectoryTest()) {
    notToItselfBox(true);
  } else {
    screen_.CursorPos = savedBar_;
    restoreCell();
    browser_.walkMarkedFileSteps([this] { return copyOneFile(); });
    restoreCell();
  }
  repaintListColours();
  // The boxes of the run and the repaint may have left another window set, so the box's own
  // rectangle is set again before it is popped.
  screen_.setWindow(1, 1, 3, 78);
  screen_.popWindow();
  saved.restore();
  screen_.CursorPos = savedBar_;
  browser_.paintBar(settings_.cursorAttr);
  browser_.drawListFrame();
  screen_.CursorPos = savedBar_;
}

void FileOperations::showProgress(const std::string& target) {
  screen_.setWindow(1, 1, 3, 78);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.clearWindow();
  // The prefix is 12 characters in both modes. Printed from column 3 it ends at column 14, so 64
  // characters of path fill columns 15 to 78, the right edge of the window.
  const std::string text = std::string(moveMode == 1 ? "Moving  to: " : "Copying to: ") + fitPath(target, 64);
  screen_.printAt(2, 3, text.c_str());
}

// For the whole run the text goes into the run's own box, already on screen. For a single file a
// second box is pushed below it and popped again, and the window is set back to the run's box.
void FileOperations::notToItselfBox(bool wholeRun) {
  if (!wholeRun) {
    screen_.setWindow(5, 1, 7, 78);
    screen_.CurrentAttr = settings_.hiliteAttr;
    screen_.pushWindow();
    screen_.drawFrame();
  }
  screen_.printAt(wholeRun ? 2 : 6, wholeRun ? 3 : 9, "Cannot copy file to itself!");
  screen_.beep();
  // The notice goes away after a fixed time instead of waiting for a key, so the remaining files
  // follow without the user.
  for (int i = 0; i < noticeDelays; ++i) screen_.shortDelay();
  if (!wholeRun) screen_.popWindow();
  screen_.setWindow(1, 1, 3, 78);
}

void FileOperations::noRoomBox() {
  screen_.setWindow(5, 1, 7, 78);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(6, 9, moveMode == 1 ? "No room to move file!" : "No room! File not copied.");
  screen_.beep();
  for (int i = 0; i < noticeDelays; ++i) screen_.shortDelay();
  screen_.popWindow();
  screen_.setWindow(1, 1, 3, 78);
}

WalkStep FileOperations::openErrorBox(uint16_t error) {
  screen_.setWindow(1, 1, 3, 78);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.pushWindow();
  const char* message = error == dosError::fileNotFound   ? "Can't find file!"
                        : error == dosError::pathNotFound ? "Path not found!"
                                                          : "Read Error! ";
  screen_.printAt(2, 3, (std::string(message) + " [N]ext file     [Q]uit").c_str());
  // Q and Esc leave this value as it is and end the run. N changes it, so the walk goes on and the
  // file that could not be opened stays marked.
  WalkStep step = WalkStep::stop;
  for (;;) {
    const uint8_t ascii = Screen::upperCase(keyAscii(screen_.readKey()));
    if (ascii == 'N') {
      step = WalkStep::keepMark;
      break;
    }
    if (ascii == 'Q' || ascii == esc) break;
  }
  screen_.popWindow();
  return step;
}

void FileOperations::writeErrorBox(uint16_t error) {
  screen_.setWindow(1, 1, 3, 78);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.pushWindow();
  const char* message = extendedErrorMessage(error);
  // The extended message is preferred; the general texts serve only when there is none for this
  // error.
  if (message == nullptr)
    message = error == dosError::accessDenied ? "WRITE PROTECT ON / Too many Files" : "WRITE ERROR!   Disk in drive? ";
  screen_.printAt(2, 3, message);
  screen_.waitKeyOrClick();
  screen_.waitMouseRelease();
  screen_.popWindow();
}

// N and Esc are returned apart because callers may treat them differently: checkExistingTarget
// skips one file on N but stops the run on Esc, while the delete commands act on Y alone.
uint8_t FileOperations::askYesNo() {
  for (;;) {
    const uint8_t ascii = Screen::upperCase(keyAscii(screen_.readKey()));
    if (ascii == 'Y' || ascii == 'N' || ascii == esc) return ascii;
  }
}

void FileOperations::diskFullNotice() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(1, 1, 3, 78);
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(2, 4, " DISK FULL! Save not complete.");
  screen_.beep();
  screen_.mouseScrollDelay();
  screen_.waitKeyOrClick();
  screen_.waitMouseRelease();
  screen_.popWindow();
}

}  // namespace kf
