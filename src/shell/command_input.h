#pragma once
// The command input of the file list: keys and clicks on the main screen
// move the bar, mark files, page, run the one-key toggles and the reference
// screens here; what needs a menu or a job goes back to the main loop as one
// command value.
#include <cstdint>
#include <optional>

#include "browser/browser.h"
#include "help/help.h"
#include "screen/screen.h"
#include "shell/command_hooks.h"
#include "settings/settings_block.h"
#include "screen/program_state.h"

namespace kf {

class CommandInput {
 public:
  CommandInput(Screen& screen, SettingsBlock& settings, ProgramState& shell, Browser& browser, Help& help,
               CommandHooks& hooks);

  // Returns an upper-case letter, Esc, CR, a control code or 0.
  uint8_t getCommand();
  // The command letter of a left click on rows 0 to 3, or 0.
  uint8_t topBarClick();
  // Runs the toggle under a left click on row 24.
  void statusLineClick();
  // Moves the bar to the file under the pointer; true when that is the file
  // the bar was already on.
  bool listClick();
  // Ctrl-X: alphabetical, then by extension, then none.
  void sortToggle();

  // Set to leave the bar unpainted on the next entry (after a reference
  // screen, and after the File menu).
  bool skipBarPaint = false;

 private:
  // nullopt: served here, getCommand starts again; a value: returned.
  using Outcome = std::optional<uint8_t>;
  Outcome waitForCommand();
  Outcome actOnKey(KeyCode key, bool fromMouse);
  Outcome actOnAscii(uint8_t ascii, bool fromMouse);
  Outcome actOnExtended(KeyCode key);
  void markUnderBar(bool fromMouse);
  void reference(int kind);
  void toggleFilter();

  Screen& screen_;
  SettingsBlock& settings_;
  ProgramState& shell_;
  Browser& browser_;
  Help& help_;
  CommandHooks& hooks_;
};

}  // namespace kf
