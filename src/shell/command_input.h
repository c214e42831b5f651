#pragma once
// The command input of the file list: keys and clicks on the main screen
// move the bar, mark files, page, run the one-key toggles and the reference
// screens here; what needs a menu or a job goes back to the main loop as one
// command.
#include <cstdint>
#include <string>

#include "browser/browser.h"
#include "help/help.h"
#include "screen/screen.h"
#include "settings/settings_block.h"
#include "shell/command.h"
#include "shell/shell_state.h"

namespace kf {

class CommandInput {
 public:
  CommandInput(Screen& screen, SettingsBlock& settings, ShellState& state, Browser& browser, Help& help);

  // Serves keys and clicks until one asks the main loop for something.
  Command getCommand();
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

  // What follows once a key or click has been served.
  class KeyResult {
   public:
    // Served here: the bar and the information line are painted again and
    // the next key is awaited.
    static constexpr KeyResult keepWaiting() { return KeyResult(false, Command::none); }
    // Back to the main loop with this command.
    static constexpr KeyResult toMainLoop(Command next = Command::none) { return KeyResult(true, next); }

    constexpr bool returnsToMainLoop() const { return toMainLoop_; }
    constexpr Command command() const { return command_; }
    constexpr bool operator==(const KeyResult&) const = default;

   private:
    constexpr KeyResult(bool back, Command next) : toMainLoop_(back), command_(next) {}
    bool toMainLoop_;
    Command command_;
  };

 private:
  // One key press as the actions of the key table see it.
  struct Press {
    uint8_t ascii;  // upper-cased; 0 for an extended key
    bool fromMouse;  // the space of a right click
  };
  using Action = void (CommandInput::*)(const Press&);
  // A key of the file list, what it does here and what follows. A key with
  // an ASCII byte is looked up by that byte (upper-cased), an extended key
  // (ASCII 0) by its whole key code.
  struct KeyAssignment {
    KeyCode key;
    Action action;  // nullptr: nothing to do here
    KeyResult result;
  };
  static const KeyAssignment asciiAssignments[];
  static const KeyAssignment extendedAssignments[];

  KeyResult waitForCommand();
  KeyResult actOnKey(KeyCode key, bool fromMouse);
  // The command of a letter (or Esc, CR) the key table leaves to the main loop.
  static Command commandOfLetter(uint8_t ascii);

  // The actions of the key table.
  void setPrintMode(const Press& press);
  void markUnderBar(const Press& press);
  void markAllToggle(const Press&);
  void ctrlKeyReference(const Press&);
  void altKeyReference(const Press&);
  void mouseReference(const Press&);
  void toggleFilter(const Press&);
  void toggleSort(const Press&);
  void toggleBoxSet(const Press&);
  void toggleCursorBlink(const Press&);
  void toggleInfoDisplay(const Press&);
  void toggleAutoMarkAdvance(const Press&);
  void toggleSound(const Press&);
  void barUp(const Press&);
  void barDown(const Press&);
  void barLeft(const Press&);
  void barRight(const Press&);
  void barHome(const Press&);
  void barEnd(const Press&);
  void pageDown(const Press&);
  void pageUp(const Press&);
  void findName(const Press&);

  // The row of the find: what is typed so far, over the status line.
  void drawFindLine(const std::string& typed);
  // The bar on entry `oneBased` during the find, with the frame of a page
  // drawn for it and the information line of the entry.
  void moveBarToEntry(int oneBased);
  std::optional<KeyCode> nextFindKey();

  void reference(int kind);
  void toggleFilter();
  void toggleCursorBlink();

  Screen& screen_;
  SettingsBlock& settings_;
  ShellState& state_;
  Browser& browser_;
  Help& help_;
};

}  // namespace kf
