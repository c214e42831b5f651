/*
 * Draws the details of the entry under the bar, and the free disk space, straight into the cells
 * of one screen row. showInfoLine reads the name from the screen into the shared search area, asks
 * DOS what it is, and then draws a directory line, a file line or an error line. readFileDateTime
 * and computeFreeSpace store their results in public fields, from which the drawing methods take
 * them, so reading has to come before drawing.
 */
#include "browser/info_line.h"

#include "browser/list_grid.h"
#include "hostfs/host_names.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {

constexpr int infoRow = 1;
constexpr int lineFirstCol = 1, lineLastCol = 65;
constexpr int freeSpaceCol = 69;
constexpr int sizeCol = 28;         // the five-digit part; its first column is overwritten
constexpr int sizeVisibleCol = 29;  // the eight columns that stay visible
constexpr int dateCol = 41;
// The name runs up to the column before "FILE SIZE:"; a directory's name
// follows "DIRECTORY " and its divider and stops before the divider at 38.
constexpr size_t fileNameWidth = 17;
constexpr int directoryNameCol = 14;
constexpr size_t directoryNameWidth = 23;
constexpr uint8_t directoryLineAttr = 0x70;
constexpr uint64_t exactSizeLimit = 100000000;       // eight digits
constexpr uint64_t exactFreeSpaceLimit = 1000000000;  // nine digits

constexpr const char* monthNames[13] = {"",     "Jan.", "Feb.", "Mar.", "Apr.", "May ", "June",
                                        "July", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

}  // namespace

// The date word holds year since 1980, month and day in 7, 4 and 5 bits; the time word holds hour
// and minute in its top 5 and next 6 bits, and the seconds are dropped. Time 0x6CA0 gives 13:37.
// Nothing is range-checked, so month can come out as 0 or 13 to 15.
FileDateTime splitDosDateTime(DosDateTime when) {
  FileDateTime t;
  t.year = static_cast<uint16_t>(1980 + (when.date >> 9));
  t.month = static_cast<uint8_t>((when.date >> 5) & 0x0F);
  t.day = static_cast<uint8_t>(when.date & 0x1F);
  t.hour = static_cast<uint8_t>(when.time >> 11);
  t.minute = static_cast<uint8_t>((when.time >> 5) & 0x3F);
  return t;
}

// Each step divides by 1024 and cuts off the fraction. 123456789 in 8 columns has 9 digits, so it
// becomes 120563K with one blank in front.
std::string fittedFigure(uint64_t value, int width) {
  std::string digits = std::to_string(value);
  constexpr char units[] = {'K', 'M', 'G', 'T', 'P', 'E'};
  for (size_t u = 0; static_cast<int>(digits.size()) > width && u < sizeof units; ++u) {
    value /= 1024;
    digits = std::to_string(value) + units[u];
  }
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), ' ');
  return digits;
}

InfoLine::InfoLine(Screen& screen, Dos& dos, SettingsBlock& settings, SearchArea& search)
    : screen_(screen), dos_(dos), settings_(settings), search_(search) {}

void InfoLine::writeText(int row, int col, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    screen_.writeCharAttr(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]), screen_.CurrentAttr);
}

// Stops at column 65 so that the free space figure at the right end survives each new entry.
void InfoLine::clearLine(uint8_t attr) {
  screen_.hideMouse();
  for (int c = lineFirstCol; c <= lineLastCol; ++c) screen_.writeCharAttr(infoRow, c, ' ', attr);
  screen_.showMouse();
}

// 42 in width 3 prints a blank, then 4 and 2. Zero without zeroFill leaves the whole field blank,
// which showSize uses for the upper half of a small size. CursorPos ends just behind the field, so
// a second call continues the number.
void InfoLine::printNumber(uint32_t value, int width, bool zeroFill) {
  if (width < 1 || width > 5) width = 5;
  uint32_t divisor = 1;
  for (int i = 1; i < width; ++i) divisor *= 10;
  bool started = false;
  screen_.locateOutput();
  for (; divisor > 0; divisor /= 10) {
    const uint32_t digit = value / divisor;
    value %= divisor;
    if (digit != 0) started = true;
    screen_.putChar(started || zeroFill ? static_cast<uint8_t>('0' + digit % 10) : ' ');
    ++screen_.CursorPos.col;
  }
}

