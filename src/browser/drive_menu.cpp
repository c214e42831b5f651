/*
 * Runs a modal pull-down for picking a drive by letter, by bar or by mouse. The loop in driveMenu
 * polls the mouse, then the keyboard; a click is turned into the matching key, so both end in the
 * same key handling. The bar's screen row and the selected drive index are kept separately and
 * must move together, since a scroll changes the index while the row stays put.
 */
#include "browser/drive_menu.h"

#include <algorithm>

namespace kf {

namespace {
constexpr int firstListRow = 7, lastScrollRow = 23;
constexpr int visibleDrives = 17;       // rows 7 to 23
// With exactly 17 drives every letter fits, yet the scrolling branches of down and up are the ones
// taken.
constexpr int allFitDriveCount = 16;    // up to this many never scroll
constexpr int barLeft = 33, barRightEdge = 55;  // the bar covers 33 to 54
constexpr int letterCol = 43;
constexpr int limitLeft = 256, limitRight = 440, pointerRowY = 48;
constexpr int downButtonEnd = 304, upButtonEnd = 352, enterButtonStart = 360;
}  // namespace

DriveMenu::DriveMenu(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell)
    : screen_(screen), dos_(dos), settings_(settings), shell_(shell) {}

// Five drives end on row 11; 17 or more end on row 23.
int DriveMenu::lastListRow() const { return std::min(driveCount() + 6, lastScrollRow); }

void DriveMenu::selectDrive(uint8_t drive) {
  shell_.logicalDrives = dos_.selectDisk(drive);
  // currentDisk is asked afresh, so this names whichever drive is current after the first call,
  // accepted or not.
  dos_.selectDisk(dos_.currentDisk());
}

void DriveMenu::writeLetter(int row, int letter) {
  screen_.writeCharAttr(row, letterCol, static_cast<uint8_t>('A' + letter), screen_.dialogAttr);
  screen_.writeCharAttr(row, letterCol + 1, ':', screen_.dialogAttr);
}

void DriveMenu::paintBar(int row, uint8_t attr) {
  // recolourRow is given no position, so the window edges and cursor row are set first, and they
  // stay changed afterwards.
  screen_.TextWindow.left = barLeft;
  screen_.TextWindow.right = barRightEdge;
  screen_.CursorPos.row = static_cast<int8_t>(row);
  screen_.recolourRow(attr);
}

void DriveMenu::drawContent() {
  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.TextWindow.left = barLeft;
  screen_.printAt(5, barLeft, "Enter letter of Drive");
  if (screen_.mousePresent) {
    // The mask clears the top bit, which is the blink or bright background bit of a text
    // attribute.
    screen_.CurrentAttr = settings_.cursorAttr & 0x7F;
    screen_.skipSpaces = true;
    screen_.printAt(6, barLeft, "[~\x19~] [~\x18~]  [~Enter~]");
    screen_.skipSpaces = false;
    screen_.CurrentAttr = screen_.dialogAttr;
  }
  const int shown = std::min(driveCount(), visibleDrives);
  for (int i = 0; i < shown; ++i) writeLetter(firstListRow + i, i);
  // The bar starts on A whatever drive is current; down relies on this when it wraps past the last
  // drive.
  barRow_ = firstListRow;
  selected_ = 0;
  paintBar(barRow_, settings_.hiliteAttr);
}

void DriveMenu::showLastDrives() {
  // Only up calls this, with at least 17 drives, so first is never negative. With 20 drives it is
  // 3 and the rows show D to T.
  const int first = driveCount() - visibleDrives;
  for (int i = 0; i < visibleDrives; ++i) writeLetter(firstListRow + i, first + i);
  barRow_ = lastScrollRow;
  selected_ = driveCount() - 1;
  paintBar(barRow_, settings_.hiliteAttr);
}

void DriveMenu::down() {
  ++selected_;
  paintBar(barRow_, screen_.dialogAttr);
  if (barRow_ < lastListRow()) {
    ++barRow_;
  } else if (driveCount() <= allFitDriveCount) {
    barRow_ = firstListRow;
    selected_ = 0;
  } else {
    screen_.setWindow(firstListRow, barLeft, lastScrollRow, barRightEdge);
    screen_.CurrentAttr = screen_.dialogAttr;
    screen_.scrollWindowUp();
    // With 20 drives, going down from Q makes the index 17 and writes R on the bottom row. Going
    // down from T makes it 20, so the list restarts at A; drawContent paints the bar itself.
    if (selected_ >= driveCount()) {
      drawContent();
      return;
    }
    writeLetter(lastScrollRow, selected_);
  }
  paintBar(barRow_, settings_.hiliteAttr);
}

void DriveMenu::up() {
  --selected_;
  paintBar(barRow_, screen_.dialogAttr);
  if (barRow_ > firstListRow) {
    --barRow_;
  } else if (driveCount() <= allFitDriveCount) {
    // Going up from A has made the index -1, so both values are set anew: with five drives, row 11
    // and index 4.
    barRow_ = lastListRow();
    selected_ = driveCount() - 1;
  } else if (selected_ >= 0) {
    screen_.setWindow(firstListRow, barLeft, lastScrollRow, barRightEdge);
    screen_.CurrentAttr = screen_.dialogAttr;
    screen_.scrollWindowDown();
    writeLetter(firstListRow, selected_);
  } else {
    showLastDrives();
    return;
  }
  paintBar(barRow_, settings_.hiliteAttr);
}

DriveMenu::Outcome DriveMenu::onKey(KeyCode key) {
  const uint8_t ascii = Screen::upperCase(keyAscii(key));
  if (ascii == 0x1B) return Outcome::closed;
  if (ascii == 0x0D) {
    selectDrive(static_cast<uint8_t>(selected_));
    return Outcome::selected;
  }
  if (ascii >= 'A' && ascii <= 'Z') {
    selectDrive(static_cast<uint8_t>(ascii - 'A'));
    return Outcome::selected;
  }
  // Other characters are ignored; only a key without a character is judged by its scan code.
  if (ascii != 0) return Outcome::stay;
  switch (keyScan(key)) {
    case scan::down: down(); break;
    case scan::up: up(); break;
    case scan::left: shell_.menuChain = menuNumber::redirect; return Outcome::closed;
    case scan::right: shell_.menuChain = menuNumber::dir; return Outcome::closed;
    default: break;
  }
  return Outcome::stay;
}

// The pointer runs along row 6 over the three buttons of the legend. The
// button is not waited for: holding it over an arrow keeps the bar moving,
// paced by the scroll pauses.
DriveMenu::Outcome DriveMenu::onMouse() {
  screen_.pollMouse();
  if (screen_.rightDown == 1) {
    screen_.waitMouseRelease();
    return Outcome::closed;
  }
  if (!screen_.leftDown) return Outcome::stay;
  screen_.mouseScrollDelay();
  screen_.mouseScrollDelay();
  const int x = screen_.mouseX;
  // The two limits are tested first because 256 would otherwise count as the Down button and 440
  // as Enter. Between them, 280 means down, 320 up and 400 Enter, while 304 and 352 to 359 do
  // nothing.
  if (x == limitLeft) return onKey(keys::left);
  if (x == limitRight) return onKey(keys::right);
  if (x < downButtonEnd) return onKey(keys::down);
  if (x == downButtonEnd) return Outcome::stay;
  if (x < upButtonEnd) return onKey(keys::up);
  if (x < enterButtonStart) return Outcome::stay;
  return onKey(keys::enter);
}

bool DriveMenu::driveMenu() {
  const PullDownLayout layout{
      .number = menuNumber::xDrive,
      .left = 32,
      .bottom = std::min(driveCount() + 7, 24),
      .right = 55,
      .connectorCol = 38,
      .connector = "\xBC         \xC8",
      .limitLeft = limitLeft,
      .limitRight = limitRight,
      .limitTop = pointerRowY,
      .limitBottom = pointerRowY,
      .barLeft = barLeft,
  };
  PullDown menu(screen_, settings_, shell_, layout);
  menu.open();
  // This puts the pointer over the Down button, so a button still held from before must be
  // released before the loop starts, or the bar would move at once.
  screen_.mouseX = 280;
  screen_.mouseY = pointerRowY;
  screen_.moveMouse();
  drawContent();
  screen_.waitMouseRelease();

  Outcome outcome = Outcome::stay;
  while (outcome == Outcome::stay) {
    if (screen_.mousePresent) outcome = onMouse();
    // When the mouse has ended the menu, a waiting key is not taken.
    if (outcome != Outcome::stay) break;
    if (std::optional<KeyCode> key = screen_.takeKey()) outcome = onKey(*key);
  }
  driveChangeRequested = outcome == Outcome::selected;
  menu.close();
  return driveChangeRequested;
}

}  // namespace kf
