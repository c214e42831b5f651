// The target directory of a copy or move: asked for once, normalised, and
// compared with the current directory.
#include "fileops/file_operations.h"

#include "hostfs/host_names.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr int maxTypedChars = 65;
}

bool FileOperations::readTargetDirectory() {
  savedBar_ = screen_.CursorPos;
  ScreenStateGuard saved(screen_);
  screen_.setWindow(14, 10, 18, 77);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.TextWindow.left = 11;
  if (moveMode == 1) {
    screen_.printAt(15, 11, "Enter path to move files to:");
    screen_.CursorPos = {15, 39};
  } else {
    screen_.printAt(15, 11, "Enter path to copy to:\r");
    screen_.CursorPos = {16, 11};
  }
  screen_.locateOutput();
  screen_.setCursor();
  screen_.showUnderlineCursor();
  LineBufferOf<maxTypedChars> line;
  line.bytes[0] = maxTypedChars;
  screen_.lineInput(line.data());
  screen_.hideCursor();
  screen_.popWindow();
  saved.restore();
  // An empty line names no directory: it is taken as Esc.
  if (line.count() == 0xFF || line.count() == 0) return false;

  std::string typed = hostNameFromCp437(std::string_view(reinterpret_cast<const char*>(line.text()), line.count()));
  if (typed.back() != '\\') typed += '\\';
  const size_t colon = typed.find(':');
  if (colon != std::string::npos && colon > 0) {
    targetDrive = static_cast<uint8_t>(Screen::upperCase(static_cast<uint8_t>(typed[colon - 1])) - 'A');
  } else {
    targetDrive = dos_.currentDisk();
    // Without a drive letter a path is always taken from the root.
    if (colon == std::string::npos && typed.front() != '\\') typed.insert(typed.begin(), '\\');
  }
  targetDirectory = typed;
  return true;
}

bool FileOperations::sameDirectoryTest() {
  // By identity: a link, a bind mount, a second drive letter for the same
  // folder or another letter case all lead to the same host folder.
  const DosResult<bool> same = dos_.sameFile(targetDirectory, ".");
  return same.ok() && same.value;
}

}  // namespace kf
