// The frame around the list: the menu bar, the header with the path, the
// ROOT label, the status line with its indicators and the Page Dn hint.
#include <cstring>

#include "browser/browser.h"
#include "browser/menu_bar.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr uint8_t frameLine = 0xCD, frameJunction = 0xCB;
constexpr int statusRow = 24;
constexpr int pathCol = 32;
constexpr size_t pathWidth = 47;  // columns 32 to 78, inside the frame corner
constexpr int blinkCol = 70, soundCol = 72, autoMarkCol = 74, lineNumbersCol = 76, filterCol = 78;

// Any value above 2 reads as III.
const char* pmodeText(uint8_t pmode) {
  switch (pmode) {
    case 0: return "0";
    case 1: return "I";
    case 2: return "II";
    default: return "III";
  }
}
}  // namespace

// Keeps the end of the path, where the current folder stands. ABCDEFGHIJKL in width 10 becomes
// ...FGHIJKL. The width must be at least 3, since width - 3 is unsigned and would wrap.
std::string fitPath(const std::string& path, size_t width) {
  if (path.size() <= width) return path;
  return "..." + path.substr(path.size() - (width - 3));
}

void Browser::showPageDnHint() {
  const ScreenStateGuard saved(screen_);
  screen_.hideMouse();
  screen_.CurrentAttr = settings_.markAttr;
  screen_.printAt(4, 1, "[~Page Dn~]");
  screen_.showMouse();
}

// DOS reports the root directory as an empty path, so the label is left out there; on later pages
// row 5 belongs to the names alone.
void Browser::drawRootLabel() {
  DosResult<std::string> dir = dos_.getCurrentDirectory(0);
  if (dir.ok() && !dir.value.empty() && firstPageShown) writeText(5, 1, ".  ROOT    ", settings_.hiliteAttr);
}

// Relies on the page having been drawn already: firstPageShown decides on the ROOT label, and
// nextToShow, one past the last entry drawn, decides on the Page Dn hint.
void Browser::drawListFrame() {
  const ScreenStateGuard saved(screen_);
  screen_.hideMouse();
  for (int c = 0; c < 80; ++c) screen_.writeCharAttr(3, c, ' ', settings_.normalAttr);
  screen_.setWindow(0, 0, 24, 79);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.printAt(2, 0, menuBarMarkup().c_str());
  // The junction of row 0 stands where a long path runs on: it goes only
  // where the frame line shows.
  if (screen_.readCharAt(0, 38) == frameLine) screen_.writeCharAttr(0, 38, frameJunction, settings_.normalAttr);
  info.showFreeSpace();
  drawRootLabel();
  drawStatusLine();
  if (nextToShow > listGrid::cellsPerPage) showPageDnHint();
  screen_.showMouse();
}

// drawHeader shows this stored copy and does not ask DOS for the path, so a change of directory
// needs a new fetch before the header is drawn. One byte is held back for the closing NUL, and a
// longer path is cut.
void Browser::fetchHeaderPath() {
  headerPath.fill(' ');
  DosResult<std::string> dir = dos_.getCurrentDirectory(0);
  const std::string& path = dir.value;
  const size_t n = std::min(path.size(), headerPath.size() - 1);
  std::memcpy(headerPath.data(), path.data(), n);
  headerPath[n] = 0;
}

// The drive letter is asked from DOS on each call, while the path comes from headerPath.
void Browser::drawHeader() {
  const ScreenStateGuard saved(screen_);
  screen_.skipSpaces = true;
  screen_.CurrentAttr = settings_.markAttr;
  screen_.printAt(0, 12, "            PATH:");
  screen_.writeCharAttr(0, 29, static_cast<uint8_t>('A' + dos_.currentDisk()), settings_.markAttr);
  screen_.writeCharAttr(0, 30, ':', settings_.markAttr);
  screen_.writeCharAttr(0, 31, '\\', settings_.markAttr);
  const auto* p = reinterpret_cast<const char*>(headerPath.data());
  const std::string path = fitPath(std::string(p, strnlen(p, headerPath.size())), pathWidth);
  // Blanks in the path are not written, so the cell keeps what was there before.
  for (size_t i = 0; i < path.size(); ++i)
    if (path[i] != ' ')
      screen_.writeCharAttr(0, pathCol + static_cast<int>(i), static_cast<uint8_t>(path[i]), settings_.markAttr);
  screen_.skipSpaces = false;
  screen_.printAt(0, 1, " KESTRAFON V5.6");
}

