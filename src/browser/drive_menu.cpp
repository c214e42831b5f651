/*
 * Runs a pull-down list of drive letters: driveMenu opens the frame, drawContent fills it, and a
 * loop hands keys to onKey until one yields an outcome or the pull-down itself ends. Mouse clicks
 * take the same path, because clickAt turns a pointer position into a key code. barRow_ (a screen
 * row) and selected_ (a drive index) describe the same choice, so down and up move them together
 * while they scroll or wrap.
 */
#include "browser/drive_menu.h"

#include <algorithm>

namespace kf {

namespace {
constexpr int firstListRow = 7, lastScrollRow = 23;
constexpr int visibleDrives = 17;       // rows 7 to 23
constexpr int allFitDriveCount = 16;    // up to this many never scroll
constexpr int barLeft = 33, barRightEdge = 55;  // the bar covers 33 to 54
constexpr int letterCol = 43;
constexpr int limitLeft = 256, limitRight = 440, pointerRowY = 48;
constexpr int downButtonEnd = 304, upButtonEnd = 352, enterButtonStart = 360;
}  // namespace

DriveMenu::DriveMenu(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell)
    : screen_(screen), dos_(dos), settings_(settings), shell_(shell) {}

// Five drives end on row 11 (5 + 6); from 17 drives on the result stays at 23.
int DriveMenu::lastListRow() const { return std::min(driveCount() + 6, lastScrollRow); }

// DOS answers Select Disk with the number of logical drives, so the call that changes the drive
// also refreshes the count that driveCount reads.
void DriveMenu::selectDrive(uint8_t drive) {
  shell_.logicalDrives = dos_.selectDisk(drive);
  dos_.selectDisk(dos_.currentDisk());
}

void DriveMenu::writeLetter(int row, int letter) {
  screen_.writeCharAttr(row, letterCol, static_cast<uint8_t>('A' + letter), screen_.dialogAttr);
  screen_.writeCharAttr(row, letterCol + 1, ':', screen_.dialogAttr);
}

// The window edges and cursor row set here stay changed afterwards; down and up set their own full
// window before they scroll.
void DriveMenu::paintBar(int row, uint8_t attr) {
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
    // Masking off bit 7 drops the blink bit, so the button legend stays steady even when the
    // cursor colour blinks.
    screen_.CurrentAttr = settings_.cursorAttr & 0x7F;
    screen_.skipSpaces = true;
    screen_.printAt(6, barLeft, "[~\x19~] [~\x18~]  [~Enter~]");
    screen_.skipSpaces = false;
    screen_.CurrentAttr = screen_.dialogAttr;
  }
  const int shown = std::min(driveCount(), visibleDrives);
  for (int i = 0; i < shown; ++i) writeLetter(firstListRow + i, i);
  barRow_ = firstListRow;
  selected_ = 0;
  paintBar(barRow_, settings_.hiliteAttr);
}

void DriveMenu::showLastDrives() {
  const int first = driveCount() - visibleDrives;
  for (int i = 0; i < visibleDrives; ++i) writeLetter(firstListRow + i, first + i);
  barRow_ = lastScrollRow;
  selected_ = driveCount() - 1;
  paintBar(barRow_, settings_.hiliteAttr);
}

// The old row loses its highlight before anything scrolls, otherwise the coloured row would move
// up with the text. With 20 drives and the bar on Q (index 16, row 23), the list scrolls up and R
// (index 17) is written on row 23.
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
    // Past the last drive the list starts again at A. drawContent resets barRow_ and selected_ and
    // paints the bar itself, hence the return.
    if (selected_ >= driveCount()) {
      drawContent();
      return;
    }
    writeLetter(lastScrollRow, selected_);
  }
  paintBar(barRow_, settings_.hiliteAttr);
}

// Mirror of down. On the top row, a list of 5 drives wraps to row 11 and index 4. With 20 drives,
// stepping up from A makes selected_ -1, and showLastDrives lists D to T with the bar on T.
void DriveMenu::up() {
  --selected_;
  paintBar(barRow_, screen_.dialogAttr);
  if (barRow_ > firstListRow) {
    --barRow_;
  } else if (driveCount() <= allFitDriveCount) {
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

// A letter goes to DOS whether or not the list shows it, and the outcome is a rescan whatever DOS
// answers. Arrow keys have no ASCII code, so they are told apart by scan code.
std::optional<Outcome> DriveMenu::onKey(KeyCode key) {
  const uint8_t ascii = Screen::upperCase(keyAscii(key));
  if (ascii == 0x0D) {
    selectDrive(static_cast<uint8_t>(selected_));
    return Outcome::rescan();
  }
  if (ascii >= 'A' && ascii <= 'Z') {
    selectDrive(static_cast<uint8_t>(ascii - 'A'));
    return Outcome::rescan();
  }
  if (ascii != 0) return std::nullopt;
  switch (keyScan(key)) {
    case scan::down: down(); break;
    case scan::up: up(); break;
    default: break;
  }
  return std::nullopt;
}

// The pointer runs along row 6 over the three buttons of the legend. The
// button is not waited for: holding it over an arrow keeps the bar moving,
// paced by the scroll pauses.
MenuClick DriveMenu::clickAt(int x) {
  screen_.mouseScrollDelay();
  screen_.mouseScrollDelay();
  // The two end positions must be tested first: 256 is also below downButtonEnd, and 440 would
  // otherwise fall through to Enter.
  if (x == limitLeft) return {keys::left};
  if (x == limitRight) return {keys::right};
  if (x < downButtonEnd) return {keys::down};
  if (x == downButtonEnd) return {};
  if (x < upButtonEnd) return {keys::up};
  if (x < enterButtonStart) return {};
  return {keys::enter};
}

Outcome DriveMenu::driveMenu() {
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
      .clickMap = [this](int x, int) { return clickAt(x); },
      .clickWaitsForRelease = false,
  };
  PullDown menu(screen_, settings_, layout);
  menu.open();
  screen_.mouseX = 280;
  screen_.mouseY = pointerRowY;
  screen_.moveMouse();
  drawContent();
  // Clicks here act without waiting for release, and the pointer was just put at 280, over the
  // down button. A button still held from opening the menu would move the bar at once.
  screen_.waitMouseRelease();

  Outcome outcome = Outcome::nothing();
  for (;;) {
    const PullDownEvent e = menu.next();
    if (e.action != PullDownAction::key) {
      outcome = e.leaving();
      break;
    }
    if (const std::optional<Outcome> chosen = onKey(e.key)) {
      outcome = *chosen;
      break;
    }
  }
  menu.close();
  return outcome;
}

}  // namespace kf
