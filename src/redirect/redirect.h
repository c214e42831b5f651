#pragma once
// The redirect to a text file: the Redirect pull-down, the notice for an
// entry that is not a file, and the filtered copy of the file under the bar
// into a file the user names, through the character rules of printing.
#include <array>
#include <cstdint>
#include <string>

#include "browser/browser.h"
#include "hostfs/dos.h"
#include "printcore/print_job_state.h"
#include "printcore/redirect_filter.h"
#include "screen/outcome.h"
#include "screen/program_state.h"
#include "screen/pull_down.h"
#include "screen/screen.h"
#include "settings/settings_block.h"

namespace kf {

class Redirect {
 public:
  static constexpr size_t chunkSize = 11400;
  static constexpr uint8_t targetCapacity = 70;

  // `job` lends the blank-line counter of printing.
  Redirect(Screen& screen, Dos& dos, SettingsBlock& settings, Browser& browser, PrintJob& job);

  // The Redirect pull-down (menu number 4): chosen when the user asked to
  // redirect.
  MenuEnd showRedirectMenu();
  // The R command of the file list: the pull-down, then the redirect when
  // the user chose it.
  Outcome redirectCommand();
  // The command after the menu chose it: the notice for a folder or a
  // missing entry, nothing for an empty file, else redirectToFile. A rescan
  // once a file was written into the folder.
  Outcome redirectEntryUnderBar();
  void notValidTextFile();
  void redirectToFile();

  // The target as typed, zero-terminated, and its length.
  std::array<uint8_t, targetCapacity + 1> redirectTarget{};
  uint8_t redirectTargetLength = 0;

 private:
  enum class CopyEnd : uint8_t { done, sourceFailed, writeFailed, diskFull, stopped };

  // Menu parts.
  void drawModeCells(int item);
  void drawBoxName(int item);

  // Steps of redirectToFile; each reports whether the command goes on.
  bool askForTarget();
  bool openTarget(uint16_t& handle);
  // After the copy: an agreed overwrite puts the finished copy in place of
  // the old file, and a copy that did not finish is removed.
  void finishTarget(CopyEnd end);
  void createFailed(uint16_t error);
  // A message on the row of the second window.
  void showMessage(int col, const char* text, uint8_t attr);
  CopyEnd copyFiltered(uint16_t target);
  void sourceFailed();
  void writeFailed();
  void diskFull();

  std::string targetName() const;
  std::string sourceName() { return browser_.search.nameString(); }
  bool sourceIsEmpty();

  // The file being written: a new file beside the target that takes its
  // name only when complete, so that a full disk, a failed read or a kill
  // never leaves a partial file under that name nor costs an old one.
  std::string writtenName_;

  Screen& screen_;
  Dos& dos_;
  SettingsBlock& settings_;
  Browser& browser_;
  // Set once the copy has begun to write: the folder holds a new entry.
  bool folderChanged_ = false;
  RedirectFilter filter_;
  std::array<uint8_t, chunkSize> input_{};
  std::array<uint8_t, chunkSize> output_{};
};

}  // namespace kf
