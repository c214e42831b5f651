// The View pull-down: view the file under the bar, or abort; Left and Right
// walk on to the Quit and Print menus.
#include "screen/pull_down.h"
#include "viewer/text_viewer.h"

namespace kf {

TextViewer::TextViewer(Screen& screen, Dos& dos, SettingsBlock& settings, Browser& browser)
    : screen_(screen), dos_(dos), settings_(settings), browser_(browser), window_(dos) {}

Outcome TextViewer::viewMenu() {
  const PullDownLayout layout{
      .number = menuNumber::view,
      .left = 0,
      .bottom = 10,
      .right = 17,
      .connectorCol = 0,
      .connector = "\xBA       \xC8",
      .limitLeft = 0,
      .limitRight = 136,
      .limitTop = 48,
      .limitBottom = 64,
      .textRow = 6,
      .textCol = 2,
      .items = "[V]iew file\r\r[Esc]  Abort",
      .barLeft = 1,
      .itemCount = 2,
      .letters = "V ",
      .firstItemClickOnly = true,
  };
  PullDown menu(screen_, settings_, layout);
  menu.open();
  const PullDownEvent e = menu.nextOutcome();
  menu.close();
  if (e.action != PullDownAction::choose) return e.leaving();
  viewFile();
  // Back at the list as it was, without the sort box of the next redraw.
  browser_.suppressSortBox = true;
  return Outcome::nothing();
}

}  // namespace kf
