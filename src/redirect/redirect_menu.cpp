// The Redirect pull-down: redirect, the print mode, the box set, abort; Left
// and Right walk on to the File and X Drive menus.
#include "redirect/redirect.h"

#include "screen/mode_cells.h"
#include "screen/pull_down.h"

namespace kf {

namespace {
constexpr int menuLeft = 20, menuBottom = 16, menuRight = 58;
constexpr int limitLeft = 160, limitRight = 456, limitTop = 64, limitBottom = 112;
constexpr int firstItemRow = 8, itemCount = 4, modeItem = 2, boxItem = 3;
// The items stand two rows apart from firstItemRow, on rows 8, 10, 12 and 14. Item 2 is thus on
// row 10 and item 3 on row 12, and these rows must move together with menuText.
constexpr int modeRow = 10, boxRow = 12, boxCol = 27, barLeft = 21;

constexpr const char* menuText =
    " [R]edirect to an ASCII file\r\r"
    " [ 0] [ 1] [ 2] [ 3]   Changes Pmode\r\r"
    " [B]\r\r"
    " [Esc]            Abort";
}  // namespace

Redirect::Redirect(Screen& screen, Dos& dos, SettingsBlock& settings, Browser& browser, PrintJob& job)
    : screen_(screen), dos_(dos), settings_(settings), browser_(browser), filter_(settings, job) {}

// The kf:: qualifier is needed: inside the class the bare name finds this member, which hides the
// shared function.
void Redirect::drawModeCells(int item) { kf::drawModeCells(screen_, settings_, modeRow, 23, item == modeItem); }

void Redirect::drawBoxName(int item) {
  screen_.CurrentAttr = item == boxItem ? settings_.hiliteAttr : screen_.dialogAttr;
  // Both names fill 25 columns; the padding on the shorter one wipes the tail of the longer one
  // when the set is switched.
  screen_.printAt(boxRow, boxCol, settings_.userBoxSet == 1 ? "User Defined Box Graphics" : "IBM Box Graphics         ");
}

// Loops until the user picks the redirect or leaves. `chosen` is set only for the redirect;
// otherwise `outcome` carries how the menu was left. Changes to the print mode and box set act at
// once and stay even when the menu is then aborted.
MenuEnd Redirect::showRedirectMenu() {
  browser_.readNameAt(browser_.currentName());
  const PullDownLayout layout{
      .number = menuNumber::redirect,
      .left = menuLeft,
      .bottom = menuBottom,
      .right = menuRight,
      .connectorCol = 23,
      // Opens the frame towards "Redirect>file" on the menu bar.
      .connector = "\xBC              \xC8",
      .limitLeft = limitLeft,
      .limitRight = limitRight,
      .limitTop = limitTop,
      .limitBottom = limitBottom,
      .textRow = firstItemRow,
      .textCol = barLeft,
      .items = menuText,
      .barLeft = barLeft,
      .itemCount = itemCount,
      .barLeavesAttr = settings_.markAttr,
      .drawEachTurn =
          [this](int item) {
            // Redrawing both rows here shows a changed setting or a moved bar, so the key loop
            // below need not draw them.
            drawModeCells(item);
            drawBoxName(item);
          },
  };
  PullDown menu(screen_, settings_, layout);
  menu.open();
  MenuEnd end;
  for (;;) {
    const PullDownEvent e = menu.next();
    if (e.action == PullDownAction::close || e.action == PullDownAction::chained) {
      end.outcome = e.leaving();
      break;
    }
    uint8_t ascii = Screen::upperCase(keyAscii(e.key));
    // A chosen item becomes a letter, so the bar and the keyboard share the branches below: item 1
    // acts as R and item 2 as M, which steps to the next mode.
    if (e.action == PullDownAction::choose) ascii = e.item == 1 ? 'R' : e.item == modeItem ? 'M' : 'B';
    if (ascii == 'R') {
      end.chosen = true;
      break;
    }
    if (ascii == 'M') {
      settings_.pmode = nextPrintMode(settings_.pmode);
      browser_.drawStatusLine();
    } else if (ascii >= '0' && ascii <= '3') {
      // The range check above keeps pmode within 0 to 3; the key '2' stores 2.
      settings_.pmode = static_cast<uint8_t>(ascii - '0');
      browser_.drawStatusLine();
    } else if (ascii == 'B') {
      browser_.toggleBoxSet();
      browser_.drawStatusLine();
    }
  }
  // Both ways out of the loop come through here, so the pull-down is closed before redirectCommand
  // starts the redirect and its prompt.
  menu.close();
  return end;
}

Outcome Redirect::redirectCommand() {
  const MenuEnd end = showRedirectMenu();
  // Without a choice the menu's own outcome is passed up, so that a move to a neighbouring menu is
  // not lost.
  return end.chosen ? redirectEntryUnderBar() : end.outcome;
}

}  // namespace kf
