/*
 * Checks the conversions between host and DOS values by calling them directly, with no `Dos`
 * object or host folder. One table maps errno values to DOS error codes, another maps host seconds
 * to packed date and time words, and a last case goes from the words to host time and back.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "hostfs/dos.h"
#include "dos_test_support.h"

namespace kf {
namespace {

TEST(DosErrors, MapsEveryErrnoToItsDosCode) {
  // The columns differ only in the last row: EIO and EPROTO give 0x1E on a read and 0x1D on a
  // write.
  struct Case {
    int err;
    uint16_t onRead;
    uint16_t onWrite;
  } cases[] = {
      {0, 0x00, 0x00},
      {ENOENT, 0x02, 0x02},
      {ENOTDIR, 0x03, 0x03},      {ENAMETOOLONG, 0x03, 0x03}, {ELOOP, 0x03, 0x03},
      {EMFILE, 0x04, 0x04},       {ENFILE, 0x04, 0x04},
      {EACCES, 0x05, 0x05},       {EPERM, 0x05, 0x05},        {EEXIST, 0x05, 0x05},       {ENOTEMPTY, 0x05, 0x05},
      {EISDIR, 0x05, 0x05},       {EBUSY, 0x05, 0x05},        {ETXTBSY, 0x05, 0x05},      {EINVAL, 0x05, 0x05},
      {EAGAIN, 0x05, 0x05},       {ENOTSUP, 0x05, 0x05},      {ENOSPC, 0x05, 0x05},       {EDQUOT, 0x05, 0x05},
      {EFBIG, 0x05, 0x05},
      {EBADF, 0x06, 0x06},
      {ENOMEM, 0x08, 0x08},
      {EXDEV, 0x11, 0x11},
      {EROFS, 0x13, 0x13},
      {ENXIO, 0x15, 0x15},        {ENODEV, 0x15, 0x15},       {ENOMEDIUM, 0x15, 0x15},    {EMEDIUMTYPE, 0x15, 0x15},
      {ESTALE, 0x15, 0x15},       {ETIMEDOUT, 0x15, 0x15},    {ENOTCONN, 0x15, 0x15},     {EHOSTDOWN, 0x15, 0x15},
      {EIO, 0x1E, 0x1D},          {EPROTO, 0x1E, 0x1D},  // anything else is a read or write fault
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dosErrorFromErrno(c.err, DosAccess::read), c.onRead) << "errno " << c.err;
    EXPECT_EQ(dosErrorFromErrno(c.err, DosAccess::write), c.onWrite) << "errno " << c.err;
    // Called without an access kind, the mapping must be the one for reads.
    EXPECT_EQ(dosErrorFromErrno(c.err), c.onRead) << "errno " << c.err;
  }
}

TEST(DosTime, ClampsHostTimesIntoTheDosRange) {
  using test::dosDate;
  using test::dosTime;
  using test::localEpoch;
  // Times outside the range stick to its ends, 1980-01-01 00:00:00 and 2107-12-31 23:59:58.
  // Seconds round down to even, so 31 becomes 30. The two INT64 rows are years too large for the
  // int year of struct tm, so clamping cannot depend on the calendar conversion succeeding.
  struct Case {
    int64_t epoch;
    uint16_t date, time;
  } cases[] = {
      {localEpoch(1975, 6, 1, 12, 0, 0), dosDate(1980, 1, 1), dosTime(0, 0, 0)},
      {localEpoch(1979, 12, 31, 23, 59, 59), dosDate(1980, 1, 1), dosTime(0, 0, 0)},
      {localEpoch(1980, 1, 1, 0, 0, 0), dosDate(1980, 1, 1), dosTime(0, 0, 0)},
      {localEpoch(2024, 2, 29, 13, 45, 31), dosDate(2024, 2, 29), dosTime(13, 45, 30)},  // 2-second steps
      {localEpoch(2107, 12, 31, 23, 59, 59), dosDate(2107, 12, 31), dosTime(23, 59, 58)},
      {localEpoch(2150, 1, 1, 8, 0, 0), dosDate(2107, 12, 31), dosTime(23, 59, 58)},
      {INT64_MIN / 2, dosDate(1980, 1, 1), dosTime(0, 0, 0)},
      {INT64_MAX / 2, dosDate(2107, 12, 31), dosTime(23, 59, 58)},
  };
  for (const Case& c : cases) {
    DosDateTime w = toDosDateTime(c.epoch);
    EXPECT_EQ(w.date, c.date) << c.epoch;
    EXPECT_EQ(w.time, c.time) << c.epoch;
  }
}

TEST(DosTime, ConvertsDosWordsBackToHostTime) {
  // The time word comes first in the initialiser. 42 seconds is even, so the round trip loses
  // nothing, and 2043 lies beyond what a signed 32-bit count of seconds can hold.
  DosDateTime w{test::dosTime(9, 5, 42), test::dosDate(2043, 12, 31)};
  EXPECT_EQ(fromDosDateTime(w), test::localEpoch(2043, 12, 31, 9, 5, 42));
  DosDateTime back = toDosDateTime(fromDosDateTime(w));
  EXPECT_EQ(back.date, w.date);
  EXPECT_EQ(back.time, w.time);
}

}  // namespace
}  // namespace kf