// The glyph is drawn in either state and only its colour tells on from off. The on colour is
// cursorAttr, so a lit indicator blinks when that colour has its blink bit set.
void Browser::drawGlyph(int col, bool on, uint8_t glyph) {
  screen_.hideMouse();
  screen_.writeCharAttr(statusRow, col, glyph, on ? settings_.cursorAttr : settings_.hiliteAttr);
  screen_.showMouse();
}

void Browser::drawBoxSetName() {
  // Both texts are 25 characters long. The trailing blanks erase the rest of the longer one, as
  // toggleBoxSet redraws without clearing, and the text ends at column 67, just before the divider
  // at 68.
  writeText(statusRow, 43, settings_.userBoxSet == 1 ? "User Defined Box Graphics" : "IBM Box Graphics         ",
            settings_.hiliteAttr);
}

void Browser::drawFilterIndicator() { drawGlyph(filterCol, settings_.filterOn == 1, 0x15); }

void Browser::drawLineNumberIndicator() { drawGlyph(lineNumbersCol, settings_.lineNumbersOn == 1, '#'); }

// The row is blanked first, so dividers, texts and indicators have to follow. headerOff and
// soundOff are stored inverted: 0 means on.
void Browser::drawStatusLine() {
  const uint8_t a = settings_.hiliteAttr;
  screen_.hideMouse();
  for (int c = 0; c < 80; ++c) screen_.writeCharAttr(statusRow, c, ' ', a);
  for (int c : {0, 13, 27, 41, 68}) screen_.writeCharAttr(statusRow, c, 0xBA, a);
  writeText(statusRow, 1, " Pmode:", a);
  writeText(statusRow, 9, pmodeText(settings_.pmode), a);
  writeText(statusRow, 14, " Header:", a);
  writeText(statusRow, 22, settings_.headerOff == 0 ? " ON  " : " OFF ", a);
  writeText(statusRow, 28, " All Mark Tog", a);
  drawBoxSetName();
  // Bit 7 of a text attribute is the blink bit, so this indicator reflects the cursor colour and
  // has no setting of its own.
  drawGlyph(blinkCol, (settings_.cursorAttr & 0x80) != 0, 0x0F);
  drawGlyph(soundCol, settings_.soundOff == 0, 0x0E);
  drawGlyph(autoMarkCol, settings_.autoMarkAdvance == 1, 0x11);
  drawLineNumberIndicator();
  drawFilterIndicator();
  screen_.showMouse();
}

// Only the one indicator cell is redrawn; the rest of the status line stays as it is.
void Browser::toggleAutoMarkAdvance() {
  settings_.autoMarkAdvance = toggled(settings_.autoMarkAdvance);
  drawGlyph(autoMarkCol, settings_.autoMarkAdvance == 1, 0x11);
}

void Browser::toggleSound() {
  settings_.soundOff = toggled(settings_.soundOff);
  drawGlyph(soundCol, settings_.soundOff == 0, 0x0E);
}

void Browser::toggleBoxSet() {
  settings_.userBoxSet = toggled(settings_.userBoxSet);
  screen_.hideMouse();
  drawBoxSetName();
  screen_.showMouse();
}

// Nothing is redrawn here: the ON or OFF text changes when drawStatusLine next runs.
void Browser::toggleHeader() { settings_.headerOff = toggled(settings_.headerOff); }

}  // namespace kf
