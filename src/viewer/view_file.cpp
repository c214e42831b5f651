// Viewing a file: opening it on the whole screen, the command loop of keys
// and key-line clicks, and the way back to the list.
#include <string>

#include "viewer/text_viewer.h"

namespace kf {

namespace {
constexpr uint8_t escape = 0x1B;
constexpr int fewLines = 12;
}  // namespace

void TextViewer::viewFile() {
  browser_.readNameAt(browser_.currentName());
  saved_.emplace(screen_);
  // The whole screen goes on the save stack and is cleared.
  screen_.setWindow(0, 0, screenRows - 1, screenCols - 1);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.pushWindow();
  textArea_ = TextArea::clear;

  screen_.setMouseLimits(8, 616, keyLineRow * 8, keyLineRow * 8);
  screen_.mouseX = 280;
  screen_.mouseY = keyLineRow * 8;
  screen_.moveMouse();

  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.setWindow(keyLineRow, 0, keyLineRow, screenCols - 1);
  screen_.clearWindow();
  screen_.setWindow(0, 0, screenRows - 1, screenCols - 1);
  drawViewKeyLine();

  const std::string name(reinterpret_cast<const char*>(browser_.currentName()));
  fileName_ = name;
  fileSize_ = 0;
  // The length test; a file that cannot be opened passes it and fails below.
  if (const DosResult<uint16_t> probe = dos_.open(name, OpenMode::read); probe.ok()) {
    const DosResult<uint64_t> length = dos_.seek(probe.value, 0, SeekFrom::end);
    dos_.close(probe.value);
    if (length.ok()) fileSize_ = length.value;
    if (length.ok() && length.value == 0) {
      screen_.CurrentAttr = settings_.normalAttr;
      screen_.printAt(12, 35, "EMPTY FILE!");
      screen_.beep();
      for (int i = 0; i < 20; ++i) screen_.shortDelay();
      leave();
      return;
    }
  }

  const DosResult<uint16_t> opened = dos_.open(name, OpenMode::read);
  if (!opened.ok()) {
    leave();
    return;
  }
  handle_ = opened.value;
  fileOpen_ = true;
  window_.attach(handle_);

  endState_ = EndState::inside;
  singleScreen_ = false;
  endShown_ = false;
  lineTotal_ = 0;
  wrapOn_ = false;
  match_.reset();
  searchText_.clear();
  messageUp_ = false;
  knownLineOffset_ = 0;
  knownLineNumber_ = 1;
  decideUtf8();
  viewHome();
  window_.topLine = window_.pos;
  drawTextScreen();
  // At most 23 line feeds: the whole file is on this one screen.
  singleScreenLines_ = lineTotal_ <= static_cast<uint64_t>(linesPerPage);
  if (singleScreenLines_) {
    singleScreen_ = true;
    endState_ = EndState::inside;
  }
  drawViewKeyLine();
  commandLoop();
  leave();
}

void TextViewer::redraw() {
  window_.topLine = window_.pos;
  if (!drawTextScreen()) drawViewKeyLine();
}

void TextViewer::commandLoop() {
  buttonHeld_ = false;
  for (;;) {
    if (endState_ != EndState::inside) {
      window_.workFromTopLine();
      if (linesDrawn_ <= fewLines && !endShown_) {
        viewEnd();
        redraw();
        endShown_ = true;
        continue;
      }
    }
    if (screen_.mousePresent) {
      screen_.pollMouse();
      if (messageUp_ && screen_.anyDown) {
        // A click takes the message away, and only that.
        screen_.waitMouseRelease();
        closeMessage();
        continue;
      }
      if (screen_.rightDown) {
        screen_.waitMouseRelease();
        return;
      }
      if (screen_.leftDown) {
        const bool freshPress = !buttonHeld_;
        buttonHeld_ = true;
        if (!actOnClick()) return;
        if (freshPress) holdBeforeRepeat();
        continue;
      }
      buttonHeld_ = false;
    }
    const std::optional<KeyCode> key = screen_.keyWaiting();
    if (!key) {
      screen_.waitForInput();
      continue;
    }
    screen_.flushKeys();
    if (messageUp_) {
      // The key takes the message away; Esc does only that.
      closeMessage();
      if (keyAscii(*key) == escape) continue;
    }
    if (keyAscii(*key) == escape) return;
    if (actOnViewerKey(*key)) continue;
    if (singleScreen_) continue;
    endShown_ = false;
    window_.workFromTopLine();
    actOnKey(*key);
    redraw();
  }
}

void TextViewer::actOnKey(KeyCode key) {
  // Told apart by the scan code alone.
  switch (keyScan(key)) {
    case scan::pgDn:
      if (endState_ != EndState::reached) movePageDown();
      break;
    case scan::pgUp: movePageUp(); break;
    case scan::home: viewHome(); break;
    case scan::down: moveLineDown(); break;
    case scan::up:
      moveLineUp();
      if (bofHit_) viewHome();
      break;
    case scan::end: viewEnd(); break;
    default: break;
  }
}

bool TextViewer::actOnViewerKey(KeyCode key) {
  // The keys of the key line keep their meaning, whatever their ASCII byte.
  switch (keyScan(key)) {
    case scan::pgDn: case scan::pgUp: case scan::home: case scan::down: case scan::up: case scan::end:
      return false;
    default: break;
  }
  const uint8_t ascii = keyAscii(key);
  if (ascii == 0 && keyScan(key) == searchFunctionScan) {
    askSearch(true);
    return true;
  }
  if (ascii == 0 && keyScan(key) == searchBackFunctionScan) {
    search(false, true);
    return true;
  }
  if (ascii == searchKey) {
    askSearch(true);
  } else if (ascii == repeatKey) {
    search(true, true);
  } else if (ascii == repeatBackKey) {
    search(false, true);
  } else if (ascii == positionKey) {
    showPosition();
  } else if (Screen::upperCase(ascii) == wrapKey || Screen::upperCase(ascii) == textKey) {
    if (Screen::upperCase(ascii) == wrapKey)
      toggleWrap();
    else
      toggleTextPicture();
    endShown_ = false;
    window_.workFromTopLine();
    redrawInPlace();
  } else {
    return false;
  }
  return true;
}

void TextViewer::redrawInPlace() {
  redraw();
  // A single screen stays as it is, its end on it or not.
  if (singleScreen_) endState_ = EndState::inside;
}

void TextViewer::movePageDown() { wrapOn_ ? wrappedPageDown() : viewPageDown(); }

void TextViewer::movePageUp() { wrapOn_ ? wrappedPageUp() : viewPageUp(); }

void TextViewer::moveLineDown() { wrapOn_ ? rowDown() : lineDown(); }

void TextViewer::moveLineUp() {
  if (!wrapOn_) {
    lineUp();
    return;
  }
  endState_ = EndState::inside;
  bofHit_ = !rowsUp(1);
}

void TextViewer::holdBeforeRepeat() {
  constexpr int stepMs = 40;
  // Timed: the repeat starts once the button has been held this long.
  for (int waited = 0; waited < repeatDelayMs; waited += stepMs) {
    screen_.machine().delayMs(stepMs);
    screen_.pollMouse();
    if (!screen_.leftDown) {
      buttonHeld_ = false;
      return;
    }
  }
}

bool TextViewer::actOnClick() {
  const int col = screen_.mouseX / 8;
  if (col <= 7) {
    screen_.waitMouseRelease();
    return false;
  }
  if (singleScreen_) {
    // Nothing moves on one screen: a held button would only repeat nothing.
    screen_.waitMouseRelease();
    return true;
  }
  window_.workFromTopLine();
  const uint64_t topBefore = window_.fileOffset(window_.topLine);
  const uint64_t changesBefore = textAreaChanges_;
  const EndState endBefore = endState_;
  const bool atEnd = endState_ == EndState::reached;
  // The action buttons repeat while the button is held, paced by the
  // scroll delay; the others wait for the release.
  if (col >= 20 && col <= 30) {
    movePageUp();
    screen_.mouseScrollDelay();
    screen_.mouseScrollDelay();
  } else if (col >= 32 && col <= 34) {
    moveLineUp();
    screen_.mouseScrollDelay();
  } else if (col >= 36 && col <= 38) {
    if (!atEnd) {
      moveLineDown();
      screen_.mouseScrollDelay();
    }
  } else if (col >= 40 && col <= 50) {
    if (!atEnd) {
      movePageDown();
      screen_.mouseScrollDelay();
      screen_.mouseScrollDelay();
    }
  } else if (col >= 55 && col <= 62) {
    viewHome();
  } else if (col >= 64 && col <= 70) {
    viewEnd();
  } else {
    screen_.waitMouseRelease();
    return true;
  }
  const bool moved = window_.fileOffset(window_.pos) != topBefore || endState_ != endBefore;
  if (moved || textAreaChanges_ != changesBefore) {
    endShown_ = false;
    redraw();
  }
  // A held button with nothing left to do waits for the release instead
  // of repeating the same picture as fast as the machine can.
  if (!moved) screen_.waitMouseRelease();
  return true;
}

void TextViewer::leave() {
  if (fileOpen_) {
    dos_.close(handle_);
    fileOpen_ = false;
  }
  screen_.setWindow(0, 0, screenRows - 1, screenCols - 1);
  screen_.popWindow();
  saved_.reset();
  screen_.setCursor();
  screen_.setListMouseLimits();
  screen_.cellToMouse();
  screen_.moveMouse();
}

}  // namespace kf
