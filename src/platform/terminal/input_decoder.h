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
  bool empty() const { return bytes_.empty() && ready_.empty(); }
  uint8_t buttonsHeld() const { return held_; }

 private:
  static uint64_t timeoutFor(size_t partialLength);
  Step decodeFront(uint64_t nowMs);

  std::vector<uint8_t> bytes_;
  std::deque<Step> ready_;  // decided when later bytes arrived after a timeout
  uint64_t lastFeedMs_ = 0;
  uint8_t held_ = 0;
};

}  // namespace kf
