// `/` on the file list: the bar goes to the first entry whose name starts
// with what is typed, as its 8.3 name or as its name on the disk, on
// whatever page that entry is. The typed letters are the find's alone, so
// they open no menus; Enter, Esc or a click ends it.
#include <algorithm>

#include "shell/command_input.h"

namespace kf {

namespace {
constexpr int findRow = 24;
constexpr int textCol = 8;
constexpr size_t maxTyped = 50;  // columns 8 to 57, and the cursor cell
constexpr const char* endHint = "[Enter] [Esc] end";
constexpr int endHintCol = 61;
constexpr uint8_t frameBar = 0xBA;
constexpr uint8_t escByte = 0x1B, backspaceByte = 0x08, deleteByte = 0x7F;
}  // namespace

void CommandInput::drawFindLine(const std::string& typed) {
  const uint8_t a = settings_.hiliteAttr;
  screen_.hideMouse();
  for (int c = 0; c < 80; ++c) screen_.writeCharAttr(findRow, c, ' ', a);
  screen_.writeCharAttr(findRow, 0, frameBar, a);
  screen_.writeCharAttr(findRow, 79, frameBar, a);
  const char* label = " Find:";
  for (int i = 0; label[i] != '\0'; ++i) screen_.writeCharAttr(findRow, 1 + i, static_cast<uint8_t>(label[i]), a);
  // The typed text in the colours of the bar, with one cell more where the
  // next letter goes.
  for (size_t i = 0; i <= typed.size(); ++i) {
    const uint8_t ch = i < typed.size() ? static_cast<uint8_t>(typed[i]) : ' ';
    screen_.writeCharAttr(findRow, textCol + static_cast<int>(i), ch, settings_.cursorAttr);
  }
  for (int i = 0; endHint[i] != '\0'; ++i)
    screen_.writeCharAttr(findRow, endHintCol + i, static_cast<uint8_t>(endHint[i]), a);
  screen_.showMouse();
}

// The next key, or none for a click. Keys are taken one by one, not
// flushed as a menu takes its key: a name typed at once is all kept.
std::optional<KeyCode> CommandInput::nextFindKey() {
  for (;;) {
    if (screen_.mousePresent) {
      screen_.pollMouse();
      if (screen_.anyDown) return std::nullopt;
    }
    if (screen_.keyWaiting()) return screen_.readKey();
    screen_.waitForInput();
  }
}

void CommandInput::moveBarToEntry(int oneBased) {
  if (browser_.showEntry(oneBased)) browser_.drawListFrame();
  if (browser_.info.infoDisplayOn) browser_.info.showInfoLine(settings_.cursorAttr);
}

void CommandInput::findName(const Press&) {
  if (!browser_.listHasEntries) return;
  std::string typed;
  int found = 0;  // the first entry that matches `typed`
  for (;;) {
    drawFindLine(typed);
    const std::optional<KeyCode> key = nextFindKey();
    if (!key) {
      // A click ends the find and does nothing else.
      screen_.waitMouseRelease();
      break;
    }
    const uint8_t ascii = keyAscii(*key);
    if (ascii == '\r' || ascii == escByte) break;
    if (ascii == backspaceByte) {
      if (typed.empty()) continue;
      typed.pop_back();
      found = browser_.findByName(typed);
      if (found) moveBarToEntry(found);
      continue;
    }
    // Extended keys (ASCII 0) and control codes are no part of a name.
    if (ascii < 0x20 || ascii == deleteByte || typed.size() >= maxTyped) continue;
    // A longer text matches only entries the shorter one matched, so the
    // walk goes on from the entry found last.
    const std::string longer = typed + static_cast<char>(ascii);
    const int at = browser_.findByName(longer, std::max(found, 1));
    if (!at) {
      // No entry starts so: the letter is not taken.
      screen_.beep();
      continue;
    }
    typed = longer;
    found = at;
    moveBarToEntry(found);
  }
  browser_.drawStatusLine();
}

}  // namespace kf
