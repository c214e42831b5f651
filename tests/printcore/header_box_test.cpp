// The header box fields and the line-drawing translation.
#include <gtest/gtest.h>

#include <string>

#include "printcore/box_translation.h"
#include "printcore/header_box.h"

namespace kf::test {
namespace {

// The length comes from the caller, never from a terminating zero, so a field that is one byte too
// long or too short shows up in the comparison.
std::string str(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

struct DateCase {
  int year, month, day;
  const char* shown;
};

// Each result is 13 characters wide: five for the month, two for the day padded with a blank, then
// the year between blanks. Months above 12 replace the whole field with the BOGUS text, while
// month 0 only leaves its five columns blank and keeps day and year.
TEST(HeaderBox, Dates) {
  for (const DateCase& c : {DateCase{2026, 12, 22, "Dec. 22 2026 "}, DateCase{1980, 1, 5, "Jan.  5 1980 "},
                            DateCase{2024, 5, 31, "May  31 2024 "},
                            DateCase{2025, 6, 1, "June  1 2025 "}, DateCase{2025, 7, 4, "July  4 2025 "}, DateCase{2107, 13, 1, "BOGUS DATE   "},
                            DateCase{2000, 15, 9, "BOGUS DATE   "}, DateCase{1999, 0, 3, "      3 1999 "}}) {
    const auto d = headerDate(c.year, c.month, c.day);
    EXPECT_EQ(str(d.data(), d.size()), c.shown) << c.year << "-" << c.month;
  }
}

struct TimeCase {
  int hour, minute;
  const char* shown;
};

// Hour 0 is shown as 12 AM and hour 12 as 12 PM; from 13 on 12 is subtracted, so 13:07 becomes
// 1:07 PM.
TEST(HeaderBox, TimesOnTheTwelveHourClock) {
  for (const TimeCase& c : {TimeCase{0, 5, " 12:05 AM"}, TimeCase{9, 30, "  9:30 AM"}, TimeCase{11, 59, " 11:59 AM"},
                            TimeCase{12, 0, " 12:00 PM"}, TimeCase{13, 7, "  1:07 PM"}, TimeCase{23, 45, " 11:45 PM"}}) {
    const auto t = headerTime(c.hour, c.minute);
    EXPECT_EQ(str(t.data(), t.size()), c.shown) << c.hour;
  }
}

TEST(HeaderBox, FileDateFieldsFromTheDosWords) {
  // 14 July 2023 (43 years after 1980), 18:26; and a damaged month 14.
  const LocalTime now{2026, 1, 2, 5, 8, 9, 0, 0};
  const DosDateTime good{static_cast<uint16_t>(18 << 11 | 26 << 5), static_cast<uint16_t>(43 << 9 | 7 << 5 | 14)};
  // The month has four bits in the date word, so 14 can be stored and has to be caught when it is
  // shown. The time word is sound and must still print as 7:00 AM.
  const DosDateTime bogus{static_cast<uint16_t>(7 << 11), static_cast<uint16_t>(43 << 9 | 14 << 5 | 1)};
  const uint8_t name[] = "a.txt";
  auto box = buildHeaderBox(name, now, good, nullptr);
  // A box line is 80 bytes with its CR LF, so 240 starts the fourth line and 78 leaves the line
  // end out. The literal is split before File because a hex escape would otherwise take the F as
  // another digit.
  EXPECT_EQ(str(box.data() + 240, 78),
            "\xB3 Current date: \xB3 Jan.  2 2026   8:09 AM  \xB3" "File Date:\xB3 July 14 2023   6:26 PM\xB3");
  box = buildHeaderBox(name, now, bogus, nullptr);
  EXPECT_EQ(str(box.data() + 240 + 55, 23), "BOGUS DATE     7:00 AM\xB3");
}

// The name field starts 18 bytes into the second line. Of the 77 characters given, 55 are kept: 7
// of the path and 48 of the x's, then four blanks and the frame.
TEST(HeaderBox, NameFieldIsCutAndUpperCased) {
  const std::string longName = "c:\\dir\\" + std::string(70, 'x');
  const auto box = buildHeaderBox(reinterpret_cast<const uint8_t*>(longName.c_str()), {}, {}, nullptr);
  EXPECT_EQ(str(box.data() + 80 + 18, 60), "C:\\DIR\\" + std::string(48, 'X') + "    \xB3");
}

// The translation table as the twelve frame characters replace the code
// page 437 characters, written out apart from the code.
TEST(BoxTranslation, EveryByteGoesToItsEntry) {
  const uint8_t boxChars[] = "ABCDEFGHIJKL";
  const std::string entries[11] = {"\xDA\xD5\xC9\xD6", "\xBF\xB8\xBB\xB7", "\xC0\xD4\xC8\xD3", "\xD9\xBE\xBC\xBD",
                                   "\xC5\xD8\xCE\xD7", "\xB3\xBA",         "\xC4\xCD",         "\xC3\xC6\xCC\xC7",
                                   "\xB4\xB5\xB9\xB6", "\xC2\xD1\xCB\xD2", "\xC1\xCF\xCA\xD0"};
  char expected[256];
  // Bytes from 0x7F up start as the twelfth character; the loop below then overwrites those that
  // have an entry of their own.
  for (int b = 0; b < 256; ++b) expected[b] = b < 0x7F ? static_cast<char>(b) : 'L';
  int lineDrawing = 0;
  for (int e = 0; e < 11; ++e)
    for (char c : entries[e]) {
      // Without the cast, a char above 0x7F would be a negative index where char is signed.
      expected[static_cast<uint8_t>(c)] = static_cast<char>('A' + e);
      ++lineDrawing;
    }
  // 0xB3 to 0xDA are 40 codes. With 40 entries and none of those codes left at L, as the last loop
  // checks, each code has exactly one entry.
  EXPECT_EQ(lineDrawing, 40);
  const auto table = boxTranslationTable(boxChars);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(table[b], static_cast<uint8_t>(expected[b])) << std::hex << b;
    EXPECT_EQ(translateBoxChar(static_cast<uint8_t>(b), boxChars), table[b]);
  }
  // All of 0xB3 to 0xDA are line-drawing characters.
  for (int b = 0xB3; b <= 0xDA; ++b) EXPECT_NE(table[b], 'L') << std::hex << b;
}

TEST(BoxTranslation, TheHeaderFrameUsesTheSet) {
  const uint8_t boxChars[] = "+++++|-++++#";
  // The sixth character of the set draws vertical lines and the seventh horizontal ones.
  const auto box = buildHeaderBox(reinterpret_cast<const uint8_t*>("x"), {}, {}, boxChars);
  EXPECT_EQ(str(box.data(), 80), "+" + std::string(15, '-') + "+" + std::string(60, '-') + "+\r\n");
  EXPECT_EQ(box[80], '|');
}

}  // namespace
}  // namespace kf::test
