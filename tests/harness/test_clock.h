#pragma once
// The one clock of the headless tests: the virtual clock starts at a fixed
// moment, and the files a test writes carry the virtual clock's time, so
// that a file the test has just made is dated today on any real date, in
// any time zone.
#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "platform/console.h"
#include "harness/headless_console.h"

namespace kf::test {

inline constexpr LocalTime testToday = HeadlessConsole::defaultStart;

// The host time of a local date and time, in the zone the program reads
// file times in. A time a DST change skips moves on past the gap.
inline std::time_t hostTimeOf(const LocalTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

// Gives a file (not the file a link names) the local time `t`.
inline bool stampFile(const std::filesystem::path& path, const LocalTime& t) {
  const std::time_t when = hostTimeOf(t);
  const timespec times[2] = {{when, 0}, {when, 0}};
  return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Gives a file the host's present time, for a file that must look just
// written to what the program measures by the host clock (the age of a
// temporary file, say) rather than by the virtual one.
inline bool stampNow(const std::filesystem::path& path) {
  const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
  return utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace kf::test
