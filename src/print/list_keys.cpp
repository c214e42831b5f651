// The print keys of the file list.
#include "print/print_engine.h"
#include "settings/line_number_toggle.h"

namespace kf {

// Returns notMine for keys it does not handle, without having changed anything.
ListKeyResult PrintEngine::handleListKey(KeyCode key) {
  const uint8_t ascii = keyAscii(key);
  if (ascii >= '0' && ascii <= '3') {
    // The range test above keeps pmode within 0 to 3.
    settings_.pmode = static_cast<uint8_t>(ascii - '0');
    browser_.drawListFrame();
    return ListKeyResult::stay;
  }
  switch (ascii) {
    case 0x06:  // Ctrl-F
      settings_.filterOn = toggled(settings_.filterOn);
      browser_.drawFilterIndicator();
      return ListKeyResult::returnKey;
    case 0x0E:  // Ctrl-N
      toggleLineNumbers(screen_, settings_, browser_);
      return ListKeyResult::returnKey;
    case 0x10:  // Ctrl-P: the main loop starts a range job
      // Only a request is left here; nothing is printed yet.
      shell_.pageRangeRequested = true;
      return ListKeyResult::returnKey;
    default:
      break;
  }
  if (key == altKey('P')) {
    // The cursor marks the bar's place in the list, so it is put back after the preview, whatever
    // that did to it.
    const CursorPosition bar = screen_.CursorPos;
    previewPageCounts(PreviewVariant::fileList);
    screen_.CursorPos = bar;
    return ListKeyResult::returnZero;
  }
  return ListKeyResult::notMine;
}

}  // namespace kf
