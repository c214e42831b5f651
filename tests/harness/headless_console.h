#pragma once
// A console without a terminal: input comes from a queue that a test fills,
// time is a virtual clock that only sleeps advance, and the bell is counted.
#include <cstdint>
#include <deque>
#include <functional>

#include "platform/console.h"

namespace kf {

class HeadlessConsole : public Console {
 public:
  // The wall-clock time at virtual time 0 unless told otherwise: a fixed
  // moment, so that nothing the program shows depends on the real date.
  static constexpr LocalTime defaultStart{2026, 12, 22, 2, 10, 30, 0, 0};

  HeadlessConsole();

  void present(const VideoMemory& video, PointerCell pointer) override;
  std::optional<InputEvent> nextEvent(int timeoutMs) override;
  // The devices are real and waited for in real time, in short slices
  // between which the queue (and nextEvent(0)) is looked at; the virtual
  // clock does not move.
  bool waitInputOrDevices(std::span<const DeviceWait> waits, int timeoutMs) override;
  void bell() override { ++beeps_; }
  uint64_t monotonicMs() override { return clockMs_; }
  LocalTime localTime() override;
  void sleepMs(int ms) override { clockMs_ += ms > 0 ? static_cast<uint64_t>(ms) : 0; }
  bool monochrome() const override { return monochrome_; }
  // Counts the stops; the program goes on at once.
  void suspend() override { ++suspends_; }

  void setMonochrome(bool on) { monochrome_ = on; }
  // The wall-clock time at virtual time 0.
  void setStartTime(const LocalTime& t);

  void feed(const InputEvent& e) { queue_.push_back(e); }
  // An event that arrives once the virtual clock reaches `atMs` (a slow
  // hand: a button let go some time after it was pressed).
  void feedAt(uint64_t atMs, const InputEvent& e);
  // An event that arrives at the first look for input at which `condition`
  // holds: a key pressed once the user sees something happen while the
  // program is busy. The condition runs on the program's thread.
  void feedWhen(std::function<bool()> condition, const InputEvent& e);
  bool queueEmpty() const { return queue_.empty(); }

  // Called when the program waits for input without a time limit and
  // nothing is queued: the test looks at the screen and feeds more, or ends
  // the run. A wait with a time limit passes that much virtual time instead.
  void setIdleHandler(std::function<void()> handler) { onIdle_ = std::move(handler); }
  // Called with every screen the program shows.
  void setPresentHandler(std::function<void(const VideoMemory&, PointerCell)> handler) {
    onPresent_ = std::move(handler);
  }

  int beeps() const { return beeps_; }
  uint64_t presents() const { return presents_; }
  PointerCell lastPointer() const { return pointer_; }
  int suspends() const { return suspends_; }
  // How long the last wait for input could last (Console::waitForever, or
  // a limit in milliseconds).
  int lastWaitTimeout() const { return lastWaitTimeout_; }
  // How often the program looked for input (or waited with a time limit)
  // between its last two waits without one: a few for each turn of a loop
  // that waits, where a loop that spins makes thousands.
  uint64_t looksBeforeLastWait() const { return looksBeforeLastWait_; }
  // With a limit, that many looks in a row without a wait count as one:
  // the test gets control (and can end the run) instead of the program
  // spinning on for ever.
  void setSpinLimit(uint64_t looks) { spinLimit_ = looks; }

 private:
  void takeDueEvents();

  std::deque<InputEvent> queue_;
  std::deque<std::pair<uint64_t, InputEvent>> timed_;  // in order of their time
  std::deque<std::pair<std::function<bool()>, InputEvent>> awaited_;  // in order of feeding
  std::function<void()> onIdle_;
  std::function<void(const VideoMemory&, PointerCell)> onPresent_;
  uint64_t clockMs_ = 0;
  int64_t startEpoch_ = 0;
  int beeps_ = 0;
  uint64_t presents_ = 0;
  PointerCell pointer_{};
  bool monochrome_ = false;
  int suspends_ = 0;
  int lastWaitTimeout_ = 0;
  uint64_t looksSinceWait_ = 0;
  uint64_t looksBeforeLastWait_ = 0;
  uint64_t spinLimit_ = 0;
};

}  // namespace kf
