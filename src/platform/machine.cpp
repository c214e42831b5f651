#include "platform/machine.h"

#include <algorithm>

namespace kf {

namespace {
constexpr uint64_t paintPaceMs = 30;  // at most one frame this often while busy
constexpr uint32_t busyCheckStride = 256;  // busy input checks between looks at the console
constexpr size_t maxPendingEvents = 65536;  // input taken from the console ahead of the program
}  // namespace

Machine::Machine(Console& console, bool mouseAvailable) : console_(console), mouseAvailable_(mouseAvailable) {
  for (int i = 0; i < screenCells; ++i) {
    video_.bytes[i * 2] = ' ';
    video_.bytes[i * 2 + 1] = 0x07;
  }
}

// ---------------------------------------------------------------- video

void Machine::writeCellAt(int cell, uint8_t ch, uint8_t attr) {
  if (cell < 0 || cell >= screenCells) return;
  uint8_t* p = &video_.bytes[cell * 2];
  if (p[0] == ch && p[1] == attr) return;
  p[0] = ch;
  p[1] = attr;
  ++video_.version;
}

void Machine::writeCell(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 0 || row >= screenRows || col < 0 || col >= screenCols) return;
  writeCellAt(row * screenCols + col, ch, attr);
}

uint8_t Machine::readChar(int row, int col) const {
  if (row < 0 || row >= screenRows || col < 0 || col >= screenCols) return 0;
  return video_.bytes[(row * screenCols + col) * 2];
}

uint8_t Machine::readAttr(int row, int col) const {
  if (row < 0 || row >= screenRows || col < 0 || col >= screenCols) return 0;
  return video_.bytes[(row * screenCols + col) * 2 + 1];
}

namespace {
struct Rect {
  int top, left, bottom, right, lines;
};
// Clips a scroll rectangle to the screen; a line count of 0, or one at
// least the height, clears the rectangle.
std::optional<Rect> scrollRect(int top, int left, int bottom, int right, int lines) {
  Rect r{std::max(top, 0), std::max(left, 0), std::min(bottom, screenRows - 1), std::min(right, screenCols - 1), lines};
  if (r.top > r.bottom || r.left > r.right) return std::nullopt;
  const int height = r.bottom - r.top + 1;
  if (r.lines <= 0 || r.lines >= height) r.lines = height;
  return r;
}
}  // namespace

void Machine::scrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  const std::optional<Rect> r = scrollRect(top, left, bottom, right, lines);
  if (!r) return;
  for (int row = r->top; row <= r->bottom; ++row) {
    const int from = row + r->lines;
    for (int c = r->left; c <= r->right; ++c) {
      if (from <= r->bottom)
        writeCell(row, c, readChar(from, c), readAttr(from, c));
      else
        writeCell(row, c, ' ', attr);
    }
  }
}

void Machine::scrollDown(int top, int left, int bottom, int right, int lines, uint8_t attr) {
  const std::optional<Rect> r = scrollRect(top, left, bottom, right, lines);
  if (!r) return;
  for (int row = r->bottom; row >= r->top; --row) {
    const int from = row - r->lines;
    for (int c = r->left; c <= r->right; ++c) {
      if (from >= r->top)
        writeCell(row, c, readChar(from, c), readAttr(from, c));
      else
        writeCell(row, c, ' ', attr);
    }
  }
}

void Machine::setCursorPosition(int row, int col) {
  if (video_.cursorRow == row && video_.cursorCol == col) return;
  video_.cursorRow = row;
  video_.cursorCol = col;
  ++video_.version;
}

void Machine::setCursorShape(uint8_t start, uint8_t end) {
  video_.cursorStart = start;
  video_.cursorEnd = end;
  video_.cursorVisible = (start & 0x20) == 0;
  ++video_.version;
}

// ---------------------------------------------------------------- input

PointerCell Machine::pointerCell() const {
  if (!mouseAvailable_ || !mouse_.pointerShown()) return {};
  return {true, mouse_.y() / 8, mouse_.x() / 8};
}

void Machine::refresh() {
  PointerCell pointer = pointerCell();
  bool pointerMoved = pointer.visible != presentedPointer_.visible || pointer.row != presentedPointer_.row ||
                      pointer.col != presentedPointer_.col;
  if (video_.version == presentedVersion_ && !pointerMoved) return;
  console_.present(video_, pointer);
  presentedVersion_ = video_.version;
  presentedPointer_ = pointer;
  lastPresentMs_ = console_.monotonicMs();
  ++presentCount_;
}

