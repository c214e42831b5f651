// The sliding window of the viewer.
#include "viewer/view_window.h"

#include <cstring>

namespace kf {

// The old bytes stay in buffer_, and with no end recorded nextChar would hand them out, so home()
// must come before any reading. nothingLoaded differs from 0, which makes that home() read.
void ViewWindow::attach(uint16_t handle) {
  handle_ = handle;
  filePointer_.reset();
  bufferFilePos = nothingLoaded;
  bufferDataEnd.reset();
  topLine = pos = 0;
  bufferReloaded = false;
}

// Forward slides go on where the last read stopped and need no seek: after the first 22,800 bytes
// the next stretch starts at 22,800.
void ViewWindow::readStretch(uint64_t offset, int64_t at, int64_t count) {
  bufferDataEnd.reset();
  uint32_t arrived = 0;
  bool there = filePointer_ == offset;
  if (!there) {
    const DosResult<uint64_t> sought = dos_.seek(handle_, static_cast<int64_t>(offset), SeekFrom::start);
    there = sought.ok() && sought.value == offset;
  }
  // Unknown until the read succeeds, so that after a failure the next call seeks.
  filePointer_.reset();
  if (there) {
    const DosResult<uint32_t> got = dos_.read(handle_, buffer_.data() + at, static_cast<uint32_t>(count));
    if (got.ok()) {
      arrived = got.value;
      filePointer_ = offset + arrived;
    }
  }
  // 600 bytes arriving at position 11,400 put the end at 12,000. A file of exactly 22,800 bytes
  // fills the buffer with no end marked; the next slide reads nothing and sets it to 11,400.
  if (static_cast<int64_t>(arrived) < count) bufferDataEnd = at + arrived;
}

int ViewWindow::nextChar() {
  for (;;) {
    if (bufferDataEnd && pos >= *bufferDataEnd) return endOfFile;
    if (pos < bufferSize) return buffer_[static_cast<size_t>(pos++)];
    slideForward();
  }
}

bool ViewWindow::skipPastLineFeed() { return skipLine() == LineEnd::lineFeed; }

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
  }
}

bool ViewWindow::backToLineFeed() {
  for (;;) {
    if (pos > 0) {
      // The byte at pos itself is not searched, so a call that starts on a line feed finds the one
      // before.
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

void ViewWindow::slideForward() {
  bufferReloaded = true;
  std::memmove(buffer_.data(), buffer_.data() + halfSize, halfSize);
  // Can go negative: 5,000 becomes -6,400, which workFromTopLine later turns back into a file
  // offset and reloads.
  topLine -= halfSize;
  pos = halfSize;
  readStretch(bufferFilePos + bufferSize, halfSize, halfSize);
  bufferFilePos += halfSize;
}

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
  // readStretch has cleared the end. One that was at 600 is now at 12,000; one beyond 11,400 left
  // the buffer with the second half.
  if (!bufferDataEnd) bufferDataEnd = endInFirstHalf;
  pos = halfSize;
}

void ViewWindow::home() {
  if (bufferFilePos != 0) {
    bufferFilePos = 0;
    readStretch(0, 0, bufferSize);
  }
  pos = 0;
}

void ViewWindow::workFromTopLine() {
  if (bufferFilePos != nothingLoaded && (topLine < 0 || topLine > limit())) {
    const uint64_t offset = fileOffset(topLine);
    // Rounded down to a multiple of halfSize, so that backward slides arrive at exactly 0. Offset
    // 30,000 gives 22,800 and topLine 7,200.
    bufferFilePos = offset / halfSize * halfSize;
    readStretch(bufferFilePos, 0, bufferSize);
    topLine = static_cast<int64_t>(offset - bufferFilePos);
    bufferReloaded = true;
  }
  pos = topLine;
}

}  // namespace kf
