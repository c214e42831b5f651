/*
 * Changes the current directory, either to the entry under the bar or to a typed path; the entry's
 * kind decides which. Both ways build a path that starts with a backslash before they hand it to
 * Dos, and both beep when the change fails. The typed way also draws its own window and takes it
 * down again.
 */
#include "fileops/change_directory.h"

#include "hostfs/host_names.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
// A pasted host path may be long; it scrolls in the field of the frame.
constexpr int maxTypedChars = 200;
constexpr int fieldLeft = 1, fieldWidth = 70;
constexpr uint8_t fieldAttr = 0x07;
}  // namespace

DirectoryChange::DirectoryChange(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell,
                                 Browser& browser)
    : screen_(screen), dos_(dos), settings_(settings), shell_(shell), browser_(browser) {}

bool DirectoryChange::returnToStartDirectory() {
  return dos_.changeDirectory("\\" + shell_.startDirectory).ok();
}

std::string DirectoryChange::normalisedTypedPath(const std::string& typed) {
  if (typed.empty()) return "";
  std::string path = typed.front() == '\\' ? typed : "\\" + typed;
  // `SRC\` becomes `\SRC`, while a lone `\` stays the root.
  if (path.size() > 1 && typed != "\\" && path.back() == '\\') path.pop_back();
  return path;
}

void DirectoryChange::enterDirectoryUnderBar() {
  const std::string name = browser_.search.nameString();
  std::string target;
  if (name == "..") {
    // In `A\B` this gives `\A\B`, cut to `\A`; in `A` or in the root the cut leaves nothing, which
    // stands for the root.
    target = "\\" + dos_.getCurrentDirectory(0).value;
    const size_t cut = target.find_last_of('\\');
    target.erase(cut);
    if (target.empty()) target = "\\";
  } else if (name == ".") {
    target = "\\.";
  } else {
    const std::string current = dos_.getCurrentDirectory(0).value;
    // The root reads as an empty string, so joining it like the others would double the backslash.
    target = current.empty() ? "\\" + name : "\\" + current + "\\" + name;
  }
  if (!dos_.changeDirectory(target).ok()) screen_.beep();
}

void DirectoryChange::askForPath() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(20, 0, 23, 79);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(21, 1, "  Enter new path: ");
  // The window shrinks to the field, columns 1 to 70, so that clearing it leaves the frame and the
  // prompt alone.
  screen_.setWindow(22, fieldLeft, 22, fieldLeft + fieldWidth - 1);
  screen_.CurrentAttr = fieldAttr;
  screen_.clearWindow();
  screen_.CursorPos = {22, fieldLeft};
  screen_.locateOutput();
  screen_.setCursor();
  screen_.showUnderlineCursor();
  screen_.flushKeys();

  // The first key is looked at, not taken: unless it is Esc it becomes the
  // first character of the line.
  const KeyCode first = screen_.waitForKey();
  if (keyAscii(first) == 0x1B) {
    // Esc was only looked at and is still waiting; it must not reach whoever reads keys next.
    screen_.flushKeys();
  } else {
    LineBufferOf<maxTypedChars> line;
    line.bytes[0] = maxTypedChars;
    screen_.lineInput(line.data(), fieldWidth);
    // 0xFF cannot be a real length, as a line holds at most 200 characters; it leaves the
    // directory as it is, without a beep.
    if (line.count() != 0xFF) {
      const std::string typed =
          hostNameFromCp437(std::string_view(reinterpret_cast<const char*>(line.text()), line.count()));
      const std::string path = normalisedTypedPath(typed);
      if (path.empty() || !dos_.changeDirectory(path).ok())
        screen_.beep();
      else
        browser_.pageDownCount = 0;
    }
  }
  // Every way through the prompt ends here, so the pushed window is always popped.
  screen_.hideCursor();
  screen_.popWindow();
}

void DirectoryChange::changeDirectory(CursorPosition barPosition) {
  const ScreenStateGuard saved(screen_);
  // Set before the entry's kind is asked for, so that the choice is made for the entry at
  // barPosition.
  screen_.CursorPos = barPosition;
  if (browser_.entryKindUnderBar() == EntryKind::directory)
    enterDirectoryUnderBar();
  else
    askForPath();
}

}  // namespace kf