void Machine::refillKeyBuffer() {
  while (keyBuffer_.size() < keyBufferSize && !typeAhead_.empty()) {
    keyBuffer_.push_back(typeAhead_.front());
    typeAhead_.pop_front();
  }
}

void Machine::suspendProgram() {
  console_.suspend();
  // The console shows the screen again; present it anew all the same, so
  // that nothing drawn meanwhile is missed.
  presentedVersion_ = ~0ull;
  refresh();
}

void Machine::apply(const InputEvent& e) {
  if (e.kind == InputEvent::Kind::key) {
    // Ctrl-Z belongs to the shell's job control, not to the program.
    if (e.key == ctrlKey('Z')) {
      suspendProgram();
      return;
    }
    if (keyBuffer_.size() < keyBufferSize && typeAhead_.empty())
      keyBuffer_.push_back(e.key);
    else if (typeAhead_.size() < typeAheadLimit)
      typeAhead_.push_back(e.key);
    keyUnseen_ = true;
  } else if (mouseAvailable_) {
    const uint8_t before = mouse_.buttons();
    mouse_.report(e.row, e.col, e.buttons);
    if (mouse_.buttons() != before) {
      mouseUnseen_ = true;
      mouseTurnGiven_ = false;
    }
  }
}

void Machine::look(bool mouseCheck) {
  // A button change that no mouse call has reported yet holds back the mouse
  // events after it, so that a key check between the press and the next
  // poll cannot let the release overtake it; the poll itself reports it.
  const bool holding = mouseUnseen_ && !pending_.empty() && pending_.front().kind == InputEvent::Kind::mouse;
  if (holding && mouseCheck) return;
  if (pending_.empty() || holding) {
    if (console_.monotonicMs() - lastPresentMs_ >= paintPaceMs) refresh();
    collectReadyEvents();
    lookAtNextCheck_ = false;
  }
  applyPending();
}

void Machine::applyPending() {
  // In order, but stopping after a button change, so that every press is
  // seen by at least one poll before its release.
  const uint8_t before = mouse_.buttons();
  while (!pending_.empty()) {
    if (mouseUnseen_ && pending_.front().kind == InputEvent::Kind::mouse) break;
    InputEvent e = pending_.front();
    pending_.pop_front();
    apply(e);
    if (e.kind == InputEvent::Kind::mouse && mouse_.buttons() != before) break;
  }
}

void Machine::waitForInput() {
  // Input came in that the program has not looked at: its checks get one
  // turn before any wait. One only, so that a loop that never looks at the
  // keys (or the mouse) still waits.
  const bool mouseTurn = mouseUnseen_ && !mouseTurnGiven_;
  if (keyUnseen_ || mouseTurn) {
    keyUnseen_ = false;
    mouseTurnGiven_ = mouseUnseen_;
    return;
  }
  // A button change that had its turn without a poll: this loop makes
  // none, so the mouse events held back behind it go on.
  mouseUnseen_ = false;
  // Input taken but not applied yet: applied here, for a loop whose checks
  // find what they look for without looking further (a key in the buffer).
  if (!pending_.empty()) {
    applyPending();
    return;
  }
  refresh();
  ++inputWaits_;
  if (std::optional<InputEvent> e = console_.nextEvent(Console::waitForever)) pending_.push_back(*e);
  collectReadyEvents();
  lookAtNextCheck_ = false;
}

bool Machine::collectReadyEvents() {
  // What does not fit waits in the console (and the terminal), so that a
  // huge paste costs no memory here.
  while (pending_.size() < maxPendingEvents) {
    std::optional<InputEvent> e = console_.nextEvent(0);
    if (!e) return false;
    pending_.push_back(*e);
  }
  return true;
}

void Machine::inputCheck(bool mouseCheck) {
  // In a busy scope the program checks between bytes of work. Looking at the
  // console costs a system call, so only every so many checks; but the check
  // after one that found input looks, so that it sees what came with that
  // input, a button release say. A mouse poll while a button is held looks
  // every time: a loop that repeats while the button is down must see its
  // release at once.
  const bool buttonHeld = mouseCheck && mouse_.buttons() != 0;
  if (busyDepth_ == 0 || lookAtNextCheck_ || lastFoundInput_ || buttonHeld || !pending_.empty() ||
      ++busyChecks_ % busyCheckStride == 0)
    look(mouseCheck);
  lastFoundInput_ = false;
}

std::optional<KeyCode> Machine::peekKey() {
  // A key already waiting is reported at once, without looking further.
  if (keyBuffer_.empty()) inputCheck();
  keyUnseen_ = false;
  if (keyBuffer_.empty()) return std::nullopt;
  foundInput();
  return keyBuffer_.front();
}

