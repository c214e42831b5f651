// The movements of the working position: lines, pages, the start and the
// end of the file. Each command starts at topLine; the main loop of the
// viewer makes the position it ends on the new topLine.
#include "viewer/text_viewer.h"

namespace kf {

int TextViewer::nextChar() {
  const int byte = window_.nextChar();
  if (byte == ViewWindow::endOfFile) endState_ = EndState::reached;
  return byte;
}

int TextViewer::prevChar() {
  const uint64_t slides = window_.backwardSlides;
  const int byte = window_.prevChar();
  if (window_.backwardSlides != slides) clearTextArea();
  return byte;
}

void TextViewer::lineDown() {
  bofHit_ = false;
  if (endState_ != EndState::inside) return;
  const uint64_t start = window_.offset();
  switch (window_.skipLine()) {
    case ViewWindow::LineEnd::stopped:
      // Esc during the way to the end: back on the start of this line.
      window_.moveTo(start);
      return;
    case ViewWindow::LineEnd::lineFeed:
      if (!quietMove_) scrollTextArea(true);
      return;
    case ViewWindow::LineEnd::endAtOnce:
      endState_ = EndState::reached;
      return;
    case ViewWindow::LineEnd::endAfterText:
      // The last line: stay on its start.
      endState_ = EndState::reached;
      backToLineStart();
      return;
  }
}

void TextViewer::backToLineStart() {
  const uint64_t slides = window_.backwardSlides;
  const bool found = window_.backToLineFeed();
  if (window_.backwardSlides != slides) clearTextArea();
  if (!found) {
    viewHome();
    return;
  }
  scrollTextArea(false);
  nextChar();
}

void TextViewer::lineUp() {
  endState_ = EndState::inside;
  // Onto the line feed that ends the line above.
  if (prevChar() == ViewWindow::beginningOfFile) {
    bofHit_ = true;
    return;
  }
  backToLineStart();
}

void TextViewer::viewPageDown(bool keepReadingBox) {
  quietMove_ = true;
  for (int i = 0; i < linesPerPage && endState_ != EndState::reached && !window_.stopped(); ++i) lineDown();
  quietMove_ = false;
  if (!keepReadingBox || textArea_ != TextArea::readingBoxOnly) clearTextArea();
}

void TextViewer::viewPageUp() {
  quietMove_ = true;
  bool stoppedEarly = false;
  for (int i = 0; i < linesPerPage && !stoppedEarly; ++i) {
    lineUp();
    stoppedEarly = bofHit_;
  }
  if (!stoppedEarly) clearTextArea();
  quietMove_ = false;
}

void TextViewer::viewHome() {
  endState_ = EndState::inside;
  bofHit_ = false;
  lineTotal_ = 1;
  window_.home();
  clearTextArea();
}

void TextViewer::viewEnd() {
  if (wrapOn_) {
    wrappedEnd();
    return;
  }
  // Esc stops the reading: the viewer stays on the page it reached.
  window_.setStopCheck([this] { return escapePressed(); });
  for (;;) {
    drawReadingBox();
    const uint64_t before = window_.fileOffset(window_.pos);
    endState_ = EndState::inside;
    // The box would be cleared here and drawn again at once: it stays.
    viewPageDown(true);
    if (window_.stopped() || endState_ != EndState::inside || window_.fileOffset(window_.pos) == before) break;
  }
  const bool stopped = window_.stopped();
  window_.setStopCheck({});
  clearTextArea();
  if (stopped) {
    endState_ = EndState::inside;
    return;
  }
  // Back a page and down a line: the next drawing shows the last 24 lines.
  viewPageUp();
  lineDown();
  endState_ = EndState::positioned;
}

bool TextViewer::escapePressed() {
  constexpr uint8_t escape = 0x1B;
  // Asked between pieces of work: a cheap look.
  const Machine::BusyScope busy(screen_.machine());
  const std::optional<KeyCode> key = screen_.keyWaiting();
  if (!key) return false;
  screen_.flushKeys();
  return keyAscii(*key) == escape;
}

}  // namespace kf
