#pragma once
// The one protocol of the pull-down menus of the menu bar: the window hangs
// from its bar item, the bar moves over the items, the hot letters and Enter
// choose, Esc and the last item close, and Left and Right (or a click on the
// menu's left or right edge) close the menu and name the neighbouring menu.
// A menu with more on it than a column of items says how: which row its
// first item is on, what a click means (a click-to-key map), what it draws
// on every turn, and whether it moves a bar of its own.
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/key_codes.h"
#include "screen/outcome.h"
#include "screen/screen.h"
#include "screen/screen_state_guard.h"
#include "settings/settings_block.h"

namespace kf {

// What a left click in an open menu stands for: an item chosen (its number),
// a key typed, or nothing (both 0).
struct MenuClick {
  KeyCode key = 0;
  int item = 0;
};

struct PullDownLayout {
  int number = 0;  // its place on the menu bar, 1 (View) to 9 (Quit)
  int top = 4, left = 0, bottom = 0, right = 0;  // the window
  int connectorCol = 0;                          // row `top`, joining the window to the bar item
  const char* connector = "";
  int limitLeft = 0, limitRight = 0, limitTop = 0, limitBottom = 0;  // mouse
  int textRow = 0, textCol = 0;  // where the items are printed, and their left margin
  const char* items = nullptr;   // markup; null when the menu draws its own content
  int barLeft = 0;               // the bar runs from here to the column before `right`
  // No items: the menu moves a bar of its own, and every key but Esc, Left
  // and Right comes to it.
  int itemCount = 0;
  const char* letters = "";  // the hot letter of each item in item order, ' ' for none
  // The row of the first item; 0: the row of the top mouse limit. Items
  // stand on every second row.
  int firstItemRow = 0;
  // Where the pointer starts; none: the left limit's next cell on the top limit.
  std::optional<int> pointerX, pointerY;
  // The two-item menus take a click on the first item's row as choosing it
  // and any other click inside as closing.
  bool firstItemClickOnly = false;
  // The Quit menu draws in markAttr instead of the dialogue colour.
  bool useMarkAttr = false;
  // The colour a row keeps when the bar leaves it; none: the text colour.
  std::optional<uint8_t> barLeavesAttr;
  // What a left click means, in place of the item and edge rules.
  std::function<MenuClick(int x, int y)> clickMap;
  // A menu whose held button repeats (the X Drive arrows) takes the press
  // without waiting for its release.
  bool clickWaitsForRelease = true;
  // Drawn once the menu is open, before the bar is put on the first item.
  std::function<void()> drawOnOpen;
  // Drawn at every turn, before the menu waits: what shows the state of
  // the items (the bar's item given).
  std::function<void(int item)> drawEachTurn;
};

enum class PullDownAction : uint8_t {
  choose,   // `item` was chosen; the bar is on it
  close,    // Esc, the right button, or the last item
  chained,  // Left or Right: `chainTo` names the neighbour
  key,      // a key the protocol does not know, for the menu to use or ignore
};

struct PullDownEvent {
  PullDownAction action = PullDownAction::close;
  int item = 0;
  KeyCode key = 0;           // the key behind the event, 0 for the mouse
  bool rightButton = false;  // closed by the right button
  int chainTo = 0;           // the neighbour, for `chained`

  // What leaving the menu by this event leaves the main loop to do.
  Outcome leaving() const { return action == PullDownAction::chained ? Outcome::chainTo(chainTo) : Outcome::nothing(); }
};

class PullDown {
 public:
  PullDown(Screen& screen, SettingsBlock& settings, const PullDownLayout& layout);

  void open();
  // Waits for the next event of the open menu.
  PullDownEvent next();
  // The same, passing over keys the protocol does not know: for menus that
  // have no keys of their own.
  PullDownEvent nextOutcome();
  void moveBar(int item);
  int item() const { return item_; }
  int itemRow(int item) const { return firstItemRow() + 2 * (item - 1); }
  void close();

  // The menu-bar neighbours, wrapping between View and Quit.
  static int leftOf(int number) { return number <= 1 ? 9 : number - 1; }
  static int rightOf(int number) { return number >= 9 ? 1 : number + 1; }

 private:
  int firstItemRow() const { return layout_.firstItemRow != 0 ? layout_.firstItemRow : layout_.limitTop / 8; }
  bool ownsBar() const { return layout_.itemCount > 0; }
  uint8_t textAttr() const;
  void drawTurn();
  PullDownEvent chain(int number);
  PullDownEvent chosen(int item, KeyCode key);
  std::optional<PullDownEvent> mouseEvent();
  std::optional<PullDownEvent> mappedClick();
  std::optional<PullDownEvent> keyEvent(KeyCode key);

  Screen& screen_;
  SettingsBlock& settings_;
  PullDownLayout layout_;
  int item_ = 1;
  // A held button moved the bar through the click map: the next turn
  // repeats it rather than waits.
  bool repeating_ = false;
  // What lay under the menu's output state while it is open.
  std::optional<ScreenStateGuard> saved_;
};

}  // namespace kf

namespace kf {

// How a menu that hands its main item to its caller was left: that item
// chosen, for the caller to carry out, or what leaving leaves to do.
struct MenuEnd {
  bool chosen = false;
  Outcome outcome = Outcome::nothing();
};

}  // namespace kf