void InfoLine::showInfoLine(uint8_t errorAttr) {
  const ScreenStateGuard saved(screen_);
  readNameAt(screen_, search_.name());
  const std::string name = search_.nameString();

  auto notValid = [&] {
    screen_.CurrentAttr = errorAttr;
    clearLine(errorAttr);
    writeText(infoRow, 2, "This is not a Valid Text File!");
  };

  DosResult<uint8_t> attributes = dos_.getAttributes(name);
  if (!attributes.ok()) {
    notValid();
  } else if (attributes.value == dosAttr::directory) {
    screen_.CurrentAttr = directoryLineAttr;
    clearLine(directoryLineAttr);
    writeText(infoRow, 2, "DIRECTORY \xBA");
    const std::string shown = shownName(dos_, name);
    if (shown != name) writeText(infoRow, directoryNameCol, shown.substr(0, directoryNameWidth));
  } else {
    DosResult<uint16_t> file = dos_.open(name, OpenMode::read);
    DosResult<uint64_t> size;
    if (file.ok()) {
      // Seeking to the end with offset 0 returns the length of the file. The handle is closed
      // before the result is judged, so a failed seek does not leave it open.
      size = dos_.seek(file.value, 0, SeekFrom::end);
      dos_.close(file.value);
    }
    if (!file.ok() || !size.ok()) {
      notValid();
    } else {
      screen_.CurrentAttr = settings_.hiliteAttr;
      clearLine(settings_.hiliteAttr);
      showSize(size.value);
      // An alias shows as the host name behind it.
      writeText(infoRow, 1, shownName(dos_, name).substr(0, fileNameWidth));
      // Must follow showSize: the label covers columns 19 to 28, and its colon replaces the
      // leading blank of the size field.
      writeText(infoRow, 19, "FILE SIZE:");
      readFileDateTime();
      showDateTime();
    }
  }
}

// The number is printed in two parts because printNumber handles five digits at most. 1234567
// splits into 123 and 4567; the second part is zero-filled so that inner zeros are not lost. Below
// the limit the upper part has at most four digits, which keeps column 28 blank.
void InfoLine::showSize(uint64_t size) {
  if (size < exactSizeLimit) {
    screen_.CursorPos = {infoRow, sizeCol};
    printNumber(static_cast<uint32_t>(size / 10000), 5, false);
    printNumber(static_cast<uint32_t>(size % 10000), 4, true);
  } else {
    writeText(infoRow, sizeVisibleCol, fittedFigure(size, 8));
  }
}

void InfoLine::showDateTime() {
  const FileDateTime& t = fileDate;
  screen_.CursorPos = {infoRow, dateCol};
  auto text = [&](const char* s) {
    writeText(infoRow, screen_.CursorPos.col, s);
    screen_.CursorPos.col = static_cast<uint8_t>(screen_.CursorPos.col + std::char_traits<char>::length(s));
  };
  // The month comes from four bits and can reach 15, while monthNames ends at index 12.
  if (t.month > 12) {
    text("BOGUS DATE!");
  } else {
    text(monthNames[t.month]);
    text(" ");
    printNumber(t.day, 2, false);
    text(" ");
    printNumber(t.year, 4, true);
  }
  text(" ");
  // Hour 0 shows as 12 AM, 12 as 12 PM and 13 as 1 PM.
  const int hour12 = t.hour == 0 ? 12 : t.hour > 12 ? t.hour - 12 : t.hour;
  printNumber(static_cast<uint32_t>(hour12), 2, false);
  text(":");
  printNumber(t.minute, 2, true);
  text(" ");
  text(t.hour < 12 ? "AM" : "PM");
}

// Unlike clearLine, this reaches column 78 and wipes the free space figure too.
void InfoLine::clearInfoLine() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(infoRow, 1, infoRow, 78);
  screen_.CurrentAttr = settings_.listAttr;
  screen_.clearWindow();
}

// Switching on only sets the flag and draws nothing. showInfoLine does not test the flag, so its
// callers have to.
void InfoLine::toggleInfoDisplay() {
  if (infoDisplayOn) {
    infoDisplayOn = false;
    clearInfoLine();
  } else {
    infoDisplayOn = true;
  }
}

// The DOS call counts drives from 1 = A and takes 0 as the current drive, hence the + 1. On
// failure freeBytes keeps its earlier value.
bool InfoLine::computeFreeSpace(uint8_t drive) {
  DosResult<DiskSpace> space = dos_.freeDiskSpace(static_cast<uint8_t>(drive + 1));
  if (!space.ok()) {
    screen_.beep();
    screen_.beep();
    return false;
  }
  freeBytes = space.value.freeBytes;
  return true;
}

void InfoLine::showFreeSpace() {
  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = settings_.hiliteAttr;
  computeFreeSpace(dos_.currentDisk());
  if (freeBytes < exactFreeSpaceLimit) {
    screen_.CursorPos = {infoRow, freeSpaceCol};
    printNumber(static_cast<uint32_t>(freeBytes / 10000), 5, false);
    printNumber(static_cast<uint32_t>(freeBytes % 10000), 4, true);
  } else {
    writeText(infoRow, freeSpaceCol, fittedFigure(freeBytes, 9));
  }
}

// The new date goes both to the search area and to fileDate; on failure both stay as they were.
bool InfoLine::readFileDateTime() {
  DosResult<uint16_t> file = dos_.open(search_.nameString(), OpenMode::read);
  if (!file.ok()) return false;
  DosResult<DosDateTime> when = dos_.getFileDateTime(file.value);
  dos_.close(file.value);
  if (!when.ok()) return false;
  search_.setDateTime(when.value);
  fileDate = splitDosDateTime(when.value);
  return true;
}

}  // namespace kf
