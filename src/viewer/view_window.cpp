// The sliding window of the viewer.
#include "viewer/view_window.h"

#include <algorithm>
#include <cstring>

namespace kf {

// Reads nothing yet: the nothingLoaded mark makes the next home() or moveTo() fill the buffer.
// Forgetting the file pointer forces a seek on the new handle.
void ViewWindow::attach(uint16_t handle) {
  handle_ = handle;
  filePointer_.reset();
  bufferFilePos = nothingLoaded;
  bufferDataEnd.reset();
  topLine = pos = 0;
  bufferReloaded = false;
}

// Fills `count` bytes of the buffer from index `at` with the file's bytes from `offset`. A short
// read marks the end of the data at `at + arrived`; a failed seek or read counts as zero bytes, so
// it looks like an end at `at`.
void ViewWindow::readStretch(uint64_t offset, int64_t at, int64_t count) {
  bufferDataEnd.reset();
  uint32_t arrived = 0;
  bool there = filePointer_ == offset;
  if (!there) {
    const DosResult<uint64_t> sought = dos_.seek(handle_, static_cast<int64_t>(offset), SeekFrom::start);
    there = sought.ok() && sought.value == offset;
  }
  // Unknown until the read succeeds, so that a failure makes the next call seek. Reads that follow
  // on from each other skip the seek.
  filePointer_.reset();
  if (there) {
    const DosResult<uint32_t> got = dos_.read(handle_, buffer_.data() + at, static_cast<uint32_t>(count));
    if (got.ok()) {
      arrived = got.value;
      filePointer_ = offset + arrived;
    }
  }
  if (static_cast<int64_t>(arrived) < count) bufferDataEnd = at + arrived;
}

int ViewWindow::nextChar() {
  for (;;) {
    // Tested before the buffer's size, because the bytes behind the data's end are leftovers.
    if (bufferDataEnd && pos >= *bufferDataEnd) return endOfFile;
    if (pos < bufferSize) return buffer_[static_cast<size_t>(pos++)];
    slideForward();
  }
}

bool ViewWindow::skipPastLineFeed() { return skipLine() == LineEnd::lineFeed; }

// Moves past the next line feed, a stretch of buffer at a time. `taken` outlives the slides, so
// the end of the file can be told apart as coming after some text or at once. On `stopped` the
// position is in mid-line, and lineDown() puts it back.
ViewWindow::LineEnd ViewWindow::skipLine() {
  bool taken = false;
  for (;;) {
    const int64_t end = limit();
    if (pos < end) {
      const void* found = std::memchr(buffer_.data() + pos, lineFeed, static_cast<size_t>(end - pos));
      if (found) {
        pos = static_cast<const uint8_t*>(found) - buffer_.data() + 1;
        return LineEnd::lineFeed;
      }
      pos = end;
      taken = true;
    }
    if (bufferDataEnd) return taken ? LineEnd::endAfterText : LineEnd::endAtOnce;
    slideForward();
    if (stopped_) return LineEnd::stopped;
  }
}

// Looks strictly before `pos` and stops on the line feed itself, not behind it; callers step over
// it to reach the line's start. On false with a loaded buffer, `pos` is at the start of the file.
bool ViewWindow::backToLineFeed() {
  for (;;) {
    if (pos > 0) {
      const void* found = memrchr(buffer_.data(), lineFeed, static_cast<size_t>(pos));
      if (found) {
        pos = static_cast<const uint8_t*>(found) - buffer_.data();
        return true;
      }
      pos = 0;
    }
    if (bufferFilePos == 0 || bufferFilePos == nothingLoaded) return false;
    slideBackward();
  }
}

int ViewWindow::prevChar() {
  if (pos > 0) return buffer_[static_cast<size_t>(--pos)];
  if (bufferFilePos == 0 || bufferFilePos == nothingLoaded) return beginningOfFile;
  slideBackward();
  return buffer_[static_cast<size_t>(--pos)];
}

// Asks the stop check at every eighth slide only. Once it has said stop, the answer holds until
// setStopCheck() is called again.
void ViewWindow::slid() {
  constexpr uint32_t slidesPerCheck = 8;
  if (!stopCheck_ || stopped_ || ++slidesSinceCheck_ < slidesPerCheck) return;
  slidesSinceCheck_ = 0;
  stopped_ = stopCheck_();
}

// Also clears the stopped mark, so callers read stopped() before they take the check away.
void ViewWindow::setStopCheck(std::function<bool()> check) {
  stopCheck_ = std::move(check);
  stopped_ = false;
  slidesSinceCheck_ = 0;
}

int ViewWindow::peekChar() {
  for (;;) {
    if (bufferDataEnd && pos >= *bufferDataEnd) return endOfFile;
    if (pos < bufferSize) return buffer_[static_cast<size_t>(pos)];
    slideForward();
  }
}

// A place within the loaded data, its end included, needs no reading. Otherwise the buffer is
// loaded from the multiple of halfSize at or below `offset`; keeping to such multiples lets
// backward slides land exactly on 0.
void ViewWindow::moveTo(uint64_t offset) {
  if (bufferFilePos != nothingLoaded && offset >= bufferFilePos && offset - bufferFilePos <= static_cast<uint64_t>(limit())) {
    pos = static_cast<int64_t>(offset - bufferFilePos);
    return;
  }
  // Taken before bufferFilePos changes, so that topLine keeps its place in the file. Its new index
  // may lie outside the buffer, which workFromTopLine() sorts out.
  const uint64_t top = bufferFilePos == nothingLoaded ? offset : fileOffset(topLine);
  bufferFilePos = offset / halfSize * halfSize;
  readStretch(bufferFilePos, 0, bufferSize);
  bufferReloaded = true;
  pos = static_cast<int64_t>(offset - bufferFilePos);
  topLine = static_cast<int64_t>(top) - static_cast<int64_t>(bufferFilePos);
}

bool ViewWindow::matchesAt(const Pattern& pattern, int64_t at) const {
  const uint8_t* text = buffer_.data() + at;
  const auto* want = reinterpret_cast<const uint8_t*>(pattern.bytes.data());
  for (size_t k = 0; k < pattern.bytes.size(); ++k) {
    // The byte after the lead has its own case table. With the UTF-8 pattern of the search, C3 89
    // matches C3 A9, since 89 folds to A9 only behind C3.
    const bool afterLead = k > 0 && pattern.pairLead && want[k - 1] == *pattern.pairLead;
    const std::array<uint8_t, 256>& fold = afterLead ? pattern.foldAfterLead : pattern.fold;
    if (fold[text[k]] != fold[want[k]]) return false;
  }
  return true;
}

std::optional<uint64_t> ViewWindow::findForward(const Pattern& pattern, uint64_t from) {
  const auto length = static_cast<int64_t>(pattern.bytes.size());
  // A slide keeps only half the buffer, so a longer pattern could not be matched across it.
  if (length == 0 || length > halfSize) return std::nullopt;
  moveTo(from);
  const uint8_t first = pattern.fold[static_cast<uint8_t>(pattern.bytes[0])];
  for (;;) {
    // Candidates whose whole text lies in the buffer.
    const int64_t last = limit() - length;
    for (int64_t at = pos; at <= last; ++at) {
      if (pattern.fold[buffer_[static_cast<size_t>(at)]] == first && matchesAt(pattern, at)) {
        pos = at;
        return fileOffset(at);
      }
    }
    if (bufferDataEnd) return std::nullopt;
    // On from the first candidate not yet tried, which the slide keeps.
    const uint64_t next = fileOffset(std::max(pos, last + 1));
    slideForward();
    // slideForward() leaves `pos` at halfSize, which would skip candidates. With length 5 the last
    // one tried starts 5 bytes before the buffer's end, so the search resumes 4 bytes before that
    // end.
    pos = static_cast<int64_t>(next - bufferFilePos);
    if (stopped_) return std::nullopt;
  }
}

std::optional<uint64_t> ViewWindow::findBackward(const Pattern& pattern, uint64_t before) {
  const auto length = static_cast<int64_t>(pattern.bytes.size());
  if (length == 0 || length > halfSize || before < static_cast<uint64_t>(length)) return std::nullopt;
  moveTo(before);
  const uint8_t first = pattern.fold[static_cast<uint8_t>(pattern.bytes[0])];
  // The last candidate: its text ends at `before` at the latest.
  const uint64_t lastStart = before - static_cast<uint64_t>(length);
  // May be negative when `before` lies near the buffer's start; the loop is then skipped and the
  // buffer slides first.
  int64_t at = std::min(pos, limit()) - length;
  for (;;) {
    for (; at >= 0; --at) {
      if (pattern.fold[buffer_[static_cast<size_t>(at)]] == first && matchesAt(pattern, at)) {
        pos = at;
        return fileOffset(at);
      }
    }
    if (bufferFilePos == 0) return std::nullopt;
    // The first half moves to the second: the candidates left untried
    // (those that start before the buffer) now end inside it.
    slideBackward();
    // lastStart is the cap when the match must end close behind the old buffer start: with
    // `before` 2 bytes into it and length 5, the first try is halfSize - 3, not halfSize - 1.
    at = std::min<int64_t>(halfSize - 1, static_cast<int64_t>(lastStart) - static_cast<int64_t>(bufferFilePos));
    if (stopped_) return std::nullopt;
  }
}

// Called only when no end of data lies in the buffer, so the half that moves down is full. topLine
// may turn negative, yet still names the same place in the file.
void ViewWindow::slideForward() {
  bufferReloaded = true;
  std::memmove(buffer_.data(), buffer_.data() + halfSize, halfSize);
  topLine -= halfSize;
  pos = halfSize;
  readStretch(bufferFilePos + bufferSize, halfSize, halfSize);
  bufferFilePos += halfSize;
  slid();
}

// Needs a bufferFilePos above 0, which the callers check. Index 0 becomes halfSize, so a caller
// that was at the buffer's start keeps its place. TextViewer compares backwardSlides to see that a
// slide took place.
void ViewWindow::slideBackward() {
  bufferReloaded = true;
  ++backwardSlides;
  // The end of the file, when it lay in the first half, moves with it.
  const std::optional<int64_t> endInFirstHalf =
      bufferDataEnd && *bufferDataEnd <= halfSize ? std::optional<int64_t>(*bufferDataEnd + halfSize) : std::nullopt;
  std::memmove(buffer_.data() + halfSize, buffer_.data(), halfSize);
  topLine += halfSize;
  bufferFilePos -= halfSize;
  readStretch(bufferFilePos, 0, halfSize);
  // readStretch() has cleared the old end, so it is put back here, unless the new read itself fell
  // short. An end in the former second half has left the buffer.
  if (!bufferDataEnd) bufferDataEnd = endInFirstHalf;
  pos = halfSize;
  slid();
}

// topLine is not adjusted when the buffer is reloaded, so the caller has to set it anew, as
// redraw() does from `pos`.
void ViewWindow::home() {
  if (bufferFilePos != 0) {
    bufferFilePos = 0;
    readStretch(0, 0, bufferSize);
  }
  pos = 0;
}

// Slides during a command can carry topLine out of the buffer. The buffer is then reloaded around
// its file offset, so that the next command starts from the line at the top of the screen.
void ViewWindow::workFromTopLine() {
  if (bufferFilePos != nothingLoaded && (topLine < 0 || topLine > limit())) {
    const uint64_t offset = fileOffset(topLine);
    bufferFilePos = offset / halfSize * halfSize;
    readStretch(bufferFilePos, 0, bufferSize);
    topLine = static_cast<int64_t>(offset - bufferFilePos);
    bufferReloaded = true;
  }
  pos = topLine;
}

}  // namespace kf
