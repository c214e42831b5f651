// The Help pull-down: it stays open while the user looks at one help screen
// after another.
#include "help/help.h"
#include "screen/pull_down.h"

namespace kf {

namespace {
constexpr int itemHelpPage = 1, itemAltKeys = 2, itemCtrlKeys = 3, itemMouseHelp = 4;
}

Help::Help(Screen& screen, SettingsBlock& settings) : screen_(screen), settings_(settings) {}

// Each round takes one event. A plain key is either handled on the spot or turned into a choice, a
// choice shows its screen and loops, and any other action ends the loop with the outcome it
// carries.
Outcome Help::helpMenu() {
  const PullDownLayout layout{
      .number = menuNumber::help,
      .left = 54,
      .bottom = 16,
      .right = 79,
      .connectorCol = 61,
      .connector = "\xBC      \xC8",
      .limitLeft = 432,
      .limitRight = 632,
      .limitTop = 48,
      .limitBottom = 112,
      .textRow = 6,
      .textCol = 60,
      .items = "[H]elp screen\r\r[A]lt-keys\r\r[C]trl-keys\r\r[M]ouse help\r\r[Esc]  Abort",
      .barLeft = 55,
      .itemCount = 5,
      .letters = "HACM ",
  };
  PullDown menu(screen_, settings_, layout);
  menu.open();

  Outcome leaving = Outcome::nothing();
  for (;;) {
    PullDownEvent e = menu.next();
    if (e.action == PullDownAction::key) {
      const uint8_t ascii = Screen::upperCase(keyAscii(e.key));
      // Q closes the menu with `leaving` still at nothing, so the caller has no neighbouring menu
      // to open.
      if (ascii == 'Q') break;
      // Not items of the menu: the viewer's keys on V, the list's on L.
      if (ascii == 'V' || ascii == 'L') {
        // The kind has to be set anew before each call, since referenceScreen puts it back to the
        // Alt keys when it closes.
        helpScreenKind = ascii == 'V' ? helpKind::viewKeys : helpKind::listKeys;
        referenceScreen();
        continue;
      }
      if (e.key != keys::function(1)) continue;
      // F1 arrives as a plain key, so the bar is moved to the first item here and the event
      // rewritten as a choice of it; the switch below then treats it like a normal selection.
      // Other keys were dropped just above.
      menu.moveBar(itemHelpPage);
      e = {PullDownAction::choose, itemHelpPage, e.key, false};
    }
    if (e.action != PullDownAction::choose) {
      leaving = e.leaving();
      break;
    }
    switch (e.item) {
      case itemHelpPage: helpScreen(); break;
      case itemAltKeys: helpScreenKind = helpKind::altKeys; referenceScreen(); break;
      case itemCtrlKeys: helpScreenKind = helpKind::ctrlKeys; referenceScreen(); break;
      case itemMouseHelp: helpScreenKind = helpKind::mouseHelp; referenceScreen(); break;
      default: break;
    }
  }
  menu.close();
  return leaving;
}

}  // namespace kf
