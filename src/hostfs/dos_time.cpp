// DOS date and time words: two-second steps from 1980 to 2107, local time.
#include <ctime>

#include "hostfs/dos.h"

namespace kf {

namespace {
// The date word keeps the year as an offset from 1980 in its top seven bits, so 127 is the largest
// offset and 2107 the last year.
constexpr int firstYear = 1980, lastYear = 2107;
constexpr DosDateTime earliest{0, (1 << 5) | 1};                                               // 1980-01-01 00:00:00
constexpr DosDateTime latest{(23 << 11) | (59 << 5) | 29, ((lastYear - firstYear) << 9) | (12 << 5) | 31};  // 2107-12-31 23:59:58
}  // namespace

DosDateTime toDosDateTime(int64_t epochSeconds) {
  std::time_t t = static_cast<std::time_t>(epochSeconds);
  std::tm tm{};
  // When no calendar time can be made, the sign of the input tells which end of the range to clamp
  // to.
  if (!localtime_r(&t, &tm)) return epochSeconds < 0 ? earliest : latest;
  int year = tm.tm_year + 1900;
  if (year < firstYear) return earliest;
  if (year > lastYear) return latest;
  DosDateTime out;
  // Capped so that the halved value stays at 29 or below.
  int seconds = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second
  // For example, 13:45:31 packs as 26624 + 1440 + 15 = 6DAFh, and the odd second is lost.
  out.time = static_cast<uint16_t>((tm.tm_hour << 11) | (tm.tm_min << 5) | (seconds / 2));
  out.date = static_cast<uint16_t>(((year - firstYear) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
  return out;
}

int64_t fromDosDateTime(DosDateTime when) {
  std::tm tm{};
  tm.tm_year = firstYear + (when.date >> 9) - 1900;
  // A zero date word gives month -1 and day 0, which mktime carries back to 30 November 1979.
  tm.tm_mon = ((when.date >> 5) & 0x0F) - 1;
  tm.tm_mday = when.date & 0x1F;
  tm.tm_hour = when.time >> 11;
  tm.tm_min = (when.time >> 5) & 0x3F;
  tm.tm_sec = (when.time & 0x1F) * 2;
  tm.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace kf
