// The Help pull-down: it stays open while the user looks at one help screen
// after another.
#include "help/help.h"
#include "shell/pull_down.h"

namespace kf {

namespace {
constexpr int itemHelpPage = 1, itemAltKeys = 2, itemCtrlKeys = 3, itemMouseHelp = 4;
}

Help::Help(Screen& screen, SettingsBlock& settings, ShellState& shell)
    : screen_(screen), settings_(settings), shell_(shell) {}

void Help::helpMenu() {
  PullDownSpec spec;
  spec.number = menuNumber::help;
  spec.left = 54;
  spec.bottom = 16;
  spec.right = 79;
  spec.connectorCol = 61;
  spec.connector = "\xBC      \xC8";
  spec.limitLeft = 432;
  spec.limitRight = 632;
  spec.limitTop = 48;
  spec.limitBottom = 112;
  spec.textRow = 6;
  spec.textCol = 60;
  spec.items = "[H]elp screen\r\r[A]lt-keys\r\r[C]trl-keys\r\r[M]ouse help\r\r[Esc]  Abort";
  spec.barLeft = 55;
  spec.itemCount = 5;
  spec.letters = "HACM ";
  PullDown menu(screen_, settings_, shell_, spec);
  menu.open();

  for (;;) {
    PullDownEvent e = menu.next();
    if (e.action == PullDownAction::key) {
      const uint8_t ascii = Screen::upperCase(keyAscii(e.key));
      if (ascii == 'Q') break;
      if (e.key != keys::function(1)) continue;
      menu.moveBar(itemHelpPage);
      e = {PullDownAction::choose, itemHelpPage, e.key, false};
    }
    if (e.action != PullDownAction::choose) break;
    switch (e.item) {
      case itemHelpPage: helpScreen(); break;
      case itemAltKeys: helpScreenKind = helpKind::altKeys; referenceScreen(); break;
      case itemCtrlKeys: helpScreenKind = helpKind::ctrlKeys; referenceScreen(); break;
      case itemMouseHelp: helpScreenKind = helpKind::mouseHelp; referenceScreen(); break;
      default: break;
    }
  }
  menu.close();
}

}  // namespace kf
