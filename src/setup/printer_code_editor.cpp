// Printer setup: the seven control sequences of the settings record, each a
// run of byte values ended by FFh, shown and retyped as decimal numbers.
#include <cstddef>
#include <string>

#include "screen/screen_state_guard.h"
#include "setup/number_cells.h"
#include "setup/settings_editors.h"

namespace kf {

namespace {
constexpr uint8_t esc = 0x1B;
constexpr uint8_t endMark = 0xFF;
constexpr int firstCodeRow = 10;
constexpr int valueCol = 49, valueLastCol = 78, valueStopCol = 77;
// The entry stores at most nine values and their end mark.
constexpr int maxValues = 9;
constexpr int maxShownInEntry = 10;

struct CodeRow {
  char key;
  size_t offset;            // of the sequence in the settings record
  const char* label;        // on the setup screen, after the key letter
  uint8_t leader;           // the dots up to " SET AS:"
  int leaderCount;
  const char* entryLabel;   // in the code entry dialogue
};
constexpr CodeRow codeRows[] = {
    {'I', offsetof(SettingsBlock, initCode), "nitialize code  ", 0xF9, 20, "Initializing code:          "},
    {'F', offsetof(SettingsBlock, formFeedCode), "ormFeed  ( usually 12) ", 0xFA, 13, "FormFeed   (12):            "},
    {'S', offsetof(SettingsBlock, specialCode), "pecial  ( User's choice ) ", 0xF9, 10, "Special                     "},
    {'P', offsetof(SettingsBlock, picaCode), "ica (normal) ", 0xFA, 23, "Pica (normal)               "},
    {'C', offsetof(SettingsBlock, compressCode), "ompress mode ", 0xF9, 23, "Compress mode               "},
    {'N', offsetof(SettingsBlock, nlqCode), "lq (near letter quality) ", 0xFA, 11, "NLQ                         "},
    {'E', offsetof(SettingsBlock, endCode), "nd code ", 0xF9, 28, "End (send at end of print)  "},
};
constexpr int codeCount = static_cast<int>(std::size(codeRows));
}  // namespace

uint8_t* SettingsEditors::codeField(int index) { return settings_.bytes() + codeRows[index].offset; }

void SettingsEditors::printerCodeEditor() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(6, 0, 19, 79);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.pushWindow();
  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.drawFrame();
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.printAt(8, 3, "PRESS HIGHLIGHTED LETTER OF PRINTER CODE TO ADJUST");
  for (int i = 0; i < codeCount; ++i) {
    const CodeRow& row = codeRows[i];
    std::string line{'\x01', row.key};
    line += row.label;
    line.append(static_cast<size_t>(row.leaderCount), static_cast<char>(row.leader));
    line += " SET AS:";
    screen_.printAt(firstCodeRow + i, 3, line.c_str());
    drawCodeRow(i);
  }
  for (;;) {
    if (screen_.mousePresent) {
      screen_.pollMouse();
      if (screen_.rightDown) break;
    }
    const std::optional<KeyCode> key = screen_.takeKey();
    if (!key) {
      screen_.waitForInput();
      continue;
    }
    const uint8_t ascii = Screen::upperCase(keyAscii(*key));
    if (ascii == esc) break;
    for (int i = 0; i < codeCount; ++i)
      if (ascii == static_cast<uint8_t>(codeRows[i].key)) enterCode(i);
  }
  screen_.waitMouseRelease();
  screen_.popWindow();
}

void SettingsEditors::drawCodeRow(int index) {
  const int row = firstCodeRow + index;
  const uint8_t* code = codeField(index);
  for (int c = valueCol; c <= valueLastCol; ++c) screen_.writeCharAttr(row, c, ' ', settings_.normalAttr);
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = settings_.normalAttr;
  int col = valueCol;
  for (int i = 0; code[i] != endMark && col < valueStopCol; ++i, col += 4) printThreeDigits(screen_, row, col, code[i]);
}

void SettingsEditors::enterCode(int index) {
  uint8_t* code = codeField(index);
  const int top = firstCodeRow + index + 1;
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(top, 3, top + 6, 69);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  for (int i = 0; i < maxShownInEntry && code[i] != endMark; ++i) printThreeDigits(screen_, top + 1, 5 + 4 * i, code[i]);
  screen_.printAt(top + 5, 5, "[Enter] on blank string when done.");
  screen_.printAt(top + 6, 5, "Enter 255 as 1st code to Deselect code to prn");
  screen_.printAt(top + 2, 5, "Enter code #       in decimal for:  ");
  screen_.printMarkupString(codeRows[index].entryLabel);

  int written = 0;
  int displayCol = 5;
  for (int codeNumber = 1;; ++codeNumber) {
    printThreeDigits(screen_, top + 2, 17, static_cast<unsigned>(codeNumber));
    if (written == maxValues) {
      code[written] = endMark;
      break;
    }
    const CodeAnswer answer = askCodeValue(top + 3);
    if (answer.kind == CodeAnswer::number && answer.value > endMark) screen_.beep();
    if (answer.kind != CodeAnswer::number || answer.value > endMark) {
      // The values typed so far stay, ended where they stop, so that what
      // the setup screen shows is what is stored. With none typed the
      // sequence keeps its old values.
      if (written > 0) code[written] = endMark;
      break;
    }
    code[written++] = static_cast<uint8_t>(answer.value);
    printThreeDigits(screen_, top + 4, displayCol, answer.value);
    displayCol += 5;
  }
  screen_.popWindow();
  drawCodeRow(index);
}

SettingsEditors::CodeAnswer SettingsEditors::askCodeValue(int row) {
  for (;;) {
    screen_.printAt(row, 5, "          ");
    screen_.CursorPos = {static_cast<int8_t>(row), 5};
    screen_.locateOutput();
    screen_.setCursor();
    screen_.inputNumber();
    if (screen_.lineInputCount == 0xFF) return {CodeAnswer::escaped, 0};
    if (screen_.lineInputCount == 0) return {CodeAnswer::empty, 0};
    // Not a number: parseDecimal has beeped; the same code is asked again.
    if (const std::optional<uint16_t> value = screen_.parseDecimal()) return {CodeAnswer::number, *value};
  }
}

}  // namespace kf
