#pragma once
// The redirect to a text file: the Redirect pull-down, the notice for an
// entry that is not a file, and the filtered copy of the file under the bar
// into a file the user names, through the character rules of printing.
#include <array>
#include <cstdint>
#include <string>

#include "browser/browser.h"
#include "platform/dos/dos.h"
#include "printcore/print_job_state.h"
#include "printcore/redirect_filter.h"
#include "screen/program_state.h"
#include "screen/screen.h"
#include "settings/settings_block.h"

namespace kf {

class Redirect {
 public:
  static constexpr size_t chunkSize = 11400;
  static constexpr uint8_t targetCapacity = 70;
  static constexpr uint8_t redirectChosen = 3;

  // `job` lends the blank-line counter of printing; `printMenuResult` is the
  // print engine's menu result, which this menu sets too.
  Redirect(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell, Browser& browser, PrintJob& job,
           uint8_t& printMenuResult);

  // The Redirect pull-down (menu number 4). Returns printMenuResult: 0, or
  // 3 when the user chose to redirect.
  uint8_t showRedirectMenu();
  // The command after the menu chose it: the notice for a folder or a
  // missing entry, nothing for an empty file, else redirectToFile.
  void redirectEntryUnderBar();
  void notValidTextFile();
  void redirectToFile();

  // The target as typed, zero-terminated, and its length.
  std::array<uint8_t, targetCapacity + 1> redirectTarget{};
  uint8_t redirectTargetLength = 0;

 private:
  enum class CopyEnd : uint8_t { done, sourceFailed, writeFailed, diskFull };

  // Menu parts.
  void drawModeCells(int item);
  void drawBoxName(int item);
  void moveBar(int& item, int to);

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

  // The file being written: the target, or for an agreed overwrite a new
  // file beside it that takes its place only when complete, so that a full
  // disk or a failed read never costs the old file.
  std::string writtenName_;
  bool replacing_ = false;

  Screen& screen_;
  Dos& dos_;
  SettingsBlock& settings_;
  ProgramState& shell_;
  Browser& browser_;
  uint8_t& printMenuResult_;
  RedirectFilter filter_;
  std::array<uint8_t, chunkSize> input_{};
  std::array<uint8_t, chunkSize> output_{};
};

}  // namespace kf
