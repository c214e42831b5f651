// The key assignments of the file list: what each key does in the command
// input and whether the main loop hears of it.
#include <cstddef>

#include "shell/command_input.h"

namespace kf {

namespace {
constexpr uint8_t esc = 0x1B, tab = 0x09;
// A control code is the letter's ASCII code less 40h: N is 4Eh, so Ctrl-N is 0Eh.
constexpr uint8_t ctrlA = 0x01, ctrlB = 0x02, ctrlF = 0x06, ctrlN = 0x0E, ctrlP = 0x10, ctrlR = 0x12,
                  ctrlS = 0x13, ctrlX = 0x18;
// Widens the bare byte to a KeyCode with nothing in the upper part, so it can be compared with
// Press::ascii but not with a full key code.
constexpr KeyCode byAscii(uint8_t ascii) { return ascii; }

// Searches from the top, so the first match would win if a key were listed twice. The entry type
// is deduced because KeyAssignment is private to CommandInput and can't be named here.
template <size_t N, typename Assignment>
const Assignment* findAssignment(const Assignment (&table)[N], KeyCode key) {
  for (const Assignment& a : table)
    if (a.key == key) return &a;
  return nullptr;
}
}  // namespace

using Outcome = CommandInput::Outcome;

// Keys with an ASCII byte, by the upper-cased byte. Any other letter or code
// goes to the main loop as its command.
const CommandInput::KeyAssignment CommandInput::asciiAssignments[] = {
    {byAscii('Q'), nullptr, Outcome::command(esc)},
    {byAscii(esc), nullptr, Outcome::command(esc)},
    {byAscii('0'), &CommandInput::setPrintMode, Outcome::keepWaiting()},
    {byAscii('1'), &CommandInput::setPrintMode, Outcome::keepWaiting()},
    {byAscii('2'), &CommandInput::setPrintMode, Outcome::keepWaiting()},
    {byAscii('3'), &CommandInput::setPrintMode, Outcome::keepWaiting()},
    {byAscii(' '), &CommandInput::markUnderBar, Outcome::keepWaiting()},
    {byAscii(tab), &CommandInput::markAllToggle, Outcome::toMainLoop()},
    {byAscii(ctrlA), &CommandInput::ctrlKeyReference, Outcome::command(ctrlA)},
    {byAscii(ctrlB), &CommandInput::toggleMouseButtons, Outcome::command(ctrlB)},
    {byAscii(ctrlF), &CommandInput::toggleFilter, Outcome::command(ctrlF)},
    {byAscii(ctrlN), &CommandInput::toggleLineNumbers, Outcome::command(ctrlN)},
    {byAscii(ctrlP), &CommandInput::requestPageRange, Outcome::command(ctrlP)},
    {byAscii(ctrlR), &CommandInput::requestRefresh, Outcome::command(ctrlR)},
    {byAscii(ctrlS), &CommandInput::setMouseScrollSpeed, Outcome::command(ctrlS)},
    {byAscii(ctrlX), &CommandInput::toggleSort, Outcome::command(ctrlX)},
};

// Extended keys (ASCII 0), by the whole key code. Any other is ignored.
const CommandInput::KeyAssignment CommandInput::extendedAssignments[] = {
    {keys::function(1), nullptr, Outcome::command('H')},
    {keys::function(10), &CommandInput::mouseReference, Outcome::toMainLoop()},
    {altKey('A'), &CommandInput::altKeyReference, Outcome::keepWaiting()},
    {altKey('B'), &CommandInput::toggleBoxSet, Outcome::toMainLoop()},
    {altKey('C'), &CommandInput::colourEditor, Outcome::toMainLoop()},
    {altKey('D'), &CommandInput::deleteEntryUnderBar, Outcome::toMainLoop()},
    {altKey('F'), &CommandInput::toggleCursorBlink, Outcome::keepWaiting()},
    {altKey('I'), &CommandInput::toggleInfoDisplay, Outcome::keepWaiting()},
    {altKey('M'), &CommandInput::toggleAutoMarkAdvance, Outcome::toMainLoop()},
    {altKey('P'), &CommandInput::previewPageCounts, Outcome::toMainLoop()},
    {altKey('R'), &CommandInput::renameEntryUnderBar, Outcome::toMainLoop()},
    {altKey('S'), &CommandInput::toggleSound, Outcome::toMainLoop()},
    {keys::up, &CommandInput::barUp, Outcome::keepWaiting()},
    {keys::down, &CommandInput::barDown, Outcome::keepWaiting()},
    {keys::left, &CommandInput::barLeft, Outcome::keepWaiting()},
    {keys::right, &CommandInput::barRight, Outcome::keepWaiting()},
    {keys::home, &CommandInput::barHome, Outcome::keepWaiting()},
    {keys::end, &CommandInput::barEnd, Outcome::keepWaiting()},
    {keys::pgDn, &CommandInput::pageDown, Outcome::toMainLoop()},
};

// Serves one key, or a click passed on as a key: looks it up, runs its action and returns the
// outcome from the table. Ctrl-X (18h) is found, changes the sort and returns 18h; 'z' becomes
// 'Z', is not found and goes out as the command 'Z'.
CommandInput::Outcome CommandInput::actOnKey(KeyCode key, bool fromMouse) {
  const Press press{Screen::upperCase(keyAscii(key)), fromMouse};
  if (press.ascii == ' ' && !browser_.listHasEntries) return Outcome::command(' ');  // nothing to mark
  const KeyAssignment* assignment = press.ascii != 0 ? findAssignment(asciiAssignments, press.ascii)
                                                     : findAssignment(extendedAssignments, key);
  // A key the file list does not serve: a letter or code goes to the main
  // loop as its command, an extended key is ignored.
  if (!assignment) return press.ascii != 0 ? Outcome::command(press.ascii) : Outcome::keepWaiting();
  // Actions return nothing, so they can't change the outcome: Ctrl-B still returns its code when
  // its hook is unset.
  if (assignment->action) (this->*assignment->action)(press);
  return assignment->outcome;
}

// The table sends only '0' to '3' here, so the result stays within 0 to 3: '2' gives 2.
void CommandInput::setPrintMode(const Press& press) {
  settings_.pmode = static_cast<uint8_t>(press.ascii - '0');
  browser_.drawListFrame();
}

// Without auto-advance the bar stays put, so a held right button must be waited out, or the next
// poll would toggle the same mark again. With it, a held button goes on marking file after file.
void CommandInput::markUnderBar(const Press& press) {
  browser_.toggleMark();
  if (settings_.autoMarkAdvance != 1) {
    screen_.waitMouseRelease();
    return;
  }
  browser_.moveDown();
  // The pointer follows the bar: the next right click moves the bar to the file under the pointer,
  // which would otherwise still be the one just marked.
  if (press.fromMouse) {
    screen_.cellToMouse();
    screen_.moveMouse();
  }
}

void CommandInput::markAllToggle(const Press&) { browser_.markAllToggle(); }

// The kind is set first because referenceScreen takes no argument. skipBarPaint lasts for one pass
// of getCommand, which clears it again.
void CommandInput::reference(int kind) {
  help_.helpScreenKind = kind;
  help_.referenceScreen();
  skipBarPaint = true;
}

void CommandInput::ctrlKeyReference(const Press&) { reference(helpKind::ctrlKeys); }
void CommandInput::altKeyReference(const Press&) { reference(helpKind::altKeys); }
void CommandInput::mouseReference(const Press&) { reference(helpKind::mouseHelp); }

void CommandInput::toggleMouseButtons(const Press&) { callHook(hooks_.toggleMouseButtons); }

void CommandInput::toggleFilter() {
  settings_.filterOn = toggled(settings_.filterOn);
  browser_.drawFilterIndicator();
}

void CommandInput::toggleFilter(const Press&) { toggleFilter(); }
void CommandInput::toggleLineNumbers(const Press&) { callHook(hooks_.toggleLineNumbers); }
// getCommand clears this flag at the start of each pass, so the key's outcome must return to the
// main loop; keepWaiting would lose the request.
void CommandInput::requestPageRange(const Press&) { shell_.pageRangeRequested = true; }
void CommandInput::requestRefresh(const Press&) { shell_.refreshRequested = true; }
void CommandInput::setMouseScrollSpeed(const Press&) { callHook(hooks_.setMouseScrollSpeed); }

// The sort settings change before the rescan is requested. From mode 0 the first press gives mode
// 1, with a key of length 3 at offset 10; the third press is back at mode 0.
void CommandInput::toggleSort(const Press&) {
  sortToggle();
  shell_.rescanRequested = true;
}

void CommandInput::toggleBoxSet(const Press&) { browser_.toggleBoxSet(); }

// Cleared first, so that a request found set afterwards comes from this run of the editor and not
// from an earlier one.
void CommandInput::colourEditor(const Press&) {
  shell_.refreshRequested = false;
  callHook(hooks_.colourEditor);
}

// Tests the hook itself instead of using callHook, so that an unset hook gives neither a beep nor
// a deleteMarked flag.
void CommandInput::deleteEntryUnderBar(const Press&) {
  if (!hooks_.deleteEntryUnderBar) return;
  screen_.beep();
  hooks_.deleteEntryUnderBar();
  shell_.deleteMarked = true;
}

// The hook changes cursorAttr, so the bar is repainted with the new value; with no hook there is
// nothing to repaint.
void CommandInput::toggleCursorBlink() {
  if (callHook(hooks_.toggleCursorBlink)) browser_.paintBar(settings_.cursorAttr);
}

void CommandInput::toggleCursorBlink(const Press&) { toggleCursorBlink(); }
void CommandInput::toggleInfoDisplay(const Press&) { browser_.info.toggleInfoDisplay(); }
void CommandInput::toggleAutoMarkAdvance(const Press&) { browser_.toggleAutoMarkAdvance(); }

// The bar's cell is noted before the hook runs, as the preview may move CursorPos.
void CommandInput::previewPageCounts(const Press&) {
  shell_.savedBarRow = screen_.CursorPos.row;
  shell_.savedBarCol = screen_.CursorPos.col;
  callHook(hooks_.previewPageCounts);
}

void CommandInput::renameEntryUnderBar(const Press&) { callHook(hooks_.renameEntryUnderBar); }
void CommandInput::toggleSound(const Press&) { browser_.toggleSound(); }

void CommandInput::barUp(const Press&) { browser_.moveUp(); }
void CommandInput::barDown(const Press&) { browser_.moveDown(); }
void CommandInput::barLeft(const Press&) { browser_.moveLeft(); }
void CommandInput::barRight(const Press&) { browser_.moveRight(); }

// The old cell is put back to normal before CursorPos moves, since paintBar is given no position.
// The bar in its new place is painted by the next pass of getCommand.
void CommandInput::barHome(const Press&) {
  browser_.paintBar(settings_.normalAttr);
  screen_.CursorPos = {5, 1};
}

// Same order as Home: unpaint, move, paint. lastShownCell is the browser's own record, so a partly
// filled page needs no arithmetic here.
void CommandInput::barEnd(const Press&) {
  browser_.paintBar(settings_.normalAttr);
  screen_.CursorPos = browser_.lastShownCell;
  browser_.paintBar(settings_.cursorAttr);
}

// Turns the page before redrawing, in the same order as a click on the page hint.
void CommandInput::pageDown(const Press&) {
  browser_.pageDown();
  browser_.drawListFrame();
}

}  // namespace kf
