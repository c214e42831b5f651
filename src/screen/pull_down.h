#pragma once
// The one protocol of the pull-down menus of the menu bar: the window hangs
// from its bar item, the bar moves over items on every second row, the hot
// letters and Enter choose, Esc and the last item close, and Left and Right
// (or a click on the menu's left or right edge) close the menu and name the
// neighbouring menu in menuChain.
#include <cstdint>
#include <optional>

#include "platform/key_codes.h"
#include "screen/screen.h"
#include "screen/screen_state_guard.h"
#include "settings/settings_block.h"
#include "screen/program_state.h"

namespace kf {

struct PullDownLayout {
  int number = 0;  // its place on the menu bar, 1 (View) to 9 (Quit)
  int top = 4, left = 0, bottom = 0, right = 0;  // the window
  int connectorCol = 0;                          // row 4, joining the window to the bar item
  const char* connector = "";
  int limitLeft = 0, limitRight = 0, limitTop = 0, limitBottom = 0;  // mouse
  int textRow = 0, textCol = 0;  // where the items are printed, and their left margin
  const char* items = nullptr;   // markup; null when the menu draws its own content
  int barLeft = 0;               // the bar runs from here to the column before `right`
  int itemCount = 0;
  const char* letters = "";  // the hot letter of each item in item order, ' ' for none
  // The two-item menus take a click on the first item's row as choosing it
  // and any other click inside as closing.
  bool firstItemClickOnly = false;
  // The Quit menu draws in markAttr instead of the dialogue colour.
  bool useMarkAttr = false;
};

enum class PullDownAction : uint8_t {
  choose,   // `item` was chosen; the bar is on it
  close,    // Esc, the right button, or the last item
  chained,  // Left or Right: menuChain names the neighbour
  key,      // a key the protocol does not know, for the menu to use or ignore
};

struct PullDownEvent {
  PullDownAction action = PullDownAction::close;
  int item = 0;
  KeyCode key = 0;          // the key behind the event, 0 for the mouse
  bool rightButton = false;  // closed by the right button
};

class PullDown {
 public:
  PullDown(Screen& screen, SettingsBlock& settings, ProgramState& shell, const PullDownLayout& layout);

  void open();
  // Waits for the next event of the open menu.
  PullDownEvent next();
  // The same, passing over keys the protocol does not know: for menus that
  // have no keys of their own.
  PullDownEvent nextOutcome();
  void moveBar(int item);
  int item() const { return item_; }
  int itemRow(int item) const { return layout_.limitTop / 8 + 2 * (item - 1); }
  void close();

  // The menu-bar neighbours, wrapping between View and Quit.
  static int leftOf(int number) { return number <= 1 ? 9 : number - 1; }
  static int rightOf(int number) { return number >= 9 ? 1 : number + 1; }

 private:
  uint8_t textAttr() const;
  PullDownEvent chain(int number);
  PullDownEvent chosen(int item, KeyCode key);
  std::optional<PullDownEvent> mouseEvent();
  std::optional<PullDownEvent> keyEvent(KeyCode key);

  Screen& screen_;
  SettingsBlock& settings_;
  ProgramState& shell_;
  PullDownLayout layout_;
  int item_ = 1;
  // What lay under the menu's output state while it is open.
  std::optional<ScreenStateGuard> saved_;
};

}  // namespace kf
