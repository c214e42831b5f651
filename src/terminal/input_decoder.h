#pragma once
// Terminal input bytes to key and mouse events. A pure function of the
// bytes and of the time they are given at: bytes are fed with the time they
// arrived, and events are asked for at a time; nothing reads a clock.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/console.h"

namespace kf {

// What the bytes at the front of a buffer are.
struct DecodeResult {
  enum class Kind : uint8_t { event, partial, garbage };
  Kind kind = Kind::garbage;
  size_t length = 0;       // bytes it takes (event, garbage)
  InputEvent event{};
  uint8_t buttonsHeld = 0;  // mouse buttons held after it
};

// Decodes the front of `bytes` (not empty). `final` says nothing more will
// follow the bytes: a partial sequence then is what it is so far (a lone
// ESC is Esc) or garbage. `buttonsHeld` is the mouse state before it.
DecodeResult decodeInput(std::span<const uint8_t> bytes, bool final, uint8_t buttonsHeld);

class InputDecoder {
 public:
  // A lone ESC (or ESC [ / ESC O) is given up waiting for after this long;
  // a longer sequence cut short, after the longer time.
  static constexpr uint64_t escapeTimeoutMs = 25;
  static constexpr uint64_t sequenceTimeoutMs = 100;
  // The most undecided bytes held at the end: beyond it they are decided as
  // if their time had run out. No sequence the decoder knows is this long,
  // so it only bounds what hostile input can make it keep.
  static constexpr size_t maxUndecided = 512;

  struct Step {
    enum class Kind : uint8_t { none, event, partial, garbage };
    Kind kind = Kind::none;
    InputEvent event{};
    size_t bytes = 0;  // how many bytes it took (event, garbage)
  };

  void feed(std::span<const uint8_t> bytes, uint64_t nowMs);
  void feed(std::string_view bytes, uint64_t nowMs);

  // Takes the next event or garbage off the front, or says that a partial
  // sequence is waiting for more (none: no bytes at all).
  Step step(uint64_t nowMs);
  // The next event, skipping garbage; none when the bytes run out or end in
  // a partial sequence whose time has not yet come.
  std::optional<InputEvent> next(uint64_t nowMs);

  // When the partial sequence that is held will be decided on, if any.
  std::optional<uint64_t> deadline() const;
  bool empty() const { return head_ >= bytes_.size(); }
  // Bytes at the end that wait for more before they are decided.
  size_t undecided() const { return bytes_.size() - scan_; }
  uint8_t buttonsHeld() const { return held_; }

 private:
  static constexpr size_t compactAfter = 64 * 1024;
  static uint64_t timeoutFor(size_t partialLength);
  std::span<const uint8_t> from(size_t at, size_t limit) const;
  Step decodeFront(uint64_t nowMs);
  // Moves `scan_` over the complete units after it, so that only the
  // undecided tail is looked at again when more bytes come: every byte is
  // parsed a bounded number of times, whatever the input.
  void scanAhead();
  // The tail's time ran out (or it grew too long): it is decided as it
  // stands, and bytes fed later never join it.
  void cutTail();
  // Drops the bytes already taken once they are the larger part.
  void compact();

  std::vector<uint8_t> bytes_;
  size_t head_ = 0;          // first byte not yet taken by step
  size_t scan_ = 0;          // start of the undecided tail
  uint8_t scanHeld_ = 0;     // mouse buttons held at scan_
  std::deque<size_t> cuts_;  // ends of tails decided by time
  uint64_t lastFeedMs_ = 0;
  uint8_t held_ = 0;         // mouse buttons held at head_
};

}  // namespace kf
