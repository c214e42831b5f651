#pragma once
// The viewer's fixed window on its file: 22,800 bytes in two halves of
// 11,400 that slide forward and backward over the file, so that a file of
// any length is read in the same small memory and one read serves 11,400
// bytes of movement either way. Positions are buffer positions; buffer
// position 0 holds the byte at file offset bufferFilePos. Offsets are 64-bit.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "hostfs/dos.h"

namespace kf {

class ViewWindow {
 public:
  static constexpr int64_t halfSize = 11400;
  static constexpr int64_t bufferSize = 2 * halfSize;
  static constexpr uint64_t nothingLoaded = ~uint64_t{0};
  static constexpr int endOfFile = -1;
  static constexpr int beginningOfFile = -1;
  static constexpr uint8_t lineFeed = 0x0A;

  explicit ViewWindow(Dos& dos) : dos_(dos) {}

  // A newly opened file: nothing is loaded yet.
  void attach(uint16_t handle);

  // The byte at the working position, then one on; endOfFile at the end
  // (the position stays there). Slides forward at the end of the buffer.
  int nextChar();
  // One back, then the byte there; beginningOfFile at the start of the
  // file (the position does not change). Slides backward at the start of
  // the buffer.
  int prevChar();
  // nextChar until it has taken a line feed: true; false when the end of
  // the file came first (the position is then at the end).
  bool skipPastLineFeed();
  // The same, telling apart an end of the file that came at once.
  // `stopped`: the stop check ended the walk inside the line.
  enum class LineEnd : uint8_t { lineFeed, endAtOnce, endAfterText, stopped };
  LineEnd skipLine();
  // prevChar until it returns a line feed: true, the position on it; false
  // at the beginning of the file.
  bool backToLineFeed();
  // The start of the file in the buffer and the working position on it.
  void home();
  // Working position := topLine. A line longer than the buffer can leave
  // topLine before the start of the buffer (or past its end); the stretch
  // that holds it is read again first.
  void workFromTopLine();

  uint64_t bufferFilePos = nothingLoaded;
  // The buffer position just after the last byte of the file when the end
  // of the file lies inside the buffer.
  std::optional<int64_t> bufferDataEnd;
  int64_t topLine = 0;  // first character of screen row 0
  int64_t pos = 0;      // the working position
  bool bufferReloaded = false;
  // How often the window slid backward (which clears the viewer's text area).
  uint64_t backwardSlides = 0;

  // The file offset of a buffer position.
  uint64_t fileOffset(int64_t position) const { return bufferFilePos + static_cast<uint64_t>(position); }
  uint64_t offset() const { return fileOffset(pos); }
  // The bytes the buffer holds.
  std::span<const uint8_t> loadedBytes() const { return {buffer_.data(), static_cast<size_t>(limit())}; }

  // The byte at the working position without taking it; endOfFile at the end.
  int peekChar();
  // Working position := the byte at file offset `offset`, read in first when
  // it lies outside the buffer. topLine keeps its file offset.
  void moveTo(uint64_t offset);

  // Long walks (a search, the way to the end) ask `check` every few slides
  // whether to stop; once it says so, stopped() holds and the walks return
  // early, until the check is taken away.
  void setStopCheck(std::function<bool()> check);
  bool stopped() const { return stopped_; }

  // A text to look for: its bytes, and whether letters match either case.
  // `fold` maps each byte to the one it compares as; after `pairLead` (when
  // set) the next byte compares through `foldAfterLead` (UTF-8 Latin-1
  // capitals and small letters differ in their second byte only).
  struct Pattern {
    std::string bytes;
    std::array<uint8_t, 256> fold{};
    std::optional<uint8_t> pairLead;
    std::array<uint8_t, 256> foldAfterLead{};
  };
  // The file offset of the first match that starts at or after `from`, or
  // of the last one that ends at or before `before`; none when there is
  // none, or when the walk was stopped.
  std::optional<uint64_t> findForward(const Pattern& pattern, uint64_t from);
  std::optional<uint64_t> findBackward(const Pattern& pattern, uint64_t before);

 private:
  bool matchesAt(const Pattern& pattern, int64_t at) const;
  // Counts a slide for the stop check.
  void slid();
  void slideForward();
  void slideBackward();
  // Reads `count` bytes from file offset `offset` to buffer position `at`;
  // a short read (an error counts as nothing read) marks the end of the file.
  void readStretch(uint64_t offset, int64_t at, int64_t count);
  int64_t limit() const { return bufferDataEnd ? *bufferDataEnd : bufferSize; }

  Dos& dos_;
  uint16_t handle_ = 0;
  // Where the file pointer stands after the last read, so that a read that
  // goes on from there needs no seek first.
  std::optional<uint64_t> filePointer_;
  std::function<bool()> stopCheck_;
  bool stopped_ = false;
  uint32_t slidesSinceCheck_ = 0;
  std::array<uint8_t, bufferSize> buffer_{};
};

}  // namespace kf
