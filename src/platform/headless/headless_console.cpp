#include "platform/headless/headless_console.h"

#include <ctime>

namespace kf {

HeadlessConsole::HeadlessConsole() { setStartTime(LocalTime{2026, 12, 22, 2, 10, 30, 0, 0}); }

void HeadlessConsole::setStartTime(const LocalTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // Read as UTC here and turned back with gmtime_r, so the host's time zone does not shift the
  // result. The weekday and hundredths in `t` are not used.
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

std::optional<InputEvent> HeadlessConsole::nextEvent(int timeoutMs) {
  if (timeoutMs != 0) lastWaitTimeout_ = timeoutMs;
  if (queue_.empty() && timeoutMs < 0 && onIdle_) onIdle_();
  if (queue_.empty()) {
    if (timeoutMs > 0) clockMs_ += static_cast<uint64_t>(timeoutMs);
    return std::nullopt;
  }
  InputEvent e = queue_.front();
  queue_.pop_front();
  return e;
}

}  // namespace kf
