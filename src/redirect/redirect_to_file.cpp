// Asking for the target of a redirect, checking it and creating it.
#include <cstring>

#include "browser/error_messages.h"
#include "hostfs/host_names.h"
#include "redirect/redirect.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr uint8_t errorAttr = 0x4E;
constexpr int messageRow = 13;
}  // namespace

void Redirect::showMessage(int col, const char* text, uint8_t attr) {
  // The row is blanked first: a shorter message must not end in the rest
  // of the one before it.
  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.printAt(messageRow, 8, std::string(32, ' ').c_str());
  screen_.CurrentAttr = attr;
  screen_.printAt(messageRow, col, text);
}

std::string Redirect::targetName() const {
  // Typed on the screen in code page 437; the host takes UTF-8 names.
  return hostNameFromCp437(std::string_view(reinterpret_cast<const char*>(redirectTarget.data()), redirectTargetLength));
}

bool Redirect::sourceIsEmpty() {
  // A file that cannot be opened counts as empty.
  const DosResult<uint16_t> file = dos_.open(sourceName(), OpenMode::read);
  if (!file.ok()) return true;
  const DosResult<uint64_t> length = dos_.seek(file.value, 0, SeekFrom::end);
  dos_.close(file.value);
  return !length.ok() || length.value == 0;
}

Outcome Redirect::redirectEntryUnderBar() {
  if (browser_.entryKindUnderBar() != EntryKind::file) {
    notValidTextFile();
    return Outcome::nothing();
  }
  if (sourceIsEmpty()) return Outcome::nothing();
  redirectToFile();
  return folderChanged_ ? Outcome::rescan() : Outcome::nothing();
}

void Redirect::notValidTextFile() {
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.setWindow(7, 20, 11, 53);
  screen_.pushWindow();
  screen_.CurrentAttr = settings_.markAttr;
  screen_.drawFrame();
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.printAt(9, 22, "This is not a Valid Text File!");
  screen_.beep();
  for (int i = 0; i < 11; ++i) screen_.shortDelay();
  screen_.popWindow();
}

bool Redirect::askForTarget() {
  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.setWindow(9, 0, 12, 77);
  screen_.pushWindow();
  screen_.drawFrame();
  const std::string prompt = " Enter Filename to Redirect: " + sourceName() + " > to:";
  screen_.printAt(9, 2, prompt.c_str());
  screen_.CursorPos = {11, 1};
  screen_.locateOutput();
  screen_.CurrentAttr = settings_.todayAttr;
  screen_.showUnderlineCursor();
  screen_.setCursor();
  // The key stays in the buffer: it is the first one the line input takes.
  const KeyCode first = screen_.waitForKey();
  if (keyAscii(first) == 0x1B) {
    screen_.flushKeys();
    screen_.hideCursor();
    screen_.popWindow();
    return false;
  }
  LineBufferOf<targetCapacity> typed;
  typed.bytes[0] = targetCapacity;
  screen_.lineInput(typed.data());
  screen_.hideCursor();
  if (typed.count() == 0xFF || typed.count() == 0) {
    screen_.popWindow();
    return false;
  }
  redirectTargetLength = typed.count();
  std::memcpy(redirectTarget.data(), typed.text(), redirectTargetLength);
  redirectTarget[redirectTargetLength] = 0;
  return true;
}

void Redirect::createFailed(uint16_t error) {
  const char* message = extendedErrorMessage(dos_.extendedError());
  if (!message) message = error == dosError::accessDenied ? "WRITE PROTECT ON / Too many Files" : "WRITE ERROR!   Disk in drive? ";
  showMessage(8, message, errorAttr);
  screen_.beep();
  for (int i = 0; i < 25; ++i) screen_.shortDelay();
}

bool Redirect::openTarget(uint16_t& handle) {
  const std::string target = targetName();
  if (dos_.getAttributes(target).ok()) {
    // The same file under any name (another spelling, a link, another
    // drive letter for the same folder) would be emptied before it is read.
    const DosResult<bool> same = dos_.sameFile(target, sourceName());
    if (!same.ok() || same.value) {
      showMessage(10, "Cannot copy file to itself!", errorAttr);
      screen_.beep();
      for (int i = 0; i < 15; ++i) screen_.shortDelay();
      screen_.waitKeyOrClick();
      screen_.waitMouseRelease();
      return false;
    }
    showMessage(9, " File Exist!  Overwrite? (y/n)", screen_.dialogAttr);
    for (;;) {
      const uint8_t answer = Screen::upperCase(keyAscii(screen_.readKey()));
      if (answer == 'Y') break;
      if (answer == 'N' || answer == 0x1B) return false;
    }
  }
  // The copy is written under a hidden temporary name beside the target and
  // takes the target's name only once it is whole: a cut-short redirect
  // never shows under that name, and an old file stays as it was.
  const DosResult<std::string> host = dos_.hostPath(target);
  if (!host.ok()) {
    createFailed(host.error);
    return false;
  }
  writtenName_ = target.substr(0, target.find_last_of("\\/:") + 1);
  const DosResult<uint16_t> created = dos_.createTemporary(writtenName_);
  if (!created.ok()) {
    createFailed(created.error);
    return false;
  }
  handle = created.value;
  return true;
}

void Redirect::finishTarget(CopyEnd end) {
  if (end != CopyEnd::done) {
    dos_.deleteFile(writtenName_);
    return;
  }
  const DosStatus replaced = dos_.replaceFile(writtenName_, targetName());
  if (!replaced.ok()) {
    dos_.deleteFile(writtenName_);
    createFailed(replaced.error);
  }
}

void Redirect::redirectToFile() {
  folderChanged_ = false;
  const ScreenStateGuard saved(screen_);
  const CursorPosition barCell = saved.savedCursor();
  browser_.readNameAt(browser_.currentName());
  if (!dos_.getAttributes(sourceName()).ok()) return;

  if (askForTarget()) {
    screen_.CurrentAttr = screen_.dialogAttr;
    screen_.setWindow(12, 7, 14, 40);
    screen_.pushWindow();
    screen_.drawFrame();
    uint16_t target = 0;
    if (openTarget(target)) {
      showMessage(9, " Saving file                  ", screen_.dialogAttr);
      const CopyEnd end = copyFiltered(target);
      if (end != CopyEnd::diskFull) dos_.close(target);
      finishTarget(end);
      screen_.CursorPos = barCell;
      browser_.paintBar(settings_.cursorAttr);
    }
    screen_.popWindow();
    screen_.popWindow();
  }
}

}  // namespace kf
