// The two pictures of a file: its raw code page 437 bytes, or, for a UTF-8
// file, its characters each in its cell; and the switches between them and
// between cut and wrapped long lines.
#include "codepage/text_encoding.h"
#include "viewer/text_viewer.h"
#include "viewer/view_glyphs.h"

namespace kf {

namespace {
constexpr uint8_t carriageReturn = 0x0D, tab = 0x09;

// The length a UTF-8 lead byte announces; 0 for a byte that leads nothing.
int sequenceLength(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}
}  // namespace

TextViewer::ViewChar TextViewer::readChar() {
  const int byte = nextChar();
  if (byte == ViewWindow::endOfFile) return {};
  if (byte == ViewWindow::lineFeed) return {ViewChar::Kind::lineFeed};
  if (byte == carriageReturn) return {ViewChar::Kind::carriageReturn, 0, 0};
  if (byte == tab) return {ViewChar::Kind::tab};
  if (!utf8Shown_ || byte < 0x80) return {ViewChar::Kind::shown, static_cast<uint8_t>(byte), 1};
  // A sequence takes its continuation bytes; a byte that breaks it is left
  // for the next character, and what was taken shows as one stand-in.
  uint8_t bytes[4] = {static_cast<uint8_t>(byte)};
  const int length = sequenceLength(bytes[0]);
  int count = 1;
  while (count < length) {
    const int next = window_.peekChar();
    if (next == ViewWindow::endOfFile || (next & 0xC0) != 0x80) break;
    bytes[count++] = static_cast<uint8_t>(window_.nextChar());
  }
  const Utf8Char decoded = decodeUtf8(bytes, count);
  if (decoded.length == 0 || decoded.length != count) return {ViewChar::Kind::shown, missingGlyph, 1};
  return {ViewChar::Kind::shown, viewGlyph(decoded.ch), static_cast<uint8_t>(cellWidth(decoded.ch))};
}

void TextViewer::topToLineStart() {
  window_.moveTo(lineStartOf(topLineOffset()));
  window_.topLine = window_.pos;
}

void TextViewer::decideSingleScreen() {
  if (!wrapOn_) {
    singleScreen_ = singleScreenLines_;
    return;
  }
  // Wrapped: the whole file fits on the 24 rows.
  window_.home();
  int rows = 0;
  RowEnd end = RowEnd::rowBreak;
  while (rows < linesPerPage && (end = walkRow(-1)) != RowEnd::endOfFile) ++rows;
  singleScreen_ = end == RowEnd::endOfFile && rows < linesPerPage;
  endState_ = EndState::inside;
}

void TextViewer::toggleWrap() {
  wrapOn_ = !wrapOn_;
  topToLineStart();
  const uint64_t top = topLineOffset();
  decideSingleScreen();
  window_.moveTo(singleScreen_ ? 0 : top);
  window_.topLine = window_.pos;
  endState_ = EndState::inside;
  clearTextArea();
}

void TextViewer::toggleTextPicture() {
  if (!utf8File_) return;
  utf8Shown_ = !utf8Shown_;
  // Rows break elsewhere in the other picture: from the start of the line.
  if (wrapOn_) topToLineStart();
  endState_ = EndState::inside;
  clearTextArea();
}

void TextViewer::decideUtf8() {
  // The same rule as the PDF pages: the first 22,800 bytes decide.
  window_.home();
  const std::span<const uint8_t> start = window_.loadedBytes();
  utf8File_ = looksLikeUtf8(start.data(), start.size());
  utf8Shown_ = utf8File_;
}

}  // namespace kf
