// The Redirect pull-down: redirect, the print mode, the box set, abort; Left
// and Right walk on to the File and X Drive menus.
#include "redirect/redirect.h"

#include "screen/mode_cells.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr int menuTop = 4, menuLeft = 20, menuBottom = 16, menuRight = 58;
constexpr int limitLeft = 160, limitRight = 456, limitTop = 64, limitBottom = 112;
constexpr int firstItemRow = 8, itemCount = 4, modeItem = 2, boxItem = 3;
constexpr int modeRow = 10, boxRow = 12, boxCol = 27, barLeft = 21;

constexpr const char* menuText =
    " [R]edirect to an ASCII file\r\r"
    " [ 0] [ 1] [ 2] [ 3]   Changes Pmode\r\r"
    " [B]\r\r"
    " [Esc]            Abort";

int rowOfItem(int item) { return firstItemRow + 2 * (item - 1); }
}  // namespace

Redirect::Redirect(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell, Browser& browser,
                   PrintJob& job, uint8_t& printMenuResult)
    : screen_(screen),
      dos_(dos),
      settings_(settings),
      shell_(shell),
      browser_(browser),
      printMenuResult_(printMenuResult),
      filter_(settings, job) {}

void Redirect::drawModeCells(int item) { kf::drawModeCells(screen_, settings_, modeRow, 23, item == modeItem); }

void Redirect::drawBoxName(int item) {
  screen_.CurrentAttr = item == boxItem ? settings_.hiliteAttr : screen_.dialogAttr;
  screen_.printAt(boxRow, boxCol, settings_.userBoxSet == 1 ? "User Defined Box Graphics" : "IBM Box Graphics         ");
}

void Redirect::moveBar(int& item, int to) {
  screen_.TextWindow.left = barLeft;
  screen_.CursorPos.row = static_cast<int8_t>(rowOfItem(item));
  screen_.recolourRow(settings_.markAttr);
  item = to;
  screen_.menuItem = item;
  screen_.CursorPos.row = static_cast<int8_t>(rowOfItem(item));
  screen_.recolourRow(settings_.hiliteAttr);
}

uint8_t Redirect::showRedirectMenu() {
  const ScreenStateGuard saved(screen_);
  shell_.menuChain = menuNumber::redirect;
  shell_.lastMenu = menuNumber::redirect;
  browser_.readNameAt(browser_.currentName());

  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.setWindow(menuTop, menuLeft, menuBottom, menuRight);
  screen_.pushWindow();
  screen_.setMouseLimits(limitLeft, limitRight, limitTop, limitBottom);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.drawFrame();
  // Opens the frame towards "Redirect>file" on the menu bar.
  screen_.printAt(menuTop, 23, "\xBC              \xC8");
  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.TextWindow.left = barLeft;
  screen_.printAt(firstItemRow, barLeft, menuText);
  printMenuResult_ = 0;
  int item = 1;
  screen_.menuItem = 1;
  screen_.menuItemClicksOff = false;
  screen_.CursorPos.row = firstItemRow;
  screen_.recolourRow(settings_.hiliteAttr);
  screen_.waitMouseRelease();

  auto stepMode = [this] {
    settings_.pmode = settings_.pmode >= 3 ? 0 : static_cast<uint8_t>(settings_.pmode + 1);
    browser_.drawStatusLine();
  };
  auto toggleBox = [this] {
    browser_.toggleBoxSet();
    browser_.drawStatusLine();
  };

  bool open = true;
  while (open) {
    drawModeCells(item);
    drawBoxName(item);
    screen_.TextWindow.left = barLeft;
    screen_.CursorPos.row = static_cast<int8_t>(rowOfItem(item));

    // One key, or a click turned into the key it stands for.
    KeyCode key = 0;
    for (;;) {
      if (screen_.mousePresent) {
        screen_.pollMouse();
        if (screen_.rightDown == 1) {
          screen_.waitMouseRelease();
          key = keys::esc;
          break;
        }
        if (screen_.leftDown == 1) {
          screen_.waitMouseRelease();
          const MenuClickResult click = screen_.menuClick();
          if (click == MenuClickResult::leftEdge) key = keys::left;
          if (click == MenuClickResult::rightEdge) key = keys::right;
          if (click == MenuClickResult::itemChosen) {
            item = screen_.menuItem;
            key = keys::enter;
          }
          if (key != 0) break;
        }
      }
      if (const std::optional<KeyCode> k = screen_.takeKey()) {
        key = *k;
        break;
      }
    }

    uint8_t ascii = Screen::upperCase(keyAscii(key));
    if (ascii == 0x0D) {
      switch (item) {
        case 1: ascii = 'R'; break;
        case modeItem: stepMode(); continue;
        case boxItem: ascii = 'B'; break;
        default: ascii = 0x1B; break;
      }
    }
    if (ascii == 0) {
      switch (keyScan(key)) {
        case scan::down: moveBar(item, item == itemCount ? 1 : item + 1); break;
        case scan::up: moveBar(item, item == 1 ? itemCount : item - 1); break;
        case scan::left:
          shell_.menuChain = menuNumber::file;
          open = false;
          break;
        case scan::right:
          shell_.menuChain = menuNumber::xDrive;
          open = false;
          break;
        default: break;
      }
      continue;
    }
    switch (ascii) {
      case 0x1B: open = false; break;
      case 'R':
        printMenuResult_ = redirectChosen;
        open = false;
        break;
      case '0': case '1': case '2': case '3':
        settings_.pmode = static_cast<uint8_t>(ascii - '0');
        browser_.drawStatusLine();
        break;
      case 'B': toggleBox(); break;
      default: break;
    }
  }

  screen_.waitMouseRelease();
  screen_.popWindow();
  screen_.setListMouseLimits();
  return printMenuResult_;
}

}  // namespace kf
