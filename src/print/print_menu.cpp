// The Print pull-down: print mode, header, printer mode selections, the
// form-feed switch, the box set, the preview, and the print command itself.
#include "print/print_engine.h"
#include "screen/mode_cells.h"
#include "screen/pull_down.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr int menuLeft = 8, menuBottom = 23, menuRight = 49;
// Pointer limits in pixels, eight to a cell: 64 and 392 are columns 8 and 49, the menu's sides,
// while 40 and 176 are rows 5 and 22, the label and skips rows.
constexpr int limitLeft = 64, limitRight = 392, limitTop = 40, limitBottom = 176;
constexpr int firstItemRow = 8, itemCount = 7;
// The header, mode and box rows must agree with rowOfItem for items 2, 3 and 6, which gives 10, 12
// and 18.
constexpr int modeRow = 12, headerRow = 10, boxRow = 18, labelRow = 5, skipsRow = 22;
constexpr int headerItem = 2, boxItem = 6;
constexpr int loneFormFeedWaitMs = 1000;
// The form feed notice ends at row 19, so this box starts right under it and reaches row 23, with
// its text on rows 21 and 22.
constexpr int causeTop = 20, causeRows = 2;  // the box of a failed form feed's cause  // what the printer has not taken by then is given up

// The blank line between items matches the two-row step in rowOfItem and clickAt; adding or moving
// an item means changing itemCount, the row constants and keyOfItem too.
constexpr const char* menuText =
    "\r......................................\r\r"
    "  [P]rint \r\r"
    "  [H]eader toggle \r\r"
    "  [ 0] [ 1] [ 2] [ 3]    Changes Pmode\r\r"
    "  [Alt-P] Preview # of Printed Pages\r\r"
    "  [F]ormfeed \r\r"
    "  [B]ox\r\r"
    "  [Esc]     Abort";

int rowOfItem(int item) { return firstItemRow + 2 * (item - 1); }

// What a left click at a pointer position stands for: a key, an item, or
// nothing.
MenuClick clickAt(int x, int y) {
  const int row = y / 8, col = x / 8;
  // Tested before the side edges, so a click anywhere on this row switches the form feeds, even at
  // the far left or right.
  if (row == skipsRow) return {asciiKey('O')};
  // Only the exact outermost pixel column counts as an arrow key; one pixel further in, the click
  // is judged by its cell.
  if (x == limitLeft) return {keys::left};
  if (x == limitRight) return {keys::right};
  if (row == labelRow) {
    // These column ranges are the cells covered by the labels in drawPrintMenuLabels and must move
    // with them.
    if (col >= 10 && col <= 13) return {asciiKey('A')};
    if (col >= 21 && col <= 23) return {asciiKey('N')};
    if (col >= 27 && col <= 34) return {asciiKey('C')};
    if (col >= 37 && col <= 43) return {asciiKey('S')};
    return {};
  }
  // Only rows an even distance from the first item count: y 96 is row 12 and gives item 3, while
  // row 13 between two items gives nothing.
  if (row >= firstItemRow && row <= rowOfItem(itemCount) && (row - firstItemRow) % 2 == 0)
    return {0, (row - firstItemRow) / 2 + 1};
  return {};
}

// Enter on an item acts as the item's key.
KeyCode keyOfItem(int item) {
  // Item 3 has no key because showPrintMenu handles it before asking here. The 0 for other items
  // makes onPrintMenuKey do nothing.
  switch (item) {
    case 1: return asciiKey('P');
    case 2: return asciiKey('H');
    case 4: return altKey('P');
    case 5: return asciiKey('F');
    case 6: return asciiKey('B');
    default: return 0;
  }
}
}  // namespace

void PrintEngine::drawPrintMenuLabels() {
  struct Label {
    int col;
    const char* markup;  // the key letter is highlighted
    uint8_t on;
  };
  // The split literals are needed: A and C are hex digits, so written in one piece they would
  // become part of the escape before them.
  const Label labels[] = {{10, "pic\x01" "A", settings_.picaOn},
                          {21, "\x01Nlq", settings_.nlqOn},
                          {27, "\x01" "Compress", settings_.compressOn},
                          {37, "\x01Special", settings_.specialOn}};
  for (const Label& label : labels) {
    screen_.CurrentAttr = label.on == 1 ? settings_.hiliteAttr : screen_.dialogAttr;
    screen_.printAt(labelRow, label.col, label.markup);
  }
}

// The kf:: prefix is required, since the member's own name hides the free function inside the
// class.
void PrintEngine::drawModeCells(int barRow) { kf::drawModeCells(screen_, settings_, modeRow, 13, barRow == modeRow); }

void PrintEngine::drawSkipsIndicator() {
  screen_.CurrentAttr = settings_.markAttr;
  // Both texts have the same width, so either one fully covers the other.
  screen_.printAt(skipsRow, 21, formFeedsOff ? " SKIPS \x01OFF!" : " SKIPS \x01ON  ");
}

void PrintEngine::sendLoneFormFeed() {
  // One spooler job of its own.
  printer_.open();
  output.sendFormFeedCode();
  // Never held by the printer: what it does not take at once is given up.
  const bool handedOver = drainPrinter(loneFormFeedWaitMs) == DrainEnd::written;
  // The close stands left of the && so that it runs even when the bytes were not handed over;
  // swapping the two would leave the printer open in that case.
  const bool delivered = closePrinter(!handedOver) && handedOver;

  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.setWindow(17, 22, 19, 40);
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(18, 24, "Form Feed sent!");
  // A printer that failed says why in a framed box of its own under the
  // notice, which has no row to spare.
  bool causeShown = false;
  if (!delivered && settings_.serialPrinter == 0 && !printer_.failureReason().empty()) {
    screen_.setWindow(causeTop, 22, causeTop + causeRows + 1, 79);
    screen_.pushWindow();
    screen_.drawFrame();
    causeShown = true;
    showFailureCause(causeTop + 1, 24, 54, causeRows);
  }
  screen_.beep();
  for (int i = 0; i < 10; ++i) screen_.shortDelay();
  // Windows are popped in the reverse order of their pushing, and the cause box only if it was
  // opened.
  if (causeShown) screen_.popWindow();
  screen_.popWindow();
}

