/*
 * Turns parsed terminal sequences and control bytes into key strokes, and key strokes into BIOS
 * key codes, from two constant tables and a few rules for characters. The decoder gets a stroke
 * from lookupSequence or controlByteStroke, or builds one itself for a printable character, ORs in
 * the modifiers it read from the bytes, and hands the result to biosKey. A named key is then an
 * index into biosRows, while a character goes through the Alt, Ctrl or plain rule. No state is
 * kept between calls. An unknown sequence or a key without a code comes back as nullopt, which the
 * decoder reports as garbage.
 */
#include "terminal/key_table.h"

#include <array>
#include <cctype>

namespace kf {

namespace {

// One row of the sequence table; intro, number and final together are the search key. The stroke
// holds just the modifiers that the form itself implies, such as Shift for ESC [ Z, and the
// decoder ORs in those sent as a parameter.
struct SequenceForm {
  Introducer intro;
  // Stays 0 for letter forms even when the sequence carries parameters: ESC [ 1 ; 5 A is looked up
  // as number 0 with final A, and the 5 becomes Ctrl (5 - 1 = 4).
  int number;
  char final;
  KeyStroke stroke;
};

constexpr KeyStroke named(NamedKey k, uint8_t mods = 0) { return {k, 0, mods}; }
constexpr KeyStroke typed(char c) { return {NamedKey::character, c, 0}; }

using I = Introducer;
using K = NamedKey;
constexpr uint8_t S = modifier::shift, C = modifier::ctrl;

// Every sequence form of every key, whatever terminal sends it.
constexpr SequenceForm sequenceForms[] = {
    // xterm and vt220 cursor keys, normal (CSI) and application (SS3) mode
    {I::csi, 0, 'A', named(K::up)},     {I::ss3, 0, 'A', named(K::up)},
    {I::csi, 0, 'B', named(K::down)},   {I::ss3, 0, 'B', named(K::down)},
    {I::csi, 0, 'C', named(K::right)},  {I::ss3, 0, 'C', named(K::right)},
    {I::csi, 0, 'D', named(K::left)},   {I::ss3, 0, 'D', named(K::left)},
    {I::csi, 0, 'H', named(K::home)},   {I::ss3, 0, 'H', named(K::home)},
    {I::csi, 0, 'F', named(K::end)},    {I::ss3, 0, 'F', named(K::end)},
    {I::csi, 0, 'E', named(K::begin)},  {I::ss3, 0, 'E', named(K::begin)},
    {I::csi, 0, 'G', named(K::begin)},
    {I::csi, 0, 'Z', named(K::tab, S)},
    // F1..F4: SS3 plain, CSI with a modifier (ESC [ 1 ; 5 P)
    {I::ss3, 0, 'P', named(K::f1)},     {I::csi, 0, 'P', named(K::f1)},
    {I::ss3, 0, 'Q', named(K::f2)},     {I::csi, 0, 'Q', named(K::f2)},
    {I::ss3, 0, 'R', named(K::f3)},     {I::csi, 0, 'R', named(K::f3)},
    {I::ss3, 0, 'S', named(K::f4)},     {I::csi, 0, 'S', named(K::f4)},
    // rxvt: shifted arrows as CSI lower case, ctrl arrows as SS3 lower case
    {I::csi, 0, 'a', named(K::up, S)},  {I::ss3, 0, 'a', named(K::up, C)},
    {I::csi, 0, 'b', named(K::down, S)}, {I::ss3, 0, 'b', named(K::down, C)},
    {I::csi, 0, 'c', named(K::right, S)}, {I::ss3, 0, 'c', named(K::right, C)},
    {I::csi, 0, 'd', named(K::left, S)}, {I::ss3, 0, 'd', named(K::left, C)},
    // vt220 editing keypad and function keys: ESC [ n ~
    {I::csi, 1, '~', named(K::home)},   {I::csi, 2, '~', named(K::ins)},
    {I::csi, 3, '~', named(K::del)},    {I::csi, 4, '~', named(K::end)},
    {I::csi, 5, '~', named(K::pgUp)},   {I::csi, 6, '~', named(K::pgDn)},
    {I::csi, 7, '~', named(K::home)},   {I::csi, 8, '~', named(K::end)},  // rxvt
    {I::csi, 11, '~', named(K::f1)},    {I::csi, 12, '~', named(K::f2)},
    {I::csi, 13, '~', named(K::f3)},    {I::csi, 14, '~', named(K::f4)},
    {I::csi, 15, '~', named(K::f5)},    {I::csi, 17, '~', named(K::f6)},
    {I::csi, 18, '~', named(K::f7)},    {I::csi, 19, '~', named(K::f8)},
    {I::csi, 20, '~', named(K::f9)},    {I::csi, 21, '~', named(K::f10)},
    {I::csi, 23, '~', named(K::f11)},   {I::csi, 24, '~', named(K::f12)},
    // rxvt and vt220 shifted function keys (F13 and up)
    {I::csi, 25, '~', named(K::f3, S)}, {I::csi, 26, '~', named(K::f4, S)},
    {I::csi, 28, '~', named(K::f5, S)}, {I::csi, 29, '~', named(K::f6, S)},
    {I::csi, 31, '~', named(K::f7, S)}, {I::csi, 32, '~', named(K::f8, S)},
    {I::csi, 33, '~', named(K::f9, S)}, {I::csi, 34, '~', named(K::f10, S)},
    // Linux console F1..F5
    {I::linuxConsole, 0, 'A', named(K::f1)}, {I::linuxConsole, 0, 'B', named(K::f2)},
    {I::linuxConsole, 0, 'C', named(K::f3)}, {I::linuxConsole, 0, 'D', named(K::f4)},
    {I::linuxConsole, 0, 'E', named(K::f5)},
    // numeric keypad in application mode
    {I::ss3, 0, 'M', named(K::enter)},
    {I::ss3, 0, 'j', typed('*')}, {I::ss3, 0, 'k', typed('+')}, {I::ss3, 0, 'l', typed(',')},
    {I::ss3, 0, 'm', typed('-')}, {I::ss3, 0, 'n', typed('.')}, {I::ss3, 0, 'o', typed('/')},
    {I::ss3, 0, 'X', typed('=')},
    {I::ss3, 0, 'p', typed('0')}, {I::ss3, 0, 'q', typed('1')}, {I::ss3, 0, 'r', typed('2')},
    {I::ss3, 0, 's', typed('3')}, {I::ss3, 0, 't', typed('4')}, {I::ss3, 0, 'u', typed('5')},
    {I::ss3, 0, 'v', typed('6')}, {I::ss3, 0, 'w', typed('7')}, {I::ss3, 0, 'x', typed('8')},
    {I::ss3, 0, 'y', typed('9')},
};

// BIOS codes of the named keys: plain, with Shift, with Ctrl, with Alt
// (0 where the PC keyboard gives none).
struct BiosRow {
  // The order matters, since the rows below are filled in by position.
  KeyCode plain, shift, ctrl, alt;
};

// A code with ASCII 0, for keys that type no character. The scan code must not be 0, because a
// zero KeyCode means "no code" in the table.
constexpr KeyCode fn(uint8_t scanCode) { return makeKey(0, scanCode); }

// Indexed by the numeric value of NamedKey, so rows must stand in the order of that enum. F1 has
// value 12 and finds row 12, where Shift gives scan code 0x54.
constexpr std::array<BiosRow, 28> biosRows = {{
    {0, 0, 0, 0},                                      // character (not used)
    {keys::up, keys::up, fn(0x8D), fn(0x98)},
    {keys::down, keys::down, fn(0x91), fn(0xA0)},
    {keys::left, keys::left, fn(0x73), fn(0x9B)},
    {keys::right, keys::right, fn(0x74), fn(0x9D)},
    {keys::home, keys::home, fn(0x77), fn(0x97)},
    {keys::end, keys::end, fn(0x75), fn(0x9F)},
    {keys::pgUp, keys::pgUp, fn(0x84), fn(0x99)},
    {keys::pgDn, keys::pgDn, fn(0x76), fn(0xA1)},
    {keys::ins, keys::ins, fn(0x92), fn(0xA2)},
    {keys::del, keys::del, fn(0x93), fn(0xA3)},
    {0, 0, fn(0x8F), 0},                               // keypad 5
    {fn(0x3B), fn(0x54), fn(0x5E), fn(0x68)},
    {fn(0x3C), fn(0x55), fn(0x5F), fn(0x69)},
    {fn(0x3D), fn(0x56), fn(0x60), fn(0x6A)},
    {fn(0x3E), fn(0x57), fn(0x61), fn(0x6B)},
    {fn(0x3F), fn(0x58), fn(0x62), fn(0x6C)},
    {fn(0x40), fn(0x59), fn(0x63), fn(0x6D)},
    {fn(0x41), fn(0x5A), fn(0x64), fn(0x6E)},
    {fn(0x42), fn(0x5B), fn(0x65), fn(0x6F)},
    {fn(0x43), fn(0x5C), fn(0x66), fn(0x70)},
    {fn(0x44), fn(0x5D), fn(0x67), fn(0x71)},
    {fn(0x85), fn(0x87), fn(0x89), fn(0x8B)},
    {fn(0x86), fn(0x88), fn(0x8A), fn(0x8C)},
    {keys::tab, fn(0x0F), fn(0x94), fn(0xA5)},
    {keys::enter, keys::enter, makeKey(0x0A, 0x1C), fn(0x1C)},
    {keys::esc, keys::esc, keys::esc, fn(0x01)},
    {keys::backspace, keys::backspace, makeKey(0x7F, 0x0E), fn(0x0E)},
}};
// Catches a key added before backspace without a row, or a row without a key. It can't notice two
// rows that were swapped.
static_assert(static_cast<size_t>(NamedKey::backspace) + 1 == biosRows.size());

// Alt with a character: ASCII 0 and the key's scan code; the digit row has
// codes of its own (Alt-1 is 7800h up to Alt-= 8300h).
KeyCode altCharacterKey(char c) {
  // Space is settled before the scan code lookup, so Alt-Space gives the same code as Space alone.
  if (c == ' ') return keys::space;
  uint8_t scanCode = scanCodeOf(c);
  // A character without a scan code keeps its plain code, so the Alt is dropped instead of the key
  // being lost.
  if (scanCode == 0) return asciiKey(c);
  if (std::isalpha(static_cast<unsigned char>(c))) return altKey(c);
  // Scan codes 0x02 to 0x0D are the digit row: 0x76 + 0x02 = 0x78 for the key 1.
  if (scanCode >= 0x02 && scanCode <= 0x0D) return fn(static_cast<uint8_t>(0x76 + scanCode));
  return fn(scanCode);
}

// Letters go to ctrlKey. The cases below pair the two characters of one key on a US keyboard,
// because a stroke may name either; a character with no control code falls back to its plain code
// and loses the Ctrl.
KeyCode ctrlCharacterKey(char c) {
  if (std::isalpha(static_cast<unsigned char>(c))) return ctrlKey(c);
  switch (c) {
    case '2': case '@': case ' ': return makeKey(0x00, 0x03);
    case '[': case '{': return keys::esc;
    case '\\': case '|': return makeKey(0x1C, 0x2B);
    case ']': case '}': return makeKey(0x1D, 0x1B);
    case '6': case '^': return makeKey(0x1E, 0x07);
    case '-': case '_': return makeKey(0x1F, 0x0C);
    default: return asciiKey(c);
  }
}

}  // namespace

std::optional<KeyStroke> lookupSequence(Introducer intro, int number, char final) {
  // A linear search in which the first match wins, so a duplicate form added further down would
  // have no effect.
  for (const SequenceForm& f : sequenceForms)
    if (f.intro == intro && f.number == number && f.final == final) return f.stroke;
  return std::nullopt;
}

KeyStroke controlByteStroke(uint8_t byte) {
  constexpr uint8_t ctrl = modifier::ctrl;
  switch (byte) {
    // These cases must come before the letter rule, which would turn 0x08 into Ctrl-H. The byte
    // alone can't tell Ctrl-H from Backspace, Ctrl-I from Tab or Ctrl-M from Enter, so the named
    // key is chosen.
    case 0x08: case 0x7F: return named(NamedKey::backspace);
    case 0x09: return named(NamedKey::tab);
    case 0x0D: return named(NamedKey::enter);
    case 0x1B: return named(NamedKey::esc);
    case 0x00: return {NamedKey::character, '@', ctrl};
    case 0x1C: return {NamedKey::character, '\\', ctrl};
    case 0x1D: return {NamedKey::character, ']', ctrl};
    case 0x1E: return {NamedKey::character, '^', ctrl};
    case 0x1F: return {NamedKey::character, '_', ctrl};
    // Bytes 0x01 to 0x1A map to a to z: 0x03 gives 'a' + 2 = 'c'. Line feed, 0x0A, has no case
    // above and becomes Ctrl-J. The caller must not pass 0x20 to 0x7E or anything above 0x7F.
    default: return {NamedKey::character, static_cast<char>('a' + byte - 1), ctrl};
  }
}

std::optional<KeyCode> biosKey(const KeyStroke& stroke) {
  bool alt = stroke.mods & (modifier::alt | modifier::meta);
  bool ctrl = stroke.mods & modifier::ctrl;
  bool shift = stroke.mods & modifier::shift;
  if (stroke.key == NamedKey::character) {
    // Rejects control characters, DEL and bytes above 0x7F, whether char is signed or not.
    if (stroke.ch < 0x20 || stroke.ch > 0x7E) return std::nullopt;
    if (alt) return altCharacterKey(stroke.ch);
    if (ctrl) return ctrlCharacterKey(stroke.ch);
    return asciiKey(stroke.ch);
  }
  const BiosRow& row = biosRows[static_cast<size_t>(stroke.key)];
  // One modifier decides, with Alt before Ctrl before Shift, so Ctrl-Alt-Up gives the Alt code
  // 0x98.
  KeyCode code = alt ? row.alt : ctrl ? row.ctrl : shift ? row.shift : row.plain;
  // An empty slot falls back to the plain code. For begin that is 0 as well, so it has a code with
  // Ctrl and none when plain or with Shift or Alt.
  if (code == 0) code = row.plain;
  if (code == 0) return std::nullopt;
  return code;
}

}  // namespace kf
