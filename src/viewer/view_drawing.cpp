// What the viewer draws: the text area (rows 0 to 23) from topLine, the key
// line on row 24, and the box viewEnd shows while it reads.
#include "viewer/text_viewer.h"

namespace kf {

namespace {
constexpr int textBottom = 23;
constexpr int textCells = (textBottom + 1) * screenCols;
constexpr uint64_t paintPaceMs = 30;

// Columns 0 to 74: the buttons, blanks between them.
constexpr const char* keyText =
    "[~Esc~~]            [~Page\xF9Up~] [\x18] [\x19] [~Page\xF9"
    "Dn~]    [~Home~] [~End~]    ";
}  // namespace

void TextViewer::clearTextArea() {
  if (textArea_ == TextArea::clear) return;
  if (textArea_ == TextArea::readingBoxOnly)
    screen_.scrollRectUp(7, 30, 9, 50, 0);
  else
    screen_.scrollRectUp(0, 0, textBottom, screenCols - 1, 0);
  textArea_ = TextArea::clear;
  ++textAreaChanges_;
}

void TextViewer::scrollTextArea(bool up) {
  if (quietMove_ || scrolledSinceDrawing_) return;
  scrolledSinceDrawing_ = true;
  if (up)
    screen_.scrollRectUp(0, 0, textBottom, screenCols - 1, 1);
  else
    screen_.scrollRectDown(0, 0, textBottom, screenCols - 1, 1);
  if (textArea_ != TextArea::clear) textArea_ = TextArea::unknown;
  ++textAreaChanges_;
}

void TextViewer::drawReadingBox() {
  if (textArea_ == TextArea::readingBoxOnly) {
    // Still up, on a clear text area.
    paintWhileBusy();
    return;
  }
  {
    const ScreenStateGuard saved(screen_);
    screen_.setWindow(7, 30, 9, 50);
    // A clear text area is blank under the box already.
    if (textArea_ != TextArea::clear) screen_.clearWindow();
    screen_.drawFrame();
    screen_.printAt(8, 32, "\x01R" "eading \x01" "f" "ile ...");
  }
  textArea_ = textArea_ == TextArea::unknown ? TextArea::unknown : TextArea::readingBoxOnly;
  ++textAreaChanges_;
  // A box just drawn is shown at once, however little time has passed
  // since the last picture; while it stays up, now and then.
  paintWhileBusy(true);
}

void TextViewer::paintWhileBusy(bool atOnce) {
  Machine& machine = screen_.machine();
  const uint64_t now = machine.monotonicMs();
  if (!atOnce && now - lastPaintMs_ < paintPaceMs) return;
  lastPaintMs_ = now;
  machine.refresh();
}

bool TextViewer::drawTextScreen() {
  if (window_.bufferReloaded) clearTextArea();
  window_.bufferReloaded = false;
  scrolledSinceDrawing_ = false;
  window_.workFromTopLine();
  // The text goes in the normal colour, but for a match; so does what
  // comes after it.
  struct NormalAfter {
    Screen& screen;
    uint8_t attr;
    ~NormalAfter() { screen.CurrentAttr = attr; }
  } normalAfter{screen_, settings_.normalAttr};
  if (wrapOn_) return drawWrappedScreen();
  linesDrawn_ = 0;
  int row = 0;
  uint64_t column = 0;  // the column within the line, for the tabs
  screen_.CursorPos = {0, 0};
  screen_.locateOutput();
  for (;;) {
    ViewChar c;
    const uint64_t at = window_.offset();
    screenEndOffset_ = at;
    if (screen_.outputCell >= textCells) {
      // The rest of a long line falls below the text area: on to its end.
      if (!window_.skipPastLineFeed()) {
        endState_ = EndState::reached;
        screenEndOffset_ = fileSize_;
        return true;
      }
      c.kind = ViewChar::Kind::lineFeed;
    } else {
      c = readChar();
      if (c.kind == ViewChar::Kind::end) return true;
    }
    if (c.kind == ViewChar::Kind::carriageReturn || c.width == 0) continue;
    if (c.kind == ViewChar::Kind::lineFeed) {
      ++lineTotal_;
      ++linesDrawn_;
      column = 0;
      if (++row == linesPerPage) {
        screenEndOffset_ = window_.offset();
        return false;
      }
      screen_.CursorPos = {static_cast<int8_t>(row), 0};
      screen_.locateOutput();
      continue;
    }
    textArea_ = TextArea::unknown;
    screen_.CurrentAttr = textAttrAt(at);
    if (c.kind == ViewChar::Kind::tab) {
      const int blanks = 8 - static_cast<int>(column % 8);
      for (int i = 0; i < blanks && screen_.outputCell < textCells; ++i) screen_.putChar(' ');
      column += static_cast<uint64_t>(blanks);
      continue;
    }
    screen_.putChar(c.glyph);
    // The right half of a wide character.
    if (c.width == 2 && screen_.outputCell < textCells) screen_.putChar(' ');
    column += c.width;
  }
}

uint8_t TextViewer::textAttrAt(uint64_t offset) const {
  if (match_ && offset >= match_->start && offset < match_->end) return settings_.cursorAttr & 0x7F;
  return settings_.normalAttr;
}

void TextViewer::drawViewKeyLine() {
  ScreenStateGuard saved(screen_);
  screen_.hideMouse();
  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.setWindow(keyLineRow, 0, keyLineRow, screenCols - 1);
  screen_.clearWindow();
  screen_.skipSpaces = true;
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.printAt(keyLineRow, 0, keyText);
  screen_.skipSpaces = false;
  saved.restore();
  // The text drawn after the key line is in the normal colour.
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.showMouse();
}

}  // namespace kf
