// DEFAULT SETTINGS: the screen keeps no state of its own; every redraw reads
// the values from the settings record.
#include "screen/screen_state_guard.h"
#include "setup/settings_editors.h"

namespace kf {

namespace {
constexpr uint8_t esc = 0x1B;
// The sample takes columns 44 to 48, between the 21-character box set name, which ends at column
// 40, and the right-hand labels from column 54.
constexpr int sampleCol = 44;

struct Label {
  int row, col;
  const char* markup;  // 0x01 puts the next letter, the key, in the highlight colour
};
// The literals are split after \x01 because a hex escape swallows every hex digit that follows:
// unsplit, the B of "Box" would become part of the code.
constexpr Label labels[] = {
    {7, 3, "DEFAULT SETTINGS"},
    {9, 3, "\x01" "Box Characters :"},
    {9, 54, "\x01" "Pmode"},
    {11, 3, "\x01" "Edit user defined characters"},
    {11, 54, "\x01" "Header"},
    {13, 3, "\x01" "Change colors"},
    {13, 54, "\x01" "T-printer"},
    {15, 3, "Printer \x01" "Setup"},
    {15, 54, "\x01" "New copy date"},
    {17, 3, "[Esc] to leave"},
};

// The IBM figure of the sample, row by row.
constexpr uint8_t ibmSample[5][5] = {
    {0xDA, 0xC4, 0xC2, 0xC4, 0xBF},
    {0xB3, 0x20, 0xB3, 0x20, 0xB3},
    {0xC3, 0xC4, 0xC5, 0xC4, 0xB4},
    {0xB3, 0x20, 0xB3, 0x20, 0xB3},
    {0xC0, 0xC4, 0xC1, 0xC4, 0xD9},
};
// The same figure as indices of boxChars; -1 is a space.
constexpr int userSample[5][5] = {
    {0, 6, 9, 6, 1},
    {5, -1, 5, -1, 5},
    {7, 6, 4, 6, 8},
    {5, -1, 5, -1, 5},
    {2, 6, 10, 6, 3},
};
// Indices 0 to 10 all appear in the figure above; this twelfth character has no place in it and is
// shown by itself on row 15.
constexpr int otherIndex = 11;
constexpr const char* pmodeNames[] = {"PM0", "PM1", "PM2", "PM3"};

// Both texts are five characters wide, so either one fully overwrites the other.
const char* onOff(bool on) { return on ? " ON  " : " OFF "; }
}  // namespace

SettingsEditors::SettingsEditors(Screen& screen, SettingsBlock& settings, Browser& browser)
    : screen_(screen), settings_(settings), browser_(browser) {}

// The frame and labels are drawn once; the loop then redraws the values, waits for a key and acts
// on it until Esc or a right click.
Outcome SettingsEditors::settingsScreen() {
  ScreenStateGuard saved(screen_);
  screen_.hideMouse();
  screen_.setWindow(7, 1, 18, 72);
  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.pushWindow();
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.drawFrame();
  screen_.CurrentAttr = screen_.dialogAttr;
  for (const Label& label : labels) screen_.printAt(label.row, label.col, label.markup);
  Outcome outcome = Outcome::nothing();
  for (;;) {
    drawSettingsValues();
    const std::optional<KeyCode> key = waitSettingsKey();
    if (!key) break;
    const uint8_t ascii = Screen::upperCase(keyAscii(*key));
    if (ascii == esc) break;
    // Merged rather than assigned: every key but C yields nothing, and a plain assignment would
    // let a later key wipe out the redraw the colour editor asked for.
    outcome = outcome.orElse(actOnSettingsKey(ascii));
  }
  screen_.popWindow();
  // Restored by hand, because the guard's scope ends only after the two calls below.
  saved.restore();
  screen_.locateOutput();
  screen_.showMouse();
  return outcome;
}

void SettingsEditors::drawSettingsValues() {
  browser_.drawStatusLine();
  screen_.CurrentAttr = screen_.dialogAttr;
  drawBoxSample();
  screen_.printAt(9, 20, settings_.userBoxSet == 0 ? "IBM Box Graphics     " : "User Defined Graphics");
  // A stored mode above 3 is shown as PM3, which keeps the index inside the table; the record
  // itself is left as it is.
  screen_.printAt(9, 65, pmodeNames[settings_.pmode > 3 ? 3 : settings_.pmode]);
  screen_.printAt(11, 64, onOff(settings_.headerOff == 0));
  screen_.printAt(13, 64, settings_.serialPrinter == 1 ? "Serial  " : "Parallel");
  screen_.printAt(15, 67, onOff(settings_.newCopyDate == 1 || settings_.newCopyDate == 2));
  // The value 2 means just switched on. N turns 0 into 2, this pass shows ON and the caution and
  // then stores 1, so later passes stay quiet; the next N gives 0.
  if (settings_.newCopyDate == 2) {
    showCopyDateCaution();
    settings_.newCopyDate = 1;
  }
}

void SettingsEditors::drawBoxSample() {
  const bool user = settings_.userBoxSet != 0;
  const uint8_t attr = screen_.dialogAttr;
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) {
      const int index = userSample[r][c];
      // The test for -1 comes before boxChars is indexed.
      const uint8_t ch = !user ? ibmSample[r][c] : index < 0 ? ' ' : settings_.boxChars[index];
      screen_.writeCharAttr(9 + r, sampleCol + c, ch, attr);
    }
  }
  // With the IBM set this row is blanked, or the user character would remain after a switch back.
  for (int c = 0; c < 5; ++c) screen_.writeCharAttr(15, sampleCol + c, user ? settings_.boxChars[otherIndex] : ' ', attr);
}

void SettingsEditors::showCopyDateCaution() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(20, 20, 22, 67);
  screen_.CurrentAttr = settings_.cursorAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(21, 22, "CAUTION: unconventional setup. Press a key.");
  // A click that closes the box must not also act on the screen below.
  if (!screen_.waitKeyOrClick()) screen_.waitMouseRelease();
  screen_.popWindow();
}

std::optional<KeyCode> SettingsEditors::waitSettingsKey() {
  for (;;) {
    if (screen_.mousePresent) {
      screen_.pollMouse();
      // The button is noted before the wait below, which ends with it released. A left click is
      // swallowed here and the loop goes on.
      const bool leave = screen_.rightDown != 0;
      if (screen_.anyDown) screen_.waitMouseRelease();
      if (leave) return std::nullopt;
    }
    if (std::optional<KeyCode> key = screen_.takeKey()) return key;
    screen_.waitForInput();
  }
}

// The key arrives upper-cased; an extended key arrives as 0 and falls to the default.
Outcome SettingsEditors::actOnSettingsKey(uint8_t key) {
  switch (key) {
    case 'B': browser_.toggleBoxSet(); break;
    case 'P': settings_.pmode = nextPrintMode(settings_.pmode); break;
    case 'E': boxCharEditor(); break;
    case 'H': settings_.headerOff = toggled(settings_.headerOff); break;
    case 'C': return colourEditor();
    case 'T': settings_.serialPrinter = settings_.serialPrinter == 0 ? 1 : 0; break;
    case 'S': printerCodeEditor(); break;
    case 'N': settings_.newCopyDate = settings_.newCopyDate == 0 ? 2 : 0; break;
    default: break;
  }
  return Outcome::nothing();
}

}  // namespace kf
