// The colour editor: a full screen with a sample of every colour; each
// function key steps the foreground or the background of one of them.
#include "browser/list_grid.h"
#include "screen/screen_state_guard.h"
#include "setup/settings_editors.h"

namespace kf {

namespace {
constexpr uint8_t esc = 0x1B;
constexpr uint8_t blinkBit = 0x80;
constexpr int blinkGlyphRow = 24, blinkGlyphCol = 70;

enum class Step : uint8_t { foreground, background };

struct ColourKey {
  int function;  // F1 to F10
  uint8_t SettingsBlock::*field;
  Step step;
};
constexpr ColourKey colourKeys[] = {
    {1, &SettingsBlock::cursorAttr, Step::foreground}, {2, &SettingsBlock::cursorAttr, Step::background},
    {3, &SettingsBlock::todayAttr, Step::background},  {4, &SettingsBlock::todayAttr, Step::foreground},
    {5, &SettingsBlock::markAttr, Step::foreground},   {6, &SettingsBlock::markAttr, Step::background},
    {7, &SettingsBlock::hiliteAttr, Step::background}, {8, &SettingsBlock::hiliteAttr, Step::foreground},
    {9, &SettingsBlock::normalAttr, Step::background}, {10, &SettingsBlock::normalAttr, Step::foreground},
};

// Foreground 0 to 15 and background 0 to 7 each wrap; the blink bit stays
// only where `keepBlink` says (the cursor colour, whose blink Alt-F owns).
uint8_t stepped(uint8_t attr, Step step, bool keepBlink) {
  const uint8_t blink = keepBlink ? attr & blinkBit : 0;
  uint8_t fore = attr & 0x0F, back = (attr >> 4) & 0x07;
  if (step == Step::foreground)
    fore = (fore + 1) & 0x0F;
  else
    back = (back + 1) & 0x07;
  return static_cast<uint8_t>(blink | back << 4 | fore);
}

constexpr const char* explanation =
    "\r\r       DEFAULT  MENU \r\r Set the screen colors here. They will be saved \r when you quit the program."
    "\r\r These are your text screen colors.\r\r At the top are the \"Mark\" & \"Cursor\" colors"
    "\r\r Below shows the color of \"Today\" and \"Deleted\" files.\r\r\r\r\r\r\r\r"
    " On the bottom the \"hi-lite\" colors are displayed.";
}  // namespace

Outcome SettingsEditors::colourEditor() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(0, 0, 24, 79);
  screen_.pushWindow();
  drawColourScreen();
  for (;;) {
    const std::optional<KeyCode> key = screen_.waitKeyOrClick();
    if (!key) {
      // Only the right button means something here; either waits for the
      // release, so that a held button does not act again below.
      const bool leave = screen_.rightDown != 0;
      screen_.waitMouseRelease();
      if (leave) break;
      continue;
    }
    if (keyAscii(*key) == esc || *key == keys::left) break;
    if (applyColourKey(*key)) drawColourScreen();
  }
  settings_.listAttr = settings_.normalAttr;
  screen_.popWindow();
  return Outcome::redraw();
}

bool SettingsEditors::applyColourKey(KeyCode key) {
  if (key == altKey('F')) {
    toggleCursorBlink();
    return true;
  }
  for (const ColourKey& k : colourKeys) {
    if (key != keys::function(k.function)) continue;
    uint8_t& attr = settings_.*k.field;
    attr = stepped(attr, k.step, k.field == &SettingsBlock::cursorAttr);
    return true;
  }
  return false;
}

void SettingsEditors::clearRow(int row, uint8_t attr) {
  for (int c = 0; c < 80; ++c) screen_.writeCharAttr(row, c, ' ', attr);
}

void SettingsEditors::drawColourScreen() {
  screen_.hideMouse();
  for (int r = 0; r < 25; ++r) clearRow(r, settings_.normalAttr);
  clearRow(0, settings_.markAttr);
  screen_.CurrentAttr = settings_.markAttr;
  screen_.printAt(0, 0, "      USE  FKEYS SHOWN AT BOTTOM OF SCREEN TO CHANGE COLORS.");
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.setWindow(0, 0, 24, 79);
  screen_.printAt(1, 0, explanation);
  clearRow(1, settings_.cursorAttr);
  screen_.CurrentAttr = settings_.cursorAttr;
  screen_.printAt(1, 0, "             Cursor color  |  Alt-F to Toggle Blinking");
  // Two sample cells of the file list, with their state glyphs.
  screen_.CurrentAttr = settings_.todayAttr;
  screen_.printAt(17, 7, " Today'sF.ile");
  screen_.putChar(markerGlyph::today);
  screen_.CurrentAttr = deletedAttr;  // fixed, only shown
  screen_.printAt(18, 7, " Deleted_.fil");
  screen_.putChar(markerGlyph::deleted);
  clearRow(23, settings_.hiliteAttr);
  clearRow(24, settings_.hiliteAttr);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.printAt(23, 0, "     F1/F2 = Cursor    |     F3/F4  = TodayMark     |     F5/F6 = Mark");
  screen_.printAt(24, 0, "     F7/F8 = Hilite    |     F9/F10 = Normal text   |     [Esc] to return");
  screen_.showMouse();
}

void SettingsEditors::toggleCursorBlink() {
  const ScreenStateGuard saved(screen_);
  screen_.hideMouse();
  settings_.cursorAttr ^= blinkBit;
  const bool blinking = (settings_.cursorAttr & blinkBit) != 0;
  screen_.writeCharAttr(blinkGlyphRow, blinkGlyphCol, 0x0F, blinking ? settings_.cursorAttr : settings_.hiliteAttr);
  screen_.showMouse();
}

}  // namespace kf
