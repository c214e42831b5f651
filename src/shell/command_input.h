#pragma once
// The command input of the file list: keys and clicks on the main screen
// move the bar, mark files, page, run the one-key toggles and the reference
// screens here; what needs a menu or a job goes back to the main loop as one
// command value.
#include <cstdint>

#include "browser/browser.h"
#include "help/help.h"
#include "screen/screen.h"
#include "shell/command_hooks.h"
#include "settings/settings_block.h"
#include "screen/program_state.h"

namespace kf {

// The command value of a key or click that asks the main loop for nothing
// but to look at its flags and ask again.
constexpr uint8_t noCommand = 0;

class CommandInput {
 public:
  CommandInput(Screen& screen, SettingsBlock& settings, ProgramState& shell, Browser& browser, Help& help,
               CommandHooks& hooks);

  // Returns an upper-case letter, Esc, CR, a control code or noCommand.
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

  // What follows once a key or click has been served.
  class Outcome {
   public:
    // Served here: the bar and the information line are painted again and
    // the next key is awaited.
    static constexpr Outcome keepWaiting() { return Outcome(Kind::keepWaiting, noCommand); }
    // Back to the main loop with noCommand.
    static constexpr Outcome toMainLoop() { return Outcome(Kind::toMainLoop, noCommand); }
    // Back to the main loop with this command value.
    static constexpr Outcome command(uint8_t value) { return Outcome(Kind::command, value); }

    constexpr bool returnsToMainLoop() const { return kind_ != Kind::keepWaiting; }
    constexpr uint8_t commandValue() const { return value_; }
    constexpr bool operator==(const Outcome&) const = default;

   private:
    enum class Kind : uint8_t { keepWaiting, toMainLoop, command };
    constexpr Outcome(Kind kind, uint8_t value) : kind_(kind), value_(value) {}
    Kind kind_;
    uint8_t value_;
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
    Outcome outcome;
  };
  static const KeyAssignment asciiAssignments[];
  static const KeyAssignment extendedAssignments[];

  Outcome waitForCommand();
  Outcome actOnKey(KeyCode key, bool fromMouse);

  // The actions of the key table.
  void setPrintMode(const Press& press);
  void markUnderBar(const Press& press);
  void markAllToggle(const Press&);
  void ctrlKeyReference(const Press&);
  void altKeyReference(const Press&);
  void mouseReference(const Press&);
  void toggleMouseButtons(const Press&);
  void toggleFilter(const Press&);
  void toggleLineNumbers(const Press&);
  void requestPageRange(const Press&);
  void requestRefresh(const Press&);
  void setMouseScrollSpeed(const Press&);
  void toggleSort(const Press&);
  void toggleBoxSet(const Press&);
  void colourEditor(const Press&);
  void deleteEntryUnderBar(const Press&);
  void toggleCursorBlink(const Press&);
  void toggleInfoDisplay(const Press&);
  void toggleAutoMarkAdvance(const Press&);
  void previewPageCounts(const Press&);
  void renameEntryUnderBar(const Press&);
  void toggleSound(const Press&);
  void barUp(const Press&);
  void barDown(const Press&);
  void barLeft(const Press&);
  void barRight(const Press&);
  void barHome(const Press&);
  void barEnd(const Press&);
  void pageDown(const Press&);

  void reference(int kind);
  void toggleFilter();
  void toggleCursorBlink();

  Screen& screen_;
  SettingsBlock& settings_;
  ProgramState& shell_;
  Browser& browser_;
  Help& help_;
  CommandHooks& hooks_;
};

}  // namespace kf
