// Wrapped lines: a line longer than the screen goes on on the next rows, and
// the moves count screen rows, so every character of a line of any length
// can be brought onto the screen. A row starts where the row before it ran
// out of its 80 cells; tabs keep their stops (80 is a multiple of 8).
#include <array>

#include "viewer/text_viewer.h"

namespace kf {

namespace {
constexpr int textRows = 24;
}

TextViewer::RowEnd TextViewer::walkRow(int row) {
  int col = 0;
  for (;;) {
    const uint64_t at = window_.offset();
    const ViewChar c = readChar();
    if (c.kind == ViewChar::Kind::end) return RowEnd::endOfFile;
    if (c.kind == ViewChar::Kind::lineFeed) return RowEnd::lineFeed;
    if (c.kind == ViewChar::Kind::carriageReturn || c.width == 0) {
      if (window_.stopped()) return RowEnd::rowBreak;
      continue;
    }
    const int width = c.kind == ViewChar::Kind::tab ? 8 - col % 8 : c.width;
    if (col + width > screenCols) {
      // It starts the next row.
      window_.moveTo(at);
      return RowEnd::rowBreak;
    }
    if (row >= 0) {
      const uint8_t attr = textAttrAt(at);
      const uint8_t glyph = c.kind == ViewChar::Kind::tab ? ' ' : c.glyph;
      screen_.writeCharAttr(row, col, glyph, attr);
      for (int k = 1; k < width; ++k) screen_.writeCharAttr(row, col + k, ' ', attr);
    }
    col += width;
  }
}

bool TextViewer::drawWrappedScreen() {
  auto blankRow = [this](int row) {
    for (int col = 0; col < screenCols; ++col) screen_.writeCharAttr(row, col, ' ', settings_.normalAttr);
  };
  linesDrawn_ = 0;
  textArea_ = TextArea::unknown;
  for (int row = 0; row < textRows; ++row) {
    blankRow(row);
    if (walkRow(row) == RowEnd::endOfFile) {
      for (int below = row + 1; below < textRows; ++below) blankRow(below);
      screenEndOffset_ = fileSize_;
      return true;
    }
    ++linesDrawn_;
  }
  screenEndOffset_ = window_.offset();
  return false;
}

void TextViewer::rowDown() {
  bofHit_ = false;
  if (endState_ != EndState::inside) return;
  const uint64_t start = window_.offset();
  if (walkRow(-1) == RowEnd::endOfFile) {
    // The last row: stay on its start.
    endState_ = EndState::reached;
    window_.moveTo(start);
  }
}

bool TextViewer::rowsUp(int count) {
  const uint64_t from = window_.offset();
  uint64_t current = from;
  auto left = static_cast<uint64_t>(count < textRows ? count : textRows);
  while (left > 0 && current > 0) {
    // The line that holds the row above: this one, or the one before when
    // the position starts a line.
    window_.moveTo(current);
    if (window_.prevChar() != ViewWindow::lineFeed) window_.moveTo(current);
    const uint64_t lineStart = window_.backToLineFeed() ? window_.offset() + 1 : 0;
    // Its rows before the position, the last few of them kept.
    std::array<uint64_t, textRows> starts{};
    uint64_t found = 0;
    window_.moveTo(lineStart);
    for (uint64_t at = lineStart; at < current; at = window_.offset()) {
      starts[found++ % textRows] = at;
      if (walkRow(-1) == RowEnd::endOfFile) break;
    }
    if (found >= left) {
      current = starts[(found - left) % textRows];
      left = 0;
    } else {
      left -= found;
      current = lineStart;
    }
  }
  window_.moveTo(current);
  endState_ = EndState::inside;
  return current != from;
}

void TextViewer::wrappedPageDown() {
  for (int i = 0; i < linesPerPage && endState_ != EndState::reached; ++i) rowDown();
}

void TextViewer::wrappedPageUp() {
  if (!rowsUp(linesPerPage)) bofHit_ = true;
}

void TextViewer::wrappedEnd() {
  // The start of each of the last 24 rows passed, for the last page.
  std::array<uint64_t, textRows> starts{};
  uint64_t count = 0;
  starts[count++ % textRows] = window_.offset();
  window_.setStopCheck([this] { return escapePressed(); });
  endState_ = EndState::inside;
  for (uint64_t rows = 0;; ++rows) {
    if (rows % linesPerPage == 0) drawReadingBox();
    const RowEnd end = walkRow(-1);
    if (window_.stopped() || end == RowEnd::endOfFile) break;
    starts[count++ % textRows] = window_.offset();
  }
  const bool stopped = window_.stopped();
  window_.setStopCheck({});
  clearTextArea();
  endState_ = EndState::inside;
  if (stopped) {
    // The row it reached.
    window_.moveTo(starts[(count - 1) % textRows]);
    return;
  }
  window_.moveTo(count >= textRows ? starts[count % textRows] : starts[0]);
  endState_ = EndState::positioned;
}

}  // namespace kf
