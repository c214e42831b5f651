#pragma once
// The framed block of six lines that opens every printed file: the file
// name, the date and time of printing and the file's own date and time.
#include <array>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "hostfs/dos.h"

namespace kf {

constexpr size_t headerBoxBytes = 5 * 80 + 2;  // five framed lines and an empty one, each with CR LF

// The bytes of the box. `name` is zero-terminated (at most 55 characters
// are used, upper-cased); with `boxChars` the frame is translated.
std::array<uint8_t, headerBoxBytes> buildHeaderBox(const uint8_t* name, const LocalTime& printedAt,
                                                   DosDateTime fileTime, const uint8_t* boxChars);

// The name the box shows for `name`, the name the job opens (up to its zero
// or `size` bytes): the host name behind an 8.3 alias, in code page 437.
std::string headerBoxName(Dos& dos, const uint8_t* name, size_t size);

// "Jan. 5 2026 " style date (13 columns) and " 3:07 PM" style time (9).
std::array<uint8_t, 13> headerDate(int year, int month, int day);
std::array<uint8_t, 9> headerTime(int hour, int minute);

}  // namespace kf
