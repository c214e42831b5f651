// The Print pull-down: print mode, header, printer mode selections, the
// form-feed switch, the box set, the preview, and the print command itself.
#include "print/print_engine.h"
#include "screen/mode_cells.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr int menuTop = 4, menuLeft = 8, menuBottom = 23, menuRight = 49;
constexpr int limitLeft = 64, limitRight = 392, limitTop = 40, limitBottom = 176;
constexpr int firstItemRow = 8, itemCount = 7;
constexpr int modeRow = 12, headerRow = 10, boxRow = 18, labelRow = 5, skipsRow = 22;
constexpr int headerItem = 2, boxItem = 6;
constexpr int loneFormFeedWaitMs = 1000;  // what the printer has not taken by then is given up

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

// What a left click at a pointer position stands for: a key, an item row,
// or nothing (0).
constexpr KeyCode clickOnItem = 0xFFFF;
KeyCode clickedKey(int x, int y) {
  const int row = y / 8, col = x / 8;
  if (row == skipsRow) return asciiKey('O');
  if (x == limitLeft) return keys::left;
  if (x == limitRight) return keys::right;
  if (row == labelRow) {
    if (col >= 10 && col <= 13) return asciiKey('A');
    if (col >= 21 && col <= 23) return asciiKey('N');
    if (col >= 27 && col <= 34) return asciiKey('C');
    if (col >= 37 && col <= 43) return asciiKey('S');
    return 0;
  }
  if (row >= firstItemRow && row <= rowOfItem(itemCount) && (row - firstItemRow) % 2 == 0) return clickOnItem;
  return 0;
}
}  // namespace

void PrintEngine::drawPrintMenuLabels() {
  struct Label {
    int col;
    const char* markup;  // the key letter is highlighted
    uint8_t on;
  };
  const Label labels[] = {{10, "pic\x01" "A", settings_.picaOn},
                          {21, "\x01Nlq", settings_.nlqOn},
                          {27, "\x01" "Compress", settings_.compressOn},
                          {37, "\x01Special", settings_.specialOn}};
  for (const Label& label : labels) {
    screen_.CurrentAttr = label.on == 1 ? settings_.hiliteAttr : screen_.dialogAttr;
    screen_.printAt(labelRow, label.col, label.markup);
  }
}

void PrintEngine::drawModeCells(int barRow) { kf::drawModeCells(screen_, settings_, modeRow, 13, barRow == modeRow); }

void PrintEngine::drawSkipsIndicator() {
  screen_.CurrentAttr = settings_.markAttr;
  screen_.printAt(skipsRow, 21, formFeedsOff ? " SKIPS \x01OFF!" : " SKIPS \x01ON  ");
}

void PrintEngine::sendLoneFormFeed() {
  // One spooler job of its own.
  printer_.open();
  output.sendFormFeedCode();
  // Never held by the printer: what it does not take at once is given up.
  const bool handedOver = drainPrinter(loneFormFeedWaitMs) == DrainEnd::written;
  const bool delivered = closePrinter(!handedOver) && handedOver;

  const ScreenStateGuard saved(screen_);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.setWindow(17, 22, 19, 40);
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(18, 24, "Form Feed sent!");
  // A printer that failed says why, on the row below the notice.
  const bool causeShown = !delivered && settings_.serialPrinter == 0 && showFailureCause(20, 23, 0, 20, 22, 79);
  screen_.beep();
  for (int i = 0; i < 10; ++i) screen_.shortDelay();
  if (causeShown) screen_.popWindow();
  screen_.popWindow();
}

