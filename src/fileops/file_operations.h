#pragma once
// Copying, moving and deleting the marked files of the page, and deleting or
// renaming the entry under the bar. The names and marks are read back from
// the list cells with the browser's marked-file walk.
#include <array>
#include <cstdint>
#include <string>

#include "browser/browser.h"
#include "browser/error_messages.h"
#include "hostfs/dos.h"
#include "screen/outcome.h"
#include "screen/program_state.h"
#include "screen/screen.h"
#include "settings/settings_block.h"

namespace kf {

enum class FileMenuChoice : uint8_t { copy, move, deleteMarked, abort };

class FileOperations {
 public:
  FileOperations(Screen& screen, Dos& dos, SettingsBlock& settings, Browser& browser);

  // The F command: the menu, then the job chosen. A rescan when the folder
  // changed; the neighbour to open when the menu was left with Left or Right.
  Outcome fileCommand();

  // ----- copy and move -----
  // The choice; `leaving` says what a menu left without one leaves to do.
  FileMenuChoice markedFilesMenu(Outcome& leaving);
  // Asks for the target directory; false on Esc or an empty line.
  bool readTargetDirectory();
  // Whether the target directory is the current directory, reached by any
  // path, drive letter or letter case: the folders are compared as host
  // folders (device and inode), not as names.
  bool sameDirectoryTest();
  void copyMarkedFiles();
  void diskFullNotice();
  void repaintListColours();

  // ----- delete and rename -----
  void deleteMarkedFiles();
  // Alt-D. The list shows the deleted entry as deleted; nothing to redraw.
  Outcome deleteEntryUnderBar();
  // Alt-R: a rescan once the entry has its new name.
  Outcome renameEntryUnderBar();

  uint8_t moveMode = 0;  // 0 copy, 1 move
  bool copyDiskFull = false;
  // The target directory as normalised (ends in a backslash) and its drive
  // (0 = A); the name part of each file is appended for each file.
  std::string targetDirectory;
  uint8_t targetDrive = 0;
  // Each read asks for this much. Whole aligned pages: writes of a part of
  // a page cost the host almost twice the time of a plain copy.
  static constexpr size_t transferSize = 131072;

 private:
  // How a copy of one file ended.
  enum class CopyEnd : uint8_t { copied, diskFull, failed };
  WalkStep copyOneFile();
  // The source `name` is open; checks an existing target and asks about it.
  WalkStep checkExistingTarget(uint16_t source, const DosPath& name, const DosPath& target, uint8_t attributes,
                               bool& overwrite);
  CopyEnd copyData(uint16_t source, const DosPath& target, bool overwrite, uint16_t& error);
  // Whether the first `count` bytes of the transfer buffer are all zero.
  bool allZero(size_t count) const;
  bool roomForOverwrite(const DosPath& name, const DosPath& target);
  void showProgress(const std::string& target);
  // The boxes of the run.
  WalkStep openErrorBox(uint16_t error);
  void writeErrorBox(uint16_t error);
  void noRoomBox();
  void notToItselfBox(bool wholeRun);
  // Y, N or Esc; other keys are ignored.
  uint8_t askYesNo();
  uint64_t sizeOf(const DosPath& path, bool& ok);
  void restoreCell() { browser_.paintBar(settings_.normalAttr); }

  Screen& screen_;
  Dos& dos_;
  SettingsBlock& settings_;
  Browser& browser_;
  // Set by every step that adds, removes or renames an entry of the folder.
  bool folderChanged_ = false;
  CursorPosition savedBar_;
  std::array<uint8_t, transferSize> transferBuffer_{};
};

}  // namespace kf
