/*
 * Runs one pull-down menu: draws it from its layout, turns clicks and keys into events, and takes
 * the window away again. open() comes first and close() last; an event, even a close or a chain,
 * leaves the window up until the caller calls close(). Clicks and keys meet in the same rules for
 * choosing and chaining, and input that only moves the bar gives no event, so the wait goes on.
 * The bar's item is held here and in Screen, whose click rules find the bar by the cursor's row.
 */
#include "screen/pull_down.h"

namespace kf {

PullDown::PullDown(Screen& screen, SettingsBlock& settings, const PullDownLayout& layout)
    : screen_(screen), settings_(settings), layout_(layout) {}

uint8_t PullDown::textAttr() const { return layout_.useMarkAttr ? settings_.markAttr : screen_.dialogAttr; }

void PullDown::open() {
  // Comes before the colour, window and cursor change, or the guard would be built from the menu's
  // own state.
  saved_.emplace(screen_);

  screen_.CurrentAttr = textAttr();
  screen_.setWindow(layout_.top, layout_.left, layout_.bottom, layout_.right);
  screen_.pushWindow();
  screen_.setMouseLimits(layout_.limitLeft, layout_.limitRight, layout_.limitTop, layout_.limitBottom);
  // Both must be given, else the pointer stays where setMouseLimits() put it.
  if (layout_.pointerX && layout_.pointerY) {
    screen_.mouseX = *layout_.pointerX;
    screen_.mouseY = *layout_.pointerY;
    screen_.moveMouse();
  }
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.drawFrame();
  screen_.printAt(layout_.top, layout_.connectorCol, layout_.connector);

  screen_.CurrentAttr = textAttr();
  if (layout_.items != nullptr) {
    screen_.TextWindow.left = static_cast<uint8_t>(layout_.textCol);
    screen_.printAt(layout_.textRow, layout_.textCol, layout_.items);
    if (layout_.drawOnOpen) layout_.drawOnOpen();
    screen_.TextWindow.left = static_cast<uint8_t>(layout_.barLeft);
    item_ = 1;
    screen_.menuItem = 1;
    screen_.CursorPos.row = static_cast<int8_t>(itemRow(1));
    screen_.recolourRow(settings_.hiliteAttr);
    // The button that opened the menu may still be down; without this wait the first turn could
    // take it for a click in the menu.
    screen_.waitMouseRelease();
  }
}

// item_ must name the old row until that row has lost the bar, so it changes only then. With
// firstItemRow 0 and limitTop 32, item 1 is on row 4 and item 3 on row 8.
void PullDown::moveBar(int item) {
  screen_.TextWindow.left = static_cast<uint8_t>(layout_.barLeft);
  screen_.CursorPos.row = static_cast<int8_t>(itemRow(item_));
  screen_.recolourRow(layout_.barLeavesAttr.value_or(textAttr()));
  item_ = item;
  screen_.menuItem = item;
  screen_.CursorPos.row = static_cast<int8_t>(itemRow(item_));
  screen_.recolourRow(settings_.hiliteAttr);
}

void PullDown::drawTurn() {
  if (!layout_.drawEachTurn) return;
  layout_.drawEachTurn(item_);
  // The click rules find the bar on the cursor's row.
  screen_.TextWindow.left = static_cast<uint8_t>(layout_.barLeft);
  screen_.CursorPos.row = static_cast<int8_t>(itemRow(item_));
}

PullDownEvent PullDown::chain(int number) { return {PullDownAction::chained, item_, 0, false, number}; }

// The last item closes the menu: of four items, 4 gives close and 1 to 3 give choose.
PullDownEvent PullDown::chosen(int item, KeyCode key) {
  if (item == layout_.itemCount) return {PullDownAction::close, item, key, false};
  return {PullDownAction::choose, item, key, false};
}

std::optional<PullDownEvent> PullDown::mappedClick() {
  const MenuClick click = layout_.clickMap(screen_.mouseX, screen_.mouseY);
  if (click.item != 0) {
    moveBar(click.item);
    return chosen(click.item, 0);
  }
  if (click.key == 0) return std::nullopt;
  std::optional<PullDownEvent> e = keyEvent(click.key);
  // No event means the key only moved the bar, so next() looks at the mouse again without waiting
  // for new input.
  repeating_ = !e;
  return e;
}

std::optional<PullDownEvent> PullDown::mouseEvent() {
  repeating_ = false;
  screen_.pollMouse();
  if (screen_.rightDown == 1) {
    screen_.waitMouseRelease();
    return PullDownEvent{PullDownAction::close, item_, 0, true};
  }
  if (!screen_.leftDown) return std::nullopt;
  // The wait polls the position anew, so the rules below judge the click by where the button was
  // released.
  if (layout_.clickWaitsForRelease) screen_.waitMouseRelease();
  if (layout_.clickMap) return mappedClick();
  if (layout_.firstItemClickOnly) {
    if (screen_.mouseX == screen_.mouseLimitLeft()) return chain(leftOf(layout_.number));
    if (screen_.mouseX == screen_.mouseLimitRight()) return chain(rightOf(layout_.number));
    if (screen_.mouseY == layout_.limitTop) return chosen(1, 0);
    return PullDownEvent{PullDownAction::close, item_, 0, false};
  }
  switch (screen_.menuClick()) {
    case MenuClickResult::leftEdge: return chain(leftOf(layout_.number));
    case MenuClickResult::rightEdge: return chain(rightOf(layout_.number));
    case MenuClickResult::itemChosen:
      // menuItemAt() has already moved the bar and the cursor's row, so only item_ has to catch
      // up.
      item_ = screen_.menuItem;
      return chosen(item_, 0);
    case MenuClickResult::miss: break;
  }
  return std::nullopt;
}

// An empty result means the key was used up by moving the bar within the menu.
std::optional<PullDownEvent> PullDown::keyEvent(KeyCode key) {
  const uint8_t ascii = Screen::upperCase(keyAscii(key));
  if (ascii == 0x1B) return PullDownEvent{PullDownAction::close, item_, key, false};
  if (ascii == 0) {
    switch (keyScan(key)) {
      case scan::left: return chain(leftOf(layout_.number));
      case scan::right: return chain(rightOf(layout_.number));
      default: break;
    }
  }
  if (!ownsBar()) return PullDownEvent{PullDownAction::key, item_, key, false};
  if (ascii == 0x0D) return chosen(item_, key);
  if (ascii == 0) {
    switch (keyScan(key)) {
      case scan::down: moveBar(item_ >= layout_.itemCount ? 1 : item_ + 1); return std::nullopt;
      case scan::up: moveBar(item_ <= 1 ? layout_.itemCount : item_ - 1); return std::nullopt;
      default: return PullDownEvent{PullDownAction::key, item_, key, false};
    }
  }
  // The key is in upper case by now, so the letters must be too. With letters "P R" the key r
  // takes the bar to item 3, and the space bar matches nothing.
  for (int i = 0; i < layout_.itemCount && layout_.letters[i] != '\0'; ++i) {
    if (layout_.letters[i] != ' ' && static_cast<uint8_t>(layout_.letters[i]) == ascii) {
      moveBar(i + 1);
      return chosen(i + 1, key);
    }
  }
  return PullDownEvent{PullDownAction::key, item_, key, false};
}

PullDownEvent PullDown::next() {
  drawTurn();
  for (;;) {
    if (screen_.mousePresent) {
      if (std::optional<PullDownEvent> e = mouseEvent()) return *e;
    }
    std::optional<KeyCode> key = screen_.takeKey();
    if (!key) {
      // A held button that moves the bar goes on at the pace of the click
      // map; otherwise nothing came to act on.
      if (!repeating_) screen_.waitForInput();
      continue;
    }
    if (std::optional<PullDownEvent> e = keyEvent(*key)) return *e;
    // The bar moved: what shows its item follows it.
    drawTurn();
  }
}

PullDownEvent PullDown::nextOutcome() {
  PullDownEvent e;
  do {
    e = next();
  } while (e.action == PullDownAction::key);
  return e;
}

// The window is popped before the guard goes, the reverse of open(). The last wait keeps a button
// still held from reaching the next screen as a fresh click.
void PullDown::close() {
  screen_.popWindow();
  saved_.reset();
  screen_.setListMouseLimits();
  screen_.waitMouseRelease();
}

}  // namespace kf
