/*
 * Builds the menu bar and translates clicks on it, both from one table of items, so a moved item
 * changes its picture and its click area together. The markup is assembled column by column as
 * three rows, with the separators joined to the frame lines above and below.
 */
#include "browser/menu_bar.h"

#include <array>

namespace kf {

namespace {

struct Item {
  const char* text;
  int col;         // where the text starts; its first letter is highlighted
  int separator;   // the column of the separator left of it
  uint8_t command;
};

// Keep the items in ascending order of separator, because the click search takes the last one that
// matches.
constexpr std::array<Item, 9> items{{{"View", 3, 0, 'V'},
                                     {"Print", 10, 8, 'P'},
                                     {"File", 18, 16, 'F'},
                                     {"Redirect>file", 25, 23, 'R'},
                                     {"X Drive", 40, 38, 'X'},
                                     {"Dir", 50, 48, 'D'},
                                     {"Set", 56, 54, 'S'},
                                     {"Help", 63, 61, 'H'},
                                     {"Quit Kf", 70, 68, 'Q'}}};
constexpr int lastCol = 79;

bool isSeparator(int col) {
  if (col == lastCol) return true;
  for (const Item& item : items)
    if (item.separator == col) return true;
  return false;
}

}  // namespace

std::string menuBarMarkup() {
  std::string top, middle, bottom;
  for (int c = 0; c <= lastCol; ++c) {
    const bool sep = isSeparator(c);
    // Column 38 gets a full crossing, since its line also continues upward to the junction in row
    // 0.
    top += static_cast<char>(c == 0 ? 0xCC : c == lastCol ? 0xB9 : c == 38 ? 0xCE : sep ? 0xCB : 0xCD);
    bottom += static_cast<char>(c == 0 ? 0xC8 : c == lastCol ? 0xBC : sep ? 0xCA : 0xCD);
  }
  std::string row(80, ' ');
  for (int c = 0; c <= lastCol; ++c)
    if (isSeparator(c)) row[c] = static_cast<char>(0xBA);
  for (const Item& item : items)
    for (int i = 0; item.text[i] != '\0'; ++i) row[item.col + i] = item.text[i];
  for (int c = 0; c <= lastCol; ++c) {
    bool hot = false;
    for (const Item& item : items) hot = hot || item.col == c;
    // The highlight mark precedes its letter in the string, so the string grows longer than the 80
    // columns it fills.
    if (hot) middle += '\x01';
    middle += row[c];
  }
  return top + "\r" + middle + " \r" + bottom + " ";
}

uint8_t menuBarCommandAt(int col) {
  if (col < 0 || col >= lastCol) return 0;
  // Each item reaches from its separator to the next. Column 20 passes 0, 8 and 16 but not 23,
  // which leaves 'F'.
  uint8_t command = 0;
  for (const Item& item : items)
    if (col >= item.separator) command = item.command;
  return command;
}

}  // namespace kf