void Machine::awaitKey() {
  while (keyBuffer_.empty()) {
    waitForInput();
    look(false);
  }
}

KeyCode Machine::waitForKey() {
  awaitKey();
  keyUnseen_ = false;
  // As a check that found a key: the program acts on it next.
  foundInput();
  return keyBuffer_.front();
}

KeyCode Machine::readKey() {
  awaitKey();
  KeyCode k = keyBuffer_.front();
  keyBuffer_.pop_front();
  refillKeyBuffer();
  keyUnseen_ = false;
  return k;
}

void Machine::flushKeys() {
  // What the console holds was typed before this call as well. It is taken
  // in bounded steps, so that dropping a huge paste costs no memory; mouse
  // reports stay, so that no press or release is lost.
  for (bool more = true; more && pending_.size() < maxPendingEvents;) {
    more = collectReadyEvents();
    std::erase_if(pending_, [](const InputEvent& e) { return e.kind == InputEvent::Kind::key; });
  }
  keyBuffer_.clear();
  typeAhead_.clear();
}

bool Machine::pauseForInput(int ms) {
  refresh();
  const bool unlimited = ms == Console::waitForever;
  const uint64_t until = console_.monotonicMs() + static_cast<uint64_t>(ms > 0 ? ms : 0);
  const auto isInput = [this](const InputEvent& e) {
    return e.kind == InputEvent::Kind::key || (mouseAvailable_ && e.buttons != mouse_.buttons());
  };
  if (!keyBuffer_.empty() || std::any_of(pending_.begin(), pending_.end(), isInput)) return true;
  for (;;) {
    int timeout = Console::waitForever;
    if (!unlimited) {
      const uint64_t now = console_.monotonicMs();
      if (now >= until) return false;
      timeout = static_cast<int>(until - now);
    }
    if (unlimited) ++inputWaits_;
    std::optional<InputEvent> e = console_.nextEvent(timeout);
    if (!e) continue;
    pending_.push_back(*e);
    // Movement alone goes on waiting; it is applied with what follows.
    if (isInput(*e)) return true;
  }
}

std::pair<bool, int> Machine::resetMouse() {
  if (!mouseAvailable_) return {false, 0};
  mouse_.reset();
  return {true, 2};
}

void Machine::showPointer() {
  if (mouseAvailable_) mouse_.show();
}

void Machine::hidePointer() {
  if (mouseAvailable_) mouse_.hide();
}

MouseStatus Machine::mouseStatus() {
  inputCheck(true);
  if (!mouseAvailable_) return {};
  if (mouseUnseen_) foundInput();
  mouseUnseen_ = false;
  return {mouse_.x(), mouse_.y(), mouse_.buttons()};
}

void Machine::setMousePosition(int x, int y) {
  if (mouseAvailable_) mouse_.moveTo(x, y);
}

MousePressInfo Machine::mousePressCount(int button) {
  inputCheck(true);
  if (!mouseAvailable_) return {};
  mouseUnseen_ = false;
  MousePressInfo info = mouse_.takePressCount(button);
  if (info.count != 0) foundInput();
  return info;
}

void Machine::setMouseHorizontalLimits(int a, int b) {
  if (mouseAvailable_) mouse_.setHorizontalLimits(a, b);
}

void Machine::setMouseVerticalLimits(int a, int b) {
  if (mouseAvailable_) mouse_.setVerticalLimits(a, b);
}

// ------------------------------------------------------ speaker and time

void Machine::bell() {
  console_.bell();
}

void Machine::delayMs(int ms) {
  refresh();
  if (ms > 0) console_.sleepMs(ms);
}

LocalTime Machine::now() {
  return console_.localTime();
}

}  // namespace kf

namespace kf {

// ------------------------------------------------- printer and keyboard

bool Machine::waitPrinterOrInput(std::span<const DeviceWait> waits, int timeoutMs) {
  while (auto e = console_.nextEvent(0)) pending_.push_back(*e);
  // A key waiting (or about to be applied) is heard at once. Mouse events
  // may be held back for a mouse check that this loop need not make, so
  // they do not end the wait.
  if (!keyBuffer_.empty()) return false;
  for (const InputEvent& e : pending_)
    if (e.kind == InputEvent::Kind::key) return false;
  refresh();
  const bool ready = console_.waitInputOrDevices(waits, timeoutMs);
  while (auto e = console_.nextEvent(0)) pending_.push_back(*e);
  return ready;
}

}  // namespace kf
