// The one-line editor of every dialogue (types at the end, deletes from the
// end) and the decimal parser of the numeric answers.
#include "screen/screen.h"

namespace kf {

void Screen::lineInput(uint8_t* lineBuffer) { lineInput(lineBuffer, 0); }

void Screen::lineInput(uint8_t* lineBuffer, int fieldWidth) {
  const uint8_t maxChars = lineBuffer[0];
  uint8_t* chars = lineBuffer + 2;
  uint8_t count = 0;
  const CursorPosition fieldStart = CursorPos;
  // The field shows the end of the line: as many characters as leave the
  // last cell for the cursor once the line is longer than the field.
  auto drawField = [&] {
    const int shown = count < fieldWidth ? count : fieldWidth - 1;
    const uint8_t* from = chars + (count - shown);
    for (int i = 0; i < fieldWidth; ++i)
      writeCharAttr(fieldStart.row, fieldStart.col + i, i < shown ? from[i] : ' ', CurrentAttr);
    CursorPos = {fieldStart.row, static_cast<uint8_t>(fieldStart.col + shown)};
    locateOutput();
    setCursor();
  };
  const bool inField = fieldWidth > 0;
  for (;;) {
    const KeyCode key = readKey();
    const uint8_t ascii = keyAscii(key);
    if (ascii == 0x0D) break;
    if (ascii == 0x1B) {
      lineBuffer[1] = 0xFF;
      chars[count] = 0x0D;
      chars[count + 1] = 0;
      lineInputCount = 0xFF;
      return;
    }
    const bool erase = ascii == 0x08 || (ascii == 0 && keyScan(key) == scan::left);
    if (erase) {
      if (count == 0) continue;
      --count;
      if (inField) {
        drawField();
        continue;
      }
      if (CursorPos.col == 0) {
        CursorPos.col = screenCols - 1;
        --CursorPos.row;
      } else {
        --CursorPos.col;
      }
      locateOutput();
      putChar(' ');
      locateOutput();
      setCursor();
      continue;
    }
    // Other control keys and the extended keys; 1Ah (Ctrl-Z) is the
    // shell's suspend key, not a character.
    if (ascii <= 0x1A) continue;
    if (count >= maxChars) continue;
    chars[count++] = ascii;
    if (inField) {
      drawField();
      continue;
    }
    putChar(ascii);
    if (CursorPos.col >= screenCols - 1) {
      CursorPos.col = 0;
      ++CursorPos.row;
    } else {
      ++CursorPos.col;
    }
    setCursor();
  }
  chars[count] = 0x0D;
  chars[count + 1] = 0;
  lineBuffer[1] = count;
  lineInputCount = count;
}

void Screen::inputNumber() {
  showUnderlineCursor();
  numberBuffer.bytes[0] = 3;
  lineInput(numberBuffer.data());
  hideCursor();
}

std::optional<uint16_t> Screen::parseDecimal() {
  const uint8_t count = lineInputCount;
  const uint8_t* chars = numberBuffer.bytes.data() + 2;
  // An empty answer fails: the first character looked at is the end mark.
  const int examined = count == 0 ? 1 : count;
  bool ok = count <= 5 && static_cast<size_t>(examined) + 2 <= numberBuffer.bytes.size();
  uint32_t value = 0;
  for (int i = 0; ok && i < examined; ++i) {
    value *= 10;
    const uint8_t ch = chars[i];
    if (value > 65535 || ch < '0' || ch > '9') {
      ok = false;
      break;
    }
    value += ch - '0';
    if (value > 65535) ok = false;
  }
  if (!ok) {
    beep();
    return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

}  // namespace kf
