/*
 * Builds the browser's parts around one shared screen, DOS and settings, with small helpers for
 * reading and writing cells.
 */
#include "browser/browser.h"

namespace kf {

// info takes a reference to search, which is declared before it and so already exists.
Browser::Browser(Screen& screen, Dos& dos, SettingsBlock& settings, ProgramState& shell)
    : info(screen, dos, settings, search),
      drives(screen, dos, settings, shell),
      screen_(screen),
      dos_(dos),
      settings_(settings),
      shell_(shell) {
  headerPath.fill(' ');
}

void Browser::readNameAt(uint8_t* buffer) { kf::readNameAt(screen_, buffer); }

void Browser::writeText(int row, int col, const char* text, uint8_t attr) {
  for (int i = 0; text[i] != '\0'; ++i) screen_.writeCharAttr(row, col + i, static_cast<uint8_t>(text[i]), attr);
}

}  // namespace kf
