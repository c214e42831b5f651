#pragma once
// The settings editors: the DEFAULT SETTINGS screen of the Set menu, the
// printer code editor, the box character editor and the colour editor it
// opens, and the option commands of the file list (cursor blink, mouse
// buttons, mouse scroll speed). Every change goes straight into the settings
// record, which reaches the settings file when the program quits.
#include <cstdint>
#include <optional>

#include "browser/browser.h"
#include "screen/outcome.h"
#include "screen/screen.h"
#include "settings/settings_block.h"

namespace kf {

class SettingsEditors {
 public:
  SettingsEditors(Screen& screen, SettingsBlock& settings, Browser& browser);

  // DEFAULT SETTINGS: five settings shown and changed in place, and the
  // keys of the three editors. Called with CurrentAttr = dialogAttr. A
  // redraw once the colour editor ran.
  Outcome settingsScreen();
  // Printer setup: the seven control sequences, each retyped as decimal bytes.
  void printerCodeEditor();
  // The twelve user-defined frame characters, one typed character each.
  void boxCharEditor();
  // The five screen colours stepped with the function keys; a redraw in
  // the new colours follows, even when none changed (the list is drawn anew).
  Outcome colourEditor();
  // Bit 7 of cursorAttr, shown by the blink glyph of the status line.
  void toggleCursorBlink();
  void toggleMouseButtons();
  void setMouseScrollSpeed();

 private:
  // Settings screen.
  void drawSettingsValues();
  void drawBoxSample();
  void showCopyDateCaution();
  // The next key of the settings screen; none when the right button leaves.
  std::optional<KeyCode> waitSettingsKey();
  Outcome actOnSettingsKey(uint8_t key);

  // Printer code editor.
  void drawCodeRow(int index);
  void enterCode(int index);
  // One answer of the code entry: Esc, an empty line, or a number (asked
  // again until the line is one).
  struct CodeAnswer {
    enum Kind : uint8_t { escaped, empty, number } kind;
    uint16_t value;
  };
  CodeAnswer askCodeValue(int row);
  uint8_t* codeField(int index);

  // Box character editor: false when Esc ended the walk.
  bool editBoxChar(int index);

  // Colour editor.
  void drawColourScreen();
  // True when the key changed a colour (the screen is then drawn again).
  bool applyColourKey(KeyCode key);
  void clearRow(int row, uint8_t attr);

  Screen& screen_;
  SettingsBlock& settings_;
  Browser& browser_;
};

}  // namespace kf
