// The key assignments of the file list: what each key does in the command
// input and whether the main loop hears of it.
#include <cstddef>

#include "setup/settings_editors.h"
#include "shell/command_input.h"

namespace kf {

namespace {
constexpr uint8_t esc = 0x1B, tab = 0x09;
// A control code is the letter's place in the alphabet: X is the 24th letter, hence 0x18. Ctrl-X
// therefore never collides with a plain X, which commandOfLetter handles.
constexpr uint8_t ctrlA = 0x01, ctrlB = 0x02, ctrlF = 0x06, ctrlN = 0x0E, ctrlP = 0x10, ctrlR = 0x12,
                  ctrlS = 0x13, ctrlX = 0x18;
// Widens the byte to a key code with nothing above the low byte, the same form in which actOnKey
// passes press.ascii, so the two compare equal.
constexpr KeyCode byAscii(uint8_t ascii) { return ascii; }

// The element type is deduced because KeyAssignment is private to CommandInput and cannot be named
// here. The search is linear and the first match wins, so a second entry for the same key would
// never be reached.
template <size_t N, typename Assignment>
const Assignment* findAssignment(const Assignment (&table)[N], KeyCode key) {
  for (const Assignment& a : table)
    if (a.key == key) return &a;
  return nullptr;
}
}  // namespace

using KeyResult = CommandInput::KeyResult;

// Keys with an ASCII byte, by the upper-cased byte. Any other letter or code
// goes to the main loop as its command.
const CommandInput::KeyAssignment CommandInput::asciiAssignments[] = {
    {byAscii('Q'), nullptr, KeyResult::toMainLoop(Command::quitMenu)},
    {byAscii(esc), nullptr, KeyResult::toMainLoop(Command::quitMenu)},
    {byAscii('0'), &CommandInput::setPrintMode, KeyResult::keepWaiting()},
    {byAscii('1'), &CommandInput::setPrintMode, KeyResult::keepWaiting()},
    {byAscii('2'), &CommandInput::setPrintMode, KeyResult::keepWaiting()},
    {byAscii('3'), &CommandInput::setPrintMode, KeyResult::keepWaiting()},
    {byAscii(' '), &CommandInput::markUnderBar, KeyResult::keepWaiting()},
    {byAscii('/'), &CommandInput::findName, KeyResult::keepWaiting()},
    {byAscii(tab), &CommandInput::markAllToggle, KeyResult::toMainLoop()},
    {byAscii(ctrlA), &CommandInput::ctrlKeyReference, KeyResult::toMainLoop()},
    {byAscii(ctrlB), nullptr, KeyResult::toMainLoop(Command::mouseButtons)},
    {byAscii(ctrlF), &CommandInput::toggleFilter, KeyResult::toMainLoop()},
    {byAscii(ctrlN), nullptr, KeyResult::toMainLoop(Command::lineNumbers)},
    {byAscii(ctrlP), nullptr, KeyResult::toMainLoop(Command::pageRangeJob)},
    {byAscii(ctrlR), nullptr, KeyResult::toMainLoop(Command::redraw)},
    {byAscii(ctrlS), nullptr, KeyResult::toMainLoop(Command::scrollSpeed)},
    {byAscii(ctrlX), &CommandInput::toggleSort, KeyResult::toMainLoop(Command::rescan)},
};

// Extended keys (ASCII 0), by the whole key code. Any other is ignored.
const CommandInput::KeyAssignment CommandInput::extendedAssignments[] = {
    {keys::function(1), nullptr, KeyResult::toMainLoop(Command::helpMenu)},
    {keys::function(10), &CommandInput::mouseReference, KeyResult::toMainLoop()},
    {altKey('A'), &CommandInput::altKeyReference, KeyResult::keepWaiting()},
    {altKey('B'), &CommandInput::toggleBoxSet, KeyResult::toMainLoop()},
    {altKey('C'), nullptr, KeyResult::toMainLoop(Command::colourEditor)},
    {altKey('D'), nullptr, KeyResult::toMainLoop(Command::deleteEntry)},
    {altKey('F'), &CommandInput::toggleCursorBlink, KeyResult::keepWaiting()},
    {altKey('I'), &CommandInput::toggleInfoDisplay, KeyResult::keepWaiting()},
    {altKey('M'), &CommandInput::toggleAutoMarkAdvance, KeyResult::toMainLoop()},
    {altKey('P'), nullptr, KeyResult::toMainLoop(Command::pageCounts)},
    {altKey('R'), nullptr, KeyResult::toMainLoop(Command::renameEntry)},
    {altKey('S'), &CommandInput::toggleSound, KeyResult::toMainLoop()},
    {keys::up, &CommandInput::barUp, KeyResult::keepWaiting()},
    {keys::down, &CommandInput::barDown, KeyResult::keepWaiting()},
    {keys::left, &CommandInput::barLeft, KeyResult::keepWaiting()},
    {keys::right, &CommandInput::barRight, KeyResult::keepWaiting()},
    {keys::home, &CommandInput::barHome, KeyResult::keepWaiting()},
    {keys::end, &CommandInput::barEnd, KeyResult::keepWaiting()},
    {keys::pgDn, &CommandInput::pageDown, KeyResult::toMainLoop()},
    {keys::pgUp, &CommandInput::pageUp, KeyResult::toMainLoop()},
};

// Reached only for bytes that have no entry in asciiAssignments, which is why Q and Esc are
// absent. For example 'p' arrives as 'P' and opens the print menu, while Ctrl-P (0x10) is found in
// the table first. An unknown byte gives none, yet still returns to the main loop.
Command CommandInput::commandOfLetter(uint8_t ascii) {
  switch (ascii) {
    case 'V': return Command::viewMenu;
    case 'P': return Command::printMenu;
    case 'F': return Command::fileMenu;
    case 'R': return Command::redirectMenu;
    case 'X': return Command::driveMenu;
    case 'D': return Command::dirMenu;
    case 'S': return Command::setMenu;
    case 'H': return Command::helpMenu;
    case 0x0D: return Command::openEntry;
    default: return Command::none;
  }
}

// Keys, top bar letters and right clicks all come through here. The table entry alone decides what
// follows; an action has no return value and cannot change it.
CommandInput::KeyResult CommandInput::actOnKey(KeyCode key, bool fromMouse) {
  const Press press{Screen::upperCase(keyAscii(key)), fromMouse};
  // Tested before the table is searched, so markUnderBar never runs on an empty list. A right
  // click is covered too, since it arrives as a space.
  if (press.ascii == ' ' && !browser_.listHasEntries) return KeyResult::toMainLoop();  // nothing to mark
  // Extended keys share the ASCII byte 0, so only the whole key code tells them apart.
  const KeyAssignment* assignment = press.ascii != 0 ? findAssignment(asciiAssignments, press.ascii)
                                                     : findAssignment(extendedAssignments, key);
  // A key the file list does not serve: a letter or code goes to the main
  // loop as its command, an extended key is ignored.
  if (!assignment)
    return press.ascii != 0 ? KeyResult::toMainLoop(commandOfLetter(press.ascii)) : KeyResult::keepWaiting();
  // A null action marks a key whose work is left to the main loop; calling through it would be
  // undefined.
  if (assignment->action) (this->*assignment->action)(press);
  return assignment->result;
}

// Only '0' to '3' are assigned to this action, so the result stays within 0 to 3: '2' - '0' gives
// 2.
void CommandInput::setPrintMode(const Press& press) {
  settings_.pmode = static_cast<uint8_t>(press.ascii - '0');
  browser_.drawListFrame();
}

void CommandInput::markUnderBar(const Press& press) {
  browser_.toggleMark();
  // Without auto-advance the bar stays on the file, and a right button still held would toggle the
  // same mark again on the next pass; hence the wait for its release.
  if (settings_.autoMarkAdvance != 1) {
    screen_.waitMouseRelease();
    return;
  }
  browser_.moveDown();
  // The pointer has to follow the bar. While the right button is held, waitForCommand calls
  // listClick again, which puts the bar on the file under the pointer; a pointer left behind would
  // bring the bar back and undo the mark just made.
  if (press.fromMouse) {
    screen_.cellToMouse();
    screen_.moveMouse();
  }
}

void CommandInput::markAllToggle(const Press&) { browser_.markAllToggle(); }

void CommandInput::reference(int kind) {
  // The kind must be set first, as referenceScreen takes no argument.
  help_.helpScreenKind = kind;
  help_.referenceScreen();
  // Used up by the next turn of the loop in getCommand, which skips one paint of the bar and
  // clears the flag. It outlasts a return to the main loop, as after Ctrl-A.
  skipBarPaint = true;
}

void CommandInput::ctrlKeyReference(const Press&) { reference(helpKind::ctrlKeys); }
void CommandInput::altKeyReference(const Press&) { reference(helpKind::altKeys); }
void CommandInput::mouseReference(const Press&) { reference(helpKind::mouseHelp); }


void CommandInput::toggleFilter() {
  settings_.filterOn = toggled(settings_.filterOn);
  browser_.drawFilterIndicator();
}

void CommandInput::toggleFilter(const Press&) { toggleFilter(); }

// Only the sort settings change here; the list itself is put in order through the rescan command
// that the table returns for this key.
void CommandInput::toggleSort(const Press&) { sortToggle(); }

void CommandInput::toggleBoxSet(const Press&) { browser_.toggleBoxSet(); }

void CommandInput::toggleCursorBlink() {
  // A temporary editor is enough: it holds just references, so the change lands in the same
  // settings record.
  SettingsEditors(screen_, settings_, browser_).toggleCursorBlink();
  // cursorAttr has just changed, so the bar is painted again with the new value.
  browser_.paintBar(settings_.cursorAttr);
}

void CommandInput::toggleCursorBlink(const Press&) { toggleCursorBlink(); }
void CommandInput::toggleInfoDisplay(const Press&) { browser_.info.toggleInfoDisplay(); }
void CommandInput::toggleAutoMarkAdvance(const Press&) { browser_.toggleAutoMarkAdvance(); }

void CommandInput::toggleSound(const Press&) { browser_.toggleSound(); }

void CommandInput::barUp(const Press&) { browser_.moveUp(); }
void CommandInput::barDown(const Press&) { browser_.moveDown(); }
void CommandInput::barLeft(const Press&) { browser_.moveLeft(); }
void CommandInput::barRight(const Press&) { browser_.moveRight(); }

// The old cell goes back to the normal colour before CursorPos changes; afterwards its position
// would be lost. The bar is not painted here: the key's result is keepWaiting, and getCommand
// paints it on its next turn.
void CommandInput::barHome(const Press&) {
  browser_.paintBar(settings_.normalAttr);
  screen_.CursorPos = {5, 1};
}

void CommandInput::barEnd(const Press&) {
  browser_.paintBar(settings_.normalAttr);
  // The assignment must stand between the two paints: the first clears the bar at the old cell,
  // the second draws it at the new one.
  screen_.CursorPos = browser_.lastShownCell;
  browser_.paintBar(settings_.cursorAttr);
}

// The page changes first and is drawn second, as for a click on the hint in waitForCommand. Both
// ways then return to the main loop with no command.
void CommandInput::pageDown(const Press&) {
  browser_.pageDown();
  browser_.drawListFrame();
}

void CommandInput::pageUp(const Press&) {
  browser_.pageUp();
  browser_.drawListFrame();
}

}  // namespace kf