uint8_t PrintEngine::showPrintMenu() {
  const ScreenStateGuard saved(screen_);
  shell_.menuChain = menuNumber::print;
  printMenuResult = 0;
  browser_.readNameAt(browser_.currentName());
  output.printerNotReady = false;

  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.setWindow(menuTop, menuLeft, menuBottom, menuRight);
  screen_.pushWindow();
  screen_.setMouseLimits(limitLeft, limitRight, limitTop, limitBottom);
  screen_.mouseX = 9 * 8;
  screen_.mouseY = 8 * 8;
  screen_.moveMouse();
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.drawFrame();
  screen_.printAt(menuTop, menuLeft, "\xBA       \xC8");

  // The bar and the mode cells recolour within columns 9 to 48.
  auto barWindow = [this] { screen_.setWindow(menuTop, menuLeft + 1, menuBottom, menuRight); };
  auto headerState = [this] { return settings_.headerOff == 0 ? " ON  " : " OFF "; };
  auto boxName = [this] {
    return settings_.userBoxSet == 1 ? "User Defined Box Graphics" : "IBM Box Graphics         ";
  };
  int item = 1;
  auto itemAttr = [&](int which) { return item == which ? settings_.hiliteAttr : screen_.dialogAttr; };

  screen_.CurrentAttr = screen_.dialogAttr;
  screen_.TextWindow.left = 10;
  screen_.printAt(labelRow, 10, menuText);
  screen_.printAt(headerRow, 39, headerState());
  screen_.printAt(boxRow, 19, boxName());
  drawPrintMenuLabels();
  if (settings_.filterOn != 1) {
    screen_.CurrentAttr = settings_.normalAttr;
    screen_.printAt(menuBottom, 38, "Filter OFF");
  }
  barWindow();
  screen_.CursorPos = {static_cast<int8_t>(rowOfItem(item)), menuLeft + 1};
  screen_.recolourRow(settings_.hiliteAttr);
  screen_.waitMouseRelease();

  auto moveBar = [&](int to) {
    barWindow();
    screen_.CursorPos.row = static_cast<int8_t>(rowOfItem(item));
    screen_.recolourRow(settings_.markAttr);
    item = to;
    screen_.CursorPos.row = static_cast<int8_t>(rowOfItem(item));
    screen_.recolourRow(settings_.hiliteAttr);
  };

  bool open = true;
  while (open) {
    drawSkipsIndicator();
    drawModeCells(rowOfItem(item));

    // One key, or a click turned into the key it stands for.
    KeyCode key = 0;
    bool enter = false;
    for (;;) {
      // The mouse first, so that a press is seen before its release comes in.
      if (screen_.mousePresent) {
        screen_.pollMouse();
        if (screen_.rightDown == 1) {
          screen_.waitMouseRelease();
          key = keys::esc;
          break;
        }
        if (screen_.leftDown == 1) {
          screen_.waitMouseRelease();
          key = clickedKey(screen_.mouseX, screen_.mouseY);
          if (key == clickOnItem) {
            moveBar((screen_.mouseY / 8 - firstItemRow) / 2 + 1);
            enter = true;
            break;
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
    if (enter || key == keys::enter) {
      // Enter acts as the key of the item under the bar.
      switch (item) {
        case 1: ascii = 'P'; break;
        case 2: ascii = 'H'; break;
        case 3:
          settings_.pmode = settings_.pmode >= 3 ? 0 : static_cast<uint8_t>(settings_.pmode + 1);
          browser_.drawStatusLine();
          continue;
        case 4: key = altKey('P'); ascii = 0; break;
        case 5: ascii = 'F'; break;
        case 6: ascii = 'B'; break;
        default: ascii = 0x1B; break;
      }
    }

    if (ascii == 0 && key == altKey('P')) {
      previewPageCounts(PreviewVariant::printMenu);
      continue;
    }
    if (ascii == 0) {
      const uint8_t code = keyScan(key);
      if (code == scan::down) moveBar(item == itemCount ? 1 : item + 1);
      else if (code == scan::up) moveBar(item == 1 ? itemCount : item - 1);
      else if (code == scan::right) {
        shell_.menuChain = menuNumber::file;
        open = false;
      } else if (code == scan::left) {
        shell_.menuChain = menuNumber::view;
        open = false;
      }
      continue;
    }
    switch (ascii) {
      case 0x1B:
        printMenuResult = 0;
        open = false;
        break;
      case 'P':
        printMenuResult = 1;
        open = false;
        break;
      case 'H':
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
        const uint8_t now = toggled(chosen);
        settings_.picaOn = settings_.nlqOn = settings_.compressOn = 0;
        chosen = now;
        drawPrintMenuLabels();
        break;
      }
      case 'S':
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

  screen_.waitMouseRelease();
  screen_.popWindow();
  screen_.setListMouseLimits();
  return printMenuResult;
}

}  // namespace kf
