/*
 * Builds the help texts as single strings that the help screens print in one call. Each function
 * lists its rows, which are joined with carriage returns, and the headings of the reference
 * windows get a highlight mark before each letter. The strings hold raw code page 437 bytes for
 * arrows and symbols, so they are not UTF-8. Nothing is kept between calls: each one builds its
 * text afresh. Row counts and widths matter, because the windows that show the texts have fixed
 * sizes.
 */
#include "help/help_texts.h"

#include <initializer_list>

namespace kf {

namespace {

// The return goes between rows, not after the last, so printing ends on the last row: "a", "", "b"
// becomes a, two returns, b. The first row must not be empty, because the separator depends on
// `out` already holding something and a leading empty row would vanish.
std::string lines(std::initializer_list<std::string> rows) {
  std::string out;
  for (const std::string& row : rows) {
    if (!out.empty()) out += '\r';
    out += row;
  }
  return out;
}

// Every letter of a title is highlighted (markup 0x01 before it).
std::string title(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Only ASCII letters get the mark; hyphens stay plain. ALT-KEYS has seven letters and a
    // hyphen, so its 8 characters become 15 bytes, and the byte length of a title is not its width
    // on the screen.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += '\x01';
    out += c;
  }
  return out;
}

}  // namespace

// The 24 rows fill the screen from row 1 to row 24, so a further row would not fit.
// Help::helpScreen prints over rows 9, 17 and 18 by number: the directory sample beside the [D]
// line and the two colour samples before the TODAY'S and Deleted lines. Keep those lines in their
// places.
std::string helpPageText() {
  // Eight double-line bytes and a right-pointing triangle in code page 437, nine cells in all;
  // after 27 blanks the arrow covers columns 27 to 35.
  const std::string longArrow = std::string(8, '\xCD') + "\x10";
  return lines({
      "      Use the cursor keys to move to the file you want to print.",
      "      [Home] = top-left       [End] = bottom-right ",
      "      The space bar will mark or unmark the files.",
      "      [F10]      Mouse info",
      "      [P]        Print Menu. ",
      "      [V]        View file under the cursor",
      "      [R]        Redirect file under cursor to ASCII File",
      "      [X]        Change Drive ",
      "      [D]        Change directories",
      "      [TAB]      Mark All Toggle ",
      "      [ 1]       Put you in Print\xFA" "Mode1",
      "      [ 2]       Print\xFA" "Mode2  skips extra blank lines past 1",
      "      [ 3]       Print\xFA" "Mode3  skips most blank lines",
      "      [Page Dn]  Display more Files if any.",
      "      [Alt-A]    Shows Alt-keys  functions",
      "      [Ctrl-A]   Shows Ctrl-keys functions",
      std::string(27, ' ') + longArrow + "  shows TODAY'S Files ",
      std::string(27, ' ') + "Yellow/Red shows files you Deleted ",
      "      [Alt-B]    Toggle Ibm/User defined Box Graphics",
      "      [Alt-C] \xCD\x10 to change Colors | [Alt-F] \xCD\x10 to toggle Cursor Blink",
      "      [Alt-D]    Delete File under cursor",
      "      [Alt-I]    Toggle on/off the Infomation Display.",
      "      [Alt-P]    Preview # of pages to be printed for each P_mode",
      "      [Alt-S]    Toggle Sound",
  });
}

// Twelve rows, printed from row 10 with the title on the frame's top edge, end at row 21. The
// bytes 0x0F, 0x11 and 0x0E are picture characters of code page 437, a sun, a left-pointing
// triangle and a pair of notes, not control codes.
std::string altKeysText() {
  return lines({
      title("ALT-KEYS"),
      "",
      "[Alt-A]    This Alt-Key Screen",
      "[Alt-B]    Toggle Ibm/User defined Box Graphics",
      "[Alt-C]    Change Colors ",
      "[Alt-D]    Delete File under cursor",
      "[Alt-F]    Toggle Cursor Flash \x0F",
      "[Alt-I]    Toggle on/off Information Display.",
      "[Alt-M]    Toggle auto Mark advance  \x11",
      "[Alt-P]    Preview # of pages printed in each P_mode",
      "[Alt-R]    Rename file under cursor",
      "[Alt-S]    Toggle Sound   \x0E",
  });
}

// Thirteen rows take rows 10 to 22, and row 23 is the bottom edge of the frame, so a new entry
// needs one of the empty rows or a taller window.
std::string ctrlKeysText() {
  return lines({
      title("CTRL-KEYS"),
      "",
      "[Ctrl-A]   This Ctrl-Key Screen",
      "[Ctrl-B]   Toggle Mouse Left/Right buttons",
      "",
      "[Ctrl-F]   Toggle Filter on/off for removing",
      "           characters < 32  Except Tabs Lf CR.   \x15",
      "",
      "[Ctrl-P]   Print file from page n to page n",
      "[Ctrl-R]   Refresh screen",
      "[Ctrl-S]   Set Mouse Scroll Speed (view)",
      "[Ctrl-N]   Toggle Print line numbers",
      "[Ctrl-X]   Toggle Sorting > Alpha - Extension - None",
  });
}

// Only the first word passes through title(), so the rest of the heading stays unhighlighted.
std::string viewKeysText() {
  return lines({
      title("VIEW-KEYS") + "\xFF" "in\xFF" "the\xFF" "viewer\xFF",
      "",
      "[/] [F7]    Find a text, capitals or not",
      "[n]         Find it again, further on",
      "[N] [Sh-F7] Find it again, further back",
      "[W]         Toggle Wrapping of long lines",
      "[U]         Toggle UTF-8 text / Ibm characters",
      "[=]         File name, line number and % shown",
      "[Esc]       Stops Find or End while reading",
      "",
      "[V] in the Help menu shows this screen.",
  });
}

// The literals after 0xFF must stay split: a hex escape takes in all hex digits that follow, so
// joined to "file" it would swallow the f as well.
std::string listKeysText() {
  return lines({
      title("LIST-KEYS") + "\xFF" "on\xFF" "the\xFF" "file\xFF" "list\xFF",
      "",
      "[Page Dn]   Next page, the first after the last",
      "[Page Up]   Previous page, the last before the first",
      "[/]         Find a file by the start of its name,",
      "            8.3 or real, capitals or not; the bar",
      "            goes to the first such on any page.",
      "            What is typed shows on the bottom line;",
      "            [Enter] or [Esc] ends the Find.",
      "",
      "[L] in the Help menu shows this screen.",
  });
}

// Its rows are wider than those of the other reference windows, and Help::referenceScreen widens
// the frame for this text alone. At 13 rows it also reaches the last row above the bottom edge.
std::string mouseKeysText() {
  // 0xFF shows as a blank cell.
  return lines({
      title("MOUSE-KEYS") + "\xFF" "F10=This\xFF" "screen\xFF",
      "",
      "[Ctrl-B]   Reverse Left/Right mouse buttons",
      "[Ctrl-S]   Set Mouse Scroll Speed (view)",
      "",
      "In File display move the mouse pointer to the selected file.",
      "Pressing the LEFT button will select the file. Pressing the ",
      "LEFT button again will View it. If it's a Dir you can go to",
      "that path. The RIGHT button will Mark the files.",
      "Choose options on the bottom or top menu bar by pointing the",
      "mouse and clicking the left button. Inside a menu the LEFT button",
      "selects and the RIGHT Escapes.",
      "If you reverse the buttons then reverse Left/Right above.",
  });
}

}  // namespace kf