// Padded to equal width so that the new state wipes out the old one; boxName does the same.
const char* PrintEngine::headerState() const { return settings_.headerOff == 0 ? " ON  " : " OFF "; }

const char* PrintEngine::boxName() const {
  return settings_.userBoxSet == 1 ? "User Defined Box Graphics" : "IBM Box Graphics         ";
}

MenuEnd PrintEngine::showPrintMenu() {
  browser_.readNameAt(browser_.currentName());
  output.printerNotReady = false;
  const PullDownLayout layout{
      .number = menuNumber::print,
      .left = menuLeft,
      .bottom = menuBottom,
      .right = menuRight,
      .connectorCol = menuLeft,
      .connector = "\xBA       \xC8",
      .limitLeft = limitLeft,
      .limitRight = limitRight,
      .limitTop = limitTop,
      .limitBottom = limitBottom,
      .textRow = labelRow,
      .textCol = 10,
      .items = menuText,
      .barLeft = menuLeft + 1,
      .itemCount = itemCount,
      .firstItemRow = firstItemRow,
      .pointerX = 9 * 8,
      .pointerY = 8 * 8,
      .barLeavesAttr = settings_.markAttr,
      .clickMap = clickAt,
      .drawOnOpen =
          [this] {
            screen_.printAt(headerRow, 39, headerState());
            screen_.printAt(boxRow, 19, boxName());
            drawPrintMenuLabels();
            if (settings_.filterOn != 1) {
              screen_.CurrentAttr = settings_.normalAttr;
              screen_.printAt(menuBottom, 38, "Filter OFF");
            }
          },
      .drawEachTurn =
          [this](int item) {
            // Redrawn every turn, which is why the O key and the mode keys in onPrintMenuKey
            // change only the setting and leave these cells alone.
            drawSkipsIndicator();
            drawModeCells(rowOfItem(item));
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
    // Choosing the mode row steps to the next print mode, whereas the digit keys set a mode
    // directly.
    if (e.action == PullDownAction::choose && e.item == 3) {
      settings_.pmode = nextPrintMode(settings_.pmode);
      browser_.drawStatusLine();
      continue;
    }
    // From here on a chosen item and a typed key take the same path, so each command is written
    // once.
    const KeyCode key = e.action == PullDownAction::choose ? keyOfItem(e.item) : e.key;
    if (Screen::upperCase(keyAscii(key)) == 'P') {
      end.chosen = true;
      break;
    }
    onPrintMenuKey(key, menu.item());
  }
  menu.close();
  return end;
}

void PrintEngine::onPrintMenuKey(KeyCode key, int barItem) {
  // Text redrawn on the row under the bar keeps the bar's colour; on other rows it gets the
  // dialogue colour.
  auto itemAttr = [&](int which) { return barItem == which ? settings_.hiliteAttr : screen_.dialogAttr; };
  const uint8_t ascii = Screen::upperCase(keyAscii(key));
  if (ascii == 0) {
    if (key == altKey('P')) previewPageCounts(PreviewVariant::printMenu);
    return;
  }
  switch (ascii) {
    case 'H':
      // The setting is stored inverted: 0 prints as ON in headerState, and 1 as OFF.
      settings_.headerOff = settings_.headerOff == 1 ? 0 : 1;
      screen_.CurrentAttr = itemAttr(headerItem);
      screen_.printAt(headerRow, 39, headerState());
      browser_.drawStatusLine();
      break;
    case '0': case '1': case '2': case '3':
      settings_.pmode = static_cast<uint8_t>(ascii - '0');
      browser_.drawStatusLine();
      break;
    case 'A': case 'N': case 'C': {
      // At most one of Pica, NLQ and Compress is on.
      uint8_t& chosen = ascii == 'A' ? settings_.picaOn : ascii == 'N' ? settings_.nlqOn : settings_.compressOn;
      // Worked out before the three are cleared, because chosen refers to one of them. With NLQ
      // on, N turns it off and leaves all three off, while A turns Pica on and NLQ off.
      const uint8_t now = toggled(chosen);
      settings_.picaOn = settings_.nlqOn = settings_.compressOn = 0;
      chosen = now;
      drawPrintMenuLabels();
      break;
    }
    case 'S':
      // Special is independent of the other three and may be on beside any of them.
      settings_.specialOn = toggled(settings_.specialOn);
      drawPrintMenuLabels();
      break;
    case 'O':
      formFeedsOff = !formFeedsOff;
      break;
    case 'F':
      sendLoneFormFeed();
      break;
    case 'B':
      browser_.toggleBoxSet();
      screen_.CurrentAttr = itemAttr(boxItem);
      screen_.printAt(boxRow, 19, boxName());
      break;
    default:
      break;
  }
}

Outcome PrintEngine::printCommand() {
  const MenuEnd end = showPrintMenu();
  if (!end.chosen) return end.outcome;
  // False means no page range: the job takes the marked files, or the file under the bar if none
  // is marked. It returns true after a file that could not be opened or read, which asks for a
  // redraw.
  const bool redraw = runPrintJob(false);
  holdJobDestination();
  return redraw ? Outcome::redraw() : Outcome::nothing();
}

}  // namespace kf
