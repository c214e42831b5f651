/*
 * Fills a fixed array of 402 bytes from front to back: a BoxWriter appends three rules and two
 * text rows of 80 bytes each, then a bare CR LF. The date and time helpers return arrays of fixed
 * width, so the columns line up whatever the values are. The name is expected in its final code
 * page, which headerBoxName obtains from the host side beforehand.
 */
#include "printcore/header_box.h"

#include <cstring>

#include "hostfs/host_names.h"
#include "printcore/box_translation.h"

namespace kf {

namespace {

constexpr const char* monthNames[12] = {"Jan.", "Feb.", "Mar.", "Apr.", "May ", "June",
                                        "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
constexpr size_t nameColumns = 59;
// At least four blanks are left before the right edge, as the row is padded to nameColumns.
constexpr size_t nameCharacters = 55;

// Appends bytes to the box; frame bytes go through the translation.
class BoxWriter {
 public:
  BoxWriter(std::array<uint8_t, headerBoxBytes>& out, const uint8_t* boxChars) : out_(out), boxChars_(boxChars) {}
  void frame(uint8_t b, int times = 1) {
    // Text, dates and the name bypass this translation, so a name byte from 0x7F up is kept even
    // with a user-defined box set.
    for (int i = 0; i < times; ++i) out_[at_++] = boxChars_ ? translateBoxChar(b, boxChars_) : b;
  }
  void text(const char* s) {
    while (*s) out_[at_++] = static_cast<uint8_t>(*s++);
  }
  template <size_t N>
  void bytes(const std::array<uint8_t, N>& b) {
    for (uint8_t c : b) out_[at_++] = c;
  }
  void byte(uint8_t b) { out_[at_++] = b; }
  void lineEnd() {
    out_[at_++] = 0x0D;
    out_[at_++] = 0x0A;
  }
  // A rule across the box's four columns (15, 25, 10 and 23 wide), with
  // its corners or joins at the edges and between the columns.
  void rule(uint8_t left, uint8_t first, uint8_t second, uint8_t third, uint8_t right) {
    frame(left);
    frame(0xC4, 15);
    frame(first);
    frame(0xC4, 25);
    frame(second);
    frame(0xC4, 10);
    frame(third);
    frame(0xC4, 23);
    frame(right);
    lineEnd();
  }

 private:
  std::array<uint8_t, headerBoxBytes>& out_;
  const uint8_t* boxChars_;
  // Advances without a bound, so the rows must add up to exactly headerBoxBytes.
  size_t at_ = 0;
};

void twoColumns(uint8_t* at, int value, bool blankLeadingZero) {
  at[0] = static_cast<uint8_t>('0' + value / 10 % 10);
  at[1] = static_cast<uint8_t>('0' + value % 10);
  if (blankLeadingZero && at[0] == '0') at[0] = ' ';
}

}  // namespace

std::string headerBoxName(Dos& dos, const uint8_t* name, size_t size) {
  const auto* text = reinterpret_cast<const char*>(name);
  return shownName(dos, std::string(text, strnlen(text, size)));
}

std::array<uint8_t, 13> headerDate(int year, int month, int day) {
  std::array<uint8_t, 13> d;
  // The four month bits of a DOS date can hold 13 to 15, which would index past monthNames.
  if (month > 12) {
    std::memcpy(d.data(), "BOGUS DATE   ", 13);
    return d;
  }
  // A month of 0 has no name; its four columns stay blank.
  std::memcpy(d.data(), month >= 1 ? monthNames[month - 1] : "    ", 4);
  d[4] = ' ';
  twoColumns(&d[5], day, true);
  d[7] = ' ';
  // Fills the year from its last digit backwards: 2026 puts 6 in d[11] and 2 in d[8].
  for (int i = 3, y = year; i >= 0; --i, y /= 10) d[8 + i] = static_cast<uint8_t>('0' + y % 10);
  d[12] = ' ';
  return d;
}

std::array<uint8_t, 9> headerTime(int hour, int minute) {
  std::array<uint8_t, 9> t;
  // Hours past 23 (a damaged time word) keep counting: 24 shows as 12.
  const int shown = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
  // 15:07 becomes "  3:07 PM": the hour loses its leading zero, the minute keeps it.
  t[0] = ' ';
  twoColumns(&t[1], shown, true);
  t[3] = ':';
  twoColumns(&t[4], minute, false);
  t[6] = ' ';
  t[7] = hour < 12 ? 'A' : 'P';
  t[8] = 'M';
  return t;
}

std::array<uint8_t, headerBoxBytes> buildHeaderBox(const uint8_t* name, const LocalTime& printedAt,
                                                   DosDateTime fileTime, const uint8_t* boxChars) {
  std::array<uint8_t, headerBoxBytes> box{};
  BoxWriter w(box, boxChars);

  // The top rule joins only after the first column: the name row has one field.
  w.rule(0xDA, 0xC2, 0xC4, 0xC4, 0xBF);

  w.frame(0xB3);
  w.text(" Filename:     ");
  w.frame(0xB3);
  w.byte(' ');
  size_t n = 0;
  // Only a to z are raised; accented code page 437 letters stay as they are.
  for (; n < nameCharacters && name[n] != 0; ++n) w.byte(name[n] >= 'a' && name[n] <= 'z' ? name[n] - 32 : name[n]);
  for (; n < nameColumns; ++n) w.byte(' ');
  w.frame(0xB3);
  w.lineEnd();

  w.rule(0xC3, 0xC5, 0xC2, 0xC2, 0xB4);

  w.frame(0xB3);
  w.text(" Current date: ");
  w.frame(0xB3);
  w.byte(' ');
  w.bytes(headerDate(printedAt.year, printedAt.month, printedAt.day));
  w.bytes(headerTime(printedAt.hour, printedAt.minute));
  w.text("  ");
  w.frame(0xB3);
  w.text("File Date:");
  w.frame(0xB3);
  w.byte(' ');
  // The shift binds before the mask: 0x5C25 gives 1980 + 46, month 1, day 5, shown as "Jan.  5
  // 2026 ".
  w.bytes(headerDate(1980 + (fileTime.date >> 9), fileTime.date >> 5 & 0x0F, fileTime.date & 0x1F));
  w.bytes(headerTime(fileTime.time >> 11, fileTime.time >> 5 & 0x3F));
  w.frame(0xB3);
  w.lineEnd();

  w.rule(0xC0, 0xC1, 0xC1, 0xC1, 0xD9);

  w.lineEnd();
  return box;
}

}  // namespace kf
