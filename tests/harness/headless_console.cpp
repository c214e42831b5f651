/*
 * Stands in for the terminal in tests, with input and time both under the test's control. Events
 * wait in a timed list and a conditional list until takeDueEvents moves them to the queue, from
 * which nextEvent hands out the front one. The virtual clock decides which timed events are due
 * and also drives the wall-clock time.
 */
#include "harness/headless_console.h"

#include <chrono>
#include <ctime>

namespace kf {

HeadlessConsole::HeadlessConsole() { setStartTime(defaultStart); }

void HeadlessConsole::setStartTime(const LocalTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // timegm reads the fields as UTC and localTime converts back with gmtime_r, so the host's time
  // zone never shifts the result.
  startEpoch_ = static_cast<int64_t>(timegm(&tm));
}

LocalTime HeadlessConsole::localTime() {
  std::time_t now = static_cast<std::time_t>(startEpoch_ + static_cast<int64_t>(clockMs_ / 1000));
  std::tm tm{};
  gmtime_r(&now, &tm);
  return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday,
                   tm.tm_hour,        tm.tm_min,     tm.tm_sec,  static_cast<int>(clockMs_ % 1000 / 10)};
}

void HeadlessConsole::present(const VideoMemory& video, PointerCell pointer) {
  ++presents_;
  pointer_ = pointer;
  if (onPresent_) onPresent_(video, pointer);
}

void HeadlessConsole::feedAt(uint64_t atMs, const InputEvent& e) {
  // Passing equal times too keeps events for the same moment in feeding order.
  auto at = timed_.begin();
  while (at != timed_.end() && at->first <= atMs) ++at;
  timed_.insert(at, {atMs, e});
}

void HeadlessConsole::feedWhen(std::function<bool()> condition, const InputEvent& e) {
  awaited_.emplace_back(std::move(condition), e);
}

void HeadlessConsole::takeDueEvents() {
  while (!timed_.empty() && timed_.front().first <= clockMs_) {
    queue_.push_back(timed_.front().second);
    timed_.pop_front();
  }
  // Only the front condition is asked: a later one that already holds still waits its turn.
  while (!awaited_.empty() && awaited_.front().first()) {
    queue_.push_back(awaited_.front().second);
    awaited_.pop_front();
  }
}

std::optional<InputEvent> HeadlessConsole::nextEvent(int timeoutMs) {
  if (timeoutMs != 0) lastWaitTimeout_ = timeoutMs;
  if (timeoutMs < 0) {
    looksBeforeLastWait_ = looksSinceWait_;
    looksSinceWait_ = 0;
  } else if (++looksSinceWait_ == spinLimit_) {
    // Looked this often without a wait: taken as one, so that the test sees it.
    looksBeforeLastWait_ = looksSinceWait_;
    looksSinceWait_ = 0;
    if (queue_.empty() && onIdle_) onIdle_();
  }
  takeDueEvents();
  // Waiting with nothing to do: the clock runs on to the next timed event.
  if (queue_.empty() && timeoutMs < 0 && !timed_.empty()) {
    clockMs_ = timed_.front().first;
    takeDueEvents();
  }
  if (queue_.empty() && timeoutMs < 0 && onIdle_) onIdle_();
  if (queue_.empty()) {
    // The whole timeout passes even if a timed event falls within it: at clock 100, a wait of 50
    // returns nothing, and an event set for 120 comes with the next call.
    if (timeoutMs > 0) clockMs_ += static_cast<uint64_t>(timeoutMs);
    return std::nullopt;
  }
  InputEvent e = queue_.front();
  queue_.pop_front();
  return e;
}

}  // namespace kf

namespace kf {

bool HeadlessConsole::waitInputOrDevices(std::span<const DeviceWait> waits, int timeoutMs) {
  constexpr int sliceMs = 5;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  for (;;) {
    if (!queue_.empty()) return false;
    // An event a test hands in while the program is busy.
    if (std::optional<InputEvent> e = nextEvent(0)) {
      // nextEvent has taken the event off the queue; back at the front, it is the next one the
      // caller reads.
      queue_.push_front(*e);
      return false;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A timeout of zero or less gets here on the first pass, so the devices are still polled once.
    if (left.count() <= 0) return pollDevices(waits, 0);
    if (pollDevices(waits, static_cast<int>(std::min<long long>(left.count(), sliceMs)))) return true;
  }
}

}  // namespace kf
