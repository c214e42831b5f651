// Renaming the entry under the bar; the new name may hold a path of the same
// drive, which moves the entry there.
#include "fileops/file_operations.h"

#include "hostfs/host_names.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr int maxTypedChars = 70;
constexpr uint8_t esc = 0x1B;
// Row 10 holds "<DIR> ", the name and " > to:" between the frame's edges.
constexpr size_t nameRowWidth = 75;
constexpr size_t directoryTagWidth = 6;  // "<DIR> "
constexpr size_t toWidth = 6;            // " > to:"
}  // namespace

Outcome FileOperations::renameEntryUnderBar() {
  const EntryKind kind = browser_.entryKindUnderBar();
  if (kind == EntryKind::missing) {
    screen_.beep();
    return Outcome::nothing();
  }
  const std::string name = browser_.search.nameString();
  const bool directory = kind == EntryKind::directory;
  ScreenStateGuard saved(screen_);
  screen_.setWindow(9, 0, 12, 77);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.TextWindow.left = 2;
  screen_.printAt(9, 2, " RENAME ");
  // The name the user knows the entry by, not its alias, cut to the row.
  const std::string shown =
      shownName(dos_, name).substr(0, nameRowWidth - toWidth - (directory ? directoryTagWidth : 0));
  screen_.printAt(10, 2, ((directory ? "<DIR> " : "") + shown + " > to:").c_str());
  if (directory) screen_.printAt(11, 2, "<DIR> ");
  screen_.CursorPos = {11, static_cast<uint8_t>(directory ? 8 : 2)};
  screen_.locateOutput();
  screen_.setCursor();
  screen_.showUnderlineCursor();

  // The first key is looked at, not taken: unless it is Esc it is the first
  // character of the new name.
  const KeyCode first = screen_.waitForKey();
  std::string typed;
  bool cancelled = keyAscii(first) == esc;
  if (cancelled) {
    screen_.flushKeys();
  } else {
    LineBufferOf<maxTypedChars> line;
    line.bytes[0] = maxTypedChars;
    screen_.lineInput(line.data());
    cancelled = line.count() == 0xFF;
    if (!cancelled) typed = hostNameFromCp437(std::string_view(reinterpret_cast<const char*>(line.text()), line.count()));
  }
  screen_.hideCursor();
  screen_.popWindow();
  saved.restore();
  // The entry is renamed by its own host name, whatever characters it holds.
  const DosResult<std::string> host = dos_.hostName(name);
  if (cancelled || !host.ok() || !dos_.rename(DosPath::entry("", host.value), typed).ok()) {
    screen_.beep();
    return Outcome::nothing();
  }
  return Outcome::rescan();
}

}  // namespace kf
