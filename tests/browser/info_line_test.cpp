/*
 * Checks row 1 of the main screen, which describes the entry under the bar and shows the free
 * space at its right end. Tests that need files create and date them first, then call
 * startToMainScreen, which lists the folder and puts the bar on the first entry; the cells are
 * then read back by row and column. The tests at the end call the number and date helpers
 * directly, without a screen.
 */
#include "browser/info_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "browser_test_support.h"
#include "harness/test_names.h"

namespace kf::test {
namespace {

// A file of `size` bytes without writing them (a hole).
void makeFileOfSize(TestApp& t, const std::string& name, uint64_t size) {
  t.writeFile(name, "");
  // truncate resizes only a file that exists, hence the empty write first. A failed ASSERT_EQ
  // returns from this helper alone, so the calling test still runs on.
  ASSERT_EQ(truncate(t.hostPath(name).c_str(), static_cast<off_t>(size)), 0);
}

struct SizeCase {
  uint64_t size;
  std::string shown;  // columns 29 to 36
};

class InfoLineSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(InfoLineSize, ShowsTheSizeInEightColumns) {
  TestApp t;
  makeFileOfSize(t, "DATA.BIN", GetParam().size);
  setFileTime(t, "DATA.BIN", 2026, 1, 15, 9, 5);
  t.startToMainScreen();
  EXPECT_EQ(t.text(1, 1, 12), std::string("DATA.BIN") + std::string(4, ' '));
  EXPECT_EQ(t.text(1, 19, 10), "FILE SIZE:");
  EXPECT_EQ(t.text(1, 29, 8), GetParam().shown);
}

// Short sizes are filled with zeros to four digits, so 123 reads 0123. The largest case is
// 5368709120K, too wide as well, so it moves up one more unit to 5242880M.
INSTANTIATE_TEST_SUITE_P(Sizes, InfoLineSize,
                         ::testing::Values(SizeCase{0, "    0000"}, SizeCase{123, "    0123"},
                                           SizeCase{10023, "   10023"}, SizeCase{1234567, " 1234567"},
                                           SizeCase{99999999, "99999999"},
                                           // Too big for eight digits: in whole K (1024 bytes), never cut.
                                           SizeCase{150000000, " 146484K"},
                                           SizeCase{uint64_t{5} << 40, "5242880M"}),
                         namedBy([](const SizeCase& c) { return std::to_string(c.size) + " bytes"; }));

TEST(InfoLine, ShowsNameSizeDateAndTimeOfASmallFileInTheHighlightColour) {
  TestApp t;
  t.writeFile("NOTE.TXT", std::string(123, 'x'));
  setFileTime(t, "NOTE.TXT", 2026, 1, 15, 9, 5);
  t.startToMainScreen();
  // Name from column 1, label from 19, size from 29, divider at 38, date from 41, then blanks to
  // 65. The blank after \xBA also ends the hex escape.
  EXPECT_EQ(t.text(1, 1, 65),
            "NOTE.TXT          FILE SIZE:    0123 \xBA  Jan. 15 2026  9:05 AM    ");
  for (int c = 1; c <= 65; ++c) {
    if (c == 38) continue;
    EXPECT_EQ(t.attrAt(1, c), 0x31) << c;
  }
  EXPECT_EQ(t.charAt(1, 38), 0xBA);  // the divider, repainted after the line
  EXPECT_EQ(t.attrAt(1, 38), 0x07);
}

struct TimeCase {
  int year, month, day, hour, minute;
  std::string shown;  // columns 41 to 61
};

class InfoLineTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(InfoLineTime, ShowsTheDateAndTheTwelveHourClock) {
  const TimeCase& c = GetParam();
  TestApp t;
  t.writeFile("F.TXT", "x");
  setFileTime(t, "F.TXT", c.year, c.month, c.day, c.hour, c.minute);
  t.startToMainScreen();
  EXPECT_EQ(t.text(1, 41, 21), c.shown);
}

// The years straddle a bit boundary: 2043 is 63 years after 1980, while 2044 is 64 and sets the
// top bit of the packed 16-bit date. Noon and the hour after midnight both read 12, and May has a
// blank where shortened months have a dot.
INSTANTIATE_TEST_SUITE_P(Times, InfoLineTime,
                         ::testing::Values(TimeCase{2043, 12, 31, 23, 59, "Dec. 31 2043 11:59 PM"},
                                           TimeCase{2044, 1, 1, 10, 31, "Jan.  1 2044 10:31 AM"},
                                           TimeCase{2020, 5, 9, 12, 0, "May   9 2020 12:00 PM"},
                                           TimeCase{2020, 6, 30, 0, 7, "June 30 2020 12:07 AM"}),
                         namedBy([](const TimeCase& c) { return c.shown; }));

TEST(InfoLine, AFolderShowsDirectoryOnBlackOnGrey) {
  TestApp t;
  t.makeFolder("SUB");
  t.startToMainScreen();
  EXPECT_EQ(t.text(1, 1, 13), " DIRECTORY \xBA ");
  EXPECT_EQ(t.attrAt(1, 2), 0x70);
  EXPECT_EQ(t.attrAt(1, 65), 0x70);
  // The size label must be absent too, not just overwritten at the left.
  EXPECT_EQ(t.text(1, 19, 10), std::string(10, ' '));
}

TEST(InfoLine, AFileThatVanishedIsNoValidTextFile) {
  TestApp t;
  writeOldFile(t, "A.TXT");
  writeOldFile(t, "B.TXT");
  t.startToMainScreen();
  // The list was read before the removal, so B.TXT still has an entry for the bar to land on.
  std::filesystem::remove(t.hostPath("B.TXT"));
  t.key(keys::down);
  EXPECT_EQ(t.text(1, 1, 31), " This is not a Valid Text File!");
  EXPECT_EQ(t.attrAt(1, 2), 0x6E);
  EXPECT_EQ(t.attrAt(1, 65), 0x6E);
}

TEST(InfoLine, AltIClearsTheLineAndTheFreeSpaceUntilTheFrameIsRedrawn) {
  TestApp t;
  writeOldFile(t, "A.TXT");
  t.startToMainScreen();
  // Without this check the blank field expected below would prove nothing.
  ASSERT_NE(t.text(1, 69, 9), std::string(9, ' '));
  t.key(altKey('I'));
  EXPECT_EQ(t.text(1, 1, 37), std::string(37, ' '));
  EXPECT_EQ(t.text(1, 69, 9), std::string(9, ' '));
  // A key that moves the bar must not bring the line back while it is switched off.
  t.key(keys::down);
  EXPECT_EQ(t.text(1, 1, 12), std::string(12, ' '));
  t.key(altKey('I'));
  EXPECT_EQ(t.text(1, 1, 5), "A.TXT");
}

TEST(InfoLine, TheFreeSpaceFieldIsRightAlignedDigitsOrAUnit) {
  TestApp t;
  t.startToMainScreen();
  const std::string field = t.text(1, 69, 9);
  EXPECT_NE(field.back(), ' ');
  const bool digits = field.find_first_not_of(" 0123456789") == std::string::npos;
  // The amount depends on the host's disk, so only its shape is checked: the first character that
  // is neither blank nor digit must be the last of the nine, and a known unit.
  const bool unit = field.find_first_not_of(" 0123456789", 0) == 8 && std::string("KMGT").find(field.back()) != std::string::npos;
  EXPECT_TRUE(digits || unit) << field;
  EXPECT_EQ(t.attrAt(1, 69), 0x31);
}

// The unit letter counts towards the width and the division drops the remainder: 1000000000 / 1024
// is 976562.5, shown as 976562K.
TEST(FittedFigure, IsExactWhenItFitsAndInWholeUnitsOtherwise) {
  EXPECT_EQ(fittedFigure(0, 9), "        0");
  EXPECT_EQ(fittedFigure(999999999, 9), "999999999");
  EXPECT_EQ(fittedFigure(1000000000, 9), "  976562K");
  EXPECT_EQ(fittedFigure(uint64_t{250} << 30, 9), "  256000M");  // 262144000K does not fit
  EXPECT_EQ(fittedFigure(uint64_t{3} << 50, 8), "3145728G");
}

TEST(SplitDosDateTime, TakesTheFieldsFromTheirBits) {
  // Time word first, then date word. Day 31 and minute 59 reach the top bit of their fields, so a
  // mask that is too narrow would show.
  const FileDateTime t = splitDosDateTime(DosDateTime{(23 << 11) | (59 << 5) | 29, ((2043 - 1980) << 9) | (12 << 5) | 31});
  EXPECT_EQ(t.year, 2043);
  EXPECT_EQ(t.month, 12);
  EXPECT_EQ(t.day, 31);
  EXPECT_EQ(t.hour, 23);
  EXPECT_EQ(t.minute, 59);
}

}  // namespace
}  // namespace kf::test
