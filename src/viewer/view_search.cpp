// Search: a text asked for on the key line's row, looked for through the
// window, letters in either case; the line that holds the match becomes the
// top line and the match stands out. Esc stops a search that is still
// reading.
#include <algorithm>

#include "codepage/cp437_glyphs.h"
#include "viewer/text_viewer.h"
#include "viewer/view_glyphs.h"

namespace kf {

namespace {
constexpr int promptCol = 0;
constexpr const char* prompt = "Find: ";
constexpr int fieldCol = 6;
constexpr uint8_t longestText = screenCols - fieldCol - 2;
constexpr uint8_t cancelled = 0xFF;
constexpr uint8_t utf8Latin1Lead = 0xC3;
// Code page 437's capitals with an accent and their small letters.
constexpr uint8_t cp437Pairs[][2] = {{0x80, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84},
                                     {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}};
}  // namespace

void TextViewer::askSearch(bool forward) {
  {
    ScreenStateGuard saved(screen_);
    screen_.hideMouse();
    screen_.CurrentAttr = screen_.dialogAttr;
    screen_.setWindow(keyLineRow, 0, keyLineRow, screenCols - 1);
    screen_.clearWindow();
    screen_.printAt(keyLineRow, promptCol, prompt);
    screen_.CursorPos = {static_cast<int8_t>(keyLineRow), static_cast<uint8_t>(fieldCol)};
    screen_.setCursor();
    screen_.showUnderlineCursor();
    LineBufferOf<longestText> answer;
    answer.bytes[0] = longestText;
    screen_.lineInput(answer.data());
    screen_.hideCursor();
    if (screen_.lineInputCount != cancelled && answer.count() > 0)
      searchText_.assign(reinterpret_cast<const char*>(answer.text()), answer.count());
    saved.restore();
    drawViewKeyLine();
    if (screen_.lineInputCount == cancelled || searchText_.empty()) return;
  }
  search(forward, false);
}

ViewWindow::Pattern TextViewer::searchPattern() const {
  ViewWindow::Pattern p;
  for (int b = 0; b < 256; ++b) p.fold[b] = p.foldAfterLead[b] = static_cast<uint8_t>(b);
  for (int b = 'A'; b <= 'Z'; ++b) p.fold[b] = static_cast<uint8_t>(b + 32);
  if (utf8Shown_) {
    // The text as UTF-8; the Latin-1 capitals (U+00C0 to U+00DE, but for
    // the multiplication sign) are C3 80..9E, their small letters C3 A0..BE.
    for (const char typed : searchText_) {
      const auto code = static_cast<uint8_t>(typed);
      uint8_t bytes[4];
      const int count = code < 0x80 ? (bytes[0] = code, 1) : encodeUtf8(cp437ToUnicode(code), bytes);
      p.bytes.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    }
    p.pairLead = utf8Latin1Lead;
    for (int b = 0x80; b <= 0x9E; ++b)
      if (b != 0x97) p.foldAfterLead[b] = static_cast<uint8_t>(b + 0x20);
  } else {
    p.bytes = searchText_;
    for (const auto& pair : cp437Pairs) p.fold[pair[0]] = pair[1];
  }
  return p;
}

void TextViewer::search(bool forward, bool repeat) {
  if (searchText_.empty()) {
    askSearch(forward);
    return;
  }
  const ViewWindow::Pattern pattern = searchPattern();
  window_.workFromTopLine();
  const uint64_t top = topLineOffset();
  // A repeat goes on from the match still on the screen, so that the next
  // match on the same line is found too.
  const bool fromMatch = repeat && match_ && match_->start >= top && match_->start < screenEndOffset_;
  uint64_t from = top;
  if (forward && fromMatch) {
    from = match_->start + 1;
  } else if (forward && !singleScreen_) {
    // The line (wrapped: the row) after the top line.
    window_.pos = window_.topLine;
    if (wrapOn_)
      walkRow(-1);
    else
      window_.skipPastLineFeed();
    from = window_.offset();
  } else if (!forward) {
    from = fromMatch ? match_->start - 1 + pattern.bytes.size() : top;
  }

  bool boxUp = false;
  window_.setStopCheck([this, &boxUp] {
    if (!boxUp) {
      boxUp = true;
      showMessage("Searching ...");
    }
    paintWhileBusy();
    return escapePressed();
  });
  const std::optional<uint64_t> found =
      forward ? window_.findForward(pattern, from) : window_.findBackward(pattern, from);
  const bool stopped = window_.stopped();
  window_.setStopCheck({});
  if (boxUp) closeMessage();
  window_.workFromTopLine();
  if (stopped) return;
  if (!found) {
    screen_.beep();
    showMessage("Not found");
    return;
  }
  match_ = Match{*found, *found + pattern.bytes.size()};
  if (!singleScreen_) {
    showOffset(*found);
    clearTextArea();
  }
  endState_ = EndState::inside;
  redrawInPlace();
  // The match stays on the top line, even near the end of the file.
  endShown_ = true;
}

uint64_t TextViewer::lineStartOf(uint64_t offset) {
  window_.moveTo(offset);
  if (offset == 0 || window_.prevChar() == ViewWindow::lineFeed) return offset;
  return window_.backToLineFeed() ? window_.offset() + 1 : 0;
}

void TextViewer::showOffset(uint64_t offset) {
  uint64_t top = lineStartOf(offset);
  if (wrapOn_) {
    // The row that holds it.
    window_.moveTo(top);
    while (walkRow(-1) != RowEnd::endOfFile && window_.offset() <= offset) top = window_.offset();
    endState_ = EndState::inside;
  }
  window_.moveTo(top);
  window_.topLine = window_.pos;
}

void TextViewer::showMessage(const std::string& first, const std::string& second) {
  const ScreenStateGuard saved(screen_);
  screen_.hideMouse();
  const int width = static_cast<int>(std::max<size_t>({first.size(), second.size(), 17})) + 4;
  const int left = (screenCols - width) / 2;
  const int top = 7, bottom = second.empty() ? 9 : 10;
  screen_.setWindow(top, left, bottom, left + width - 1);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(top + 1, left + 2, first.c_str());
  if (!second.empty()) screen_.printAt(top + 2, left + 2, second.c_str());
  messageUp_ = true;
  screen_.showMouse();
}

void TextViewer::closeMessage() {
  if (!messageUp_) return;
  const ScreenStateGuard saved(screen_);
  screen_.popWindow();
  messageUp_ = false;
}

}  // namespace kf
