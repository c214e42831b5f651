#pragma once
// Folders made for the file list tests, and the list read back from the
// screen.
#include <sys/time.h>

#include <ctime>
#include <string>
#include <vector>

#include "harness/test_app.h"

namespace kf::test {

inline AppOptions startingIn(const std::string& folder) {
  AppOptions options;
  options.startFolder = folder;
  return options;
}

// The day the headless console calls today (AppOptions default).
constexpr int todayYear = testToday.year, todayMonth = testToday.month, todayDay = testToday.day;

// Sets a file's modification time to a local date and time.
inline void setFileTime(const TestApp& t, const std::string& relative, int year, int month, int day, int hour = 10,
                        int minute = 31) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_isdst = -1;
  const time_t when = mktime(&tm);
  const timeval times[2] = {{when, 0}, {when, 0}};
  utimes(t.hostPath(relative).c_str(), times);
}

// Dates a folder back: the file services list a folder that changed in the
// last moments afresh at every look, which makes big folders slow to page.
inline void settleFolder(const TestApp& t, const std::string& relative) {
  const timeval past[2] = {{1000000000, 0}, {1000000000, 0}};
  utimes(t.hostPath(relative).c_str(), past);
}

// A file dated long before today, so that it shows as a plain file.
inline void writeOldFile(TestApp& t, const std::string& relative, const std::string& content = "text\r\n") {
  t.writeFile(relative, content);
  setFileTime(t, relative, 2020, 6, 15);
}

// Names NAME001.TXT, NAME002.TXT ... as plain files.
inline std::vector<std::string> writeNumberedFiles(TestApp& t, const std::string& stem, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%s%03d.TXT", stem.c_str(), i);
    writeOldFile(t, name);
    names.push_back(name);
  }
  return names;
}

// The screen position of entry k (from 0) of a page.
inline int cellRow(int k) { return 5 + k % 19; }
inline int cellCol(int k) { return 1 + 13 * (k / 19); }

// The name shown in the cell at (row, col), without its NUL and blanks.
inline std::string nameIn(const TestApp& t, int row, int col) {
  std::string name;
  for (char c : t.text(row, col, 12)) {
    if (c == '\0' || c == ' ') break;
    name.push_back(c);
  }
  return name;
}
inline std::string nameOfEntry(const TestApp& t, int k) { return nameIn(t, cellRow(k), cellCol(k)); }
inline uint8_t glyphIn(const TestApp& t, int row, int col) { return t.charAt(row, col + 12); }

// The names of the page on screen in list order, up to the first empty cell.
inline std::vector<std::string> pageNames(const TestApp& t) {
  std::vector<std::string> names;
  for (int k = 0; k < 114; ++k) {
    std::string name = nameOfEntry(t, k);
    if (name.empty()) break;
    names.push_back(name);
  }
  return names;
}

// Whether the 13 cells of a name cell all have attribute `attr`.
inline bool cellColoured(const TestApp& t, int row, int col, uint8_t attr) {
  for (int i = 0; i < 13; ++i)
    if (t.attrAt(row, col + i) != attr) return false;
  return true;
}

// Where the bar is: the first name cell painted in the cursor colour.
struct CellPos {
  int row = -1, col = -1;
  bool operator==(const CellPos&) const = default;
};
inline CellPos barCell(const TestApp& t) {
  for (int k = 0; k < 114; ++k)
    if (cellColoured(t, cellRow(k), cellCol(k), 0x6E)) return {cellRow(k), cellCol(k)};
  return {};
}

}  // namespace kf::test
