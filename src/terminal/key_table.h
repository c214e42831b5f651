#pragma once
// What a terminal key sequence means, in two steps: every form a terminal
// sends (xterm, vt220, rxvt, the Linux console) is looked up in one table
// and normalised to a key stroke (a named key or a character, plus
// modifiers); a key stroke then becomes the BIOS key code a PC keyboard
// gives for it.
#include <cstdint>
#include <optional>

#include "platform/key_codes.h"

namespace kf {

enum class NamedKey : uint8_t {
  character,  // a character key: see KeyStroke::ch
  up, down, left, right, home, end, pgUp, pgDn, ins, del, begin,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  tab, enter, esc, backspace,
};

// Modifier bits as xterm numbers them in a CSI parameter (value - 1); meta
// counts as Alt.
namespace modifier {
constexpr uint8_t shift = 1, alt = 2, ctrl = 4, meta = 8;
}

struct KeyStroke {
  NamedKey key = NamedKey::character;
  char ch = 0;        // for NamedKey::character: the printable character
  uint8_t mods = 0;
  bool operator==(const KeyStroke&) const = default;
};

// How a sequence starts: ESC [ (CSI), ESC O (SS3) or the Linux console's
// ESC [ [ for F1..F5.
enum class Introducer : uint8_t { csi, ss3, linuxConsole };

// The key of a complete sequence: `number` is the key number of the
// "ESC [ n ~" forms (0 for the letter forms); `final` is the last byte, with
// rxvt's ^ $ @ already folded into ~ and the modifiers they mean.
std::optional<KeyStroke> lookupSequence(Introducer intro, int number, char final);

// The key stroke of a single byte below 0x20 or 0x7F.
KeyStroke controlByteStroke(uint8_t byte);

// The BIOS key code, or none when a PC keyboard has no code for it.
std::optional<KeyCode> biosKey(const KeyStroke& stroke);

}  // namespace kf
