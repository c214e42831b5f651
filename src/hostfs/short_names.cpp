/*
 * Turns host names into 8.3 names, and 8.3 names and masks into blank-padded fields of 8 and 3
 * characters that can be compared position by position. An alias takes two steps: the host name is
 * reduced to a basis of allowed characters, then a "~" and a number are put behind as much of the
 * name as still fits. Names with the same basis therefore differ only by their number, which the
 * caller chooses. Nothing here keeps state between calls.
 */
#include "hostfs/short_names.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kf {

namespace {

// Since "~" is among them, a generated alias such as "LONGNA~1.TXT" is itself a valid 8.3 name.
constexpr std::string_view shortNameSpecials = "$%'-_@~`!(){}^#&";

// Which bytes an 8.3 name may hold, looked up rather than searched for: the
// names of a big folder pass through here a million times.
constexpr std::array<bool, 256> shortNameChars = [] {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<size_t>(c)] = true;
  for (int c = '0'; c <= '9'; ++c) table[static_cast<size_t>(c)] = true;
  for (char c : shortNameSpecials) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool isShortNameChar(unsigned char c) { return shortNameChars[c]; }

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 sequences pass through
// untouched.
char toUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool isUtf8Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Maps host bytes to alias characters into `out`, at most `limit` of them;
// returns how many. Built in place: every alias of a big folder comes here.
size_t aliasChars(std::string_view from, char* out, size_t limit) {
  size_t n = 0;
  for (size_t i = 0; i < from.size() && n < limit; ++i) {
    auto c = static_cast<unsigned char>(from[i]);
    // Blanks and dots vanish instead of becoming underscores: "a.b c" gives "ABC".
    if (c == ' ' || c == '.') continue;
    if (c >= 0x80) {
      // A continuation byte after another high byte belongs to a character already written, so the
      // two bytes C3 A9 give one underscore. A stray one at the start or after an ASCII byte gets
      // its own.
      if (isUtf8Continuation(c) && i > 0 && static_cast<unsigned char>(from[i - 1]) >= 0x80) continue;
      out[n++] = '_';
      continue;
    }
    char u = toUpper(static_cast<char>(c));
    out[n++] = isShortNameChar(static_cast<unsigned char>(u)) ? u : '_';
  }
  return n;
}

void fillPart(std::string_view part, char* out, size_t width, bool wildcards) {
  size_t i = 0;
  for (char c : part) {
    if (i == width) break;
    if (wildcards && c == '*') {
      while (i < width) out[i++] = '?';
      break;
    }
    out[i++] = toUpper(c);
  }
}

}  // namespace

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = toUpper(c);
  return out;
}

// Expects an upper-cased name: "README.TXT" passes, "readme.txt" does not, as lower case is
// missing from the table. A second dot ends up in the extension and is refused there as a
// character, and a trailing dot is refused too.
bool isShortName(std::string_view name) {
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  auto valid = [](std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return isShortNameChar(static_cast<unsigned char>(c)); });
  };
  return valid(base) && valid(ext);
}

AliasParts aliasParts(std::string_view hostName) {
  // Leading dots are skipped so that ".profile" supplies a name and not just an extension. The
  // last dot left then splits the rest: "a.tar.gz" gives "ATAR" and "GZ".
  size_t start = hostName.find_first_not_of(". ");
  std::string_view body = start == std::string_view::npos ? std::string_view{} : hostName.substr(start);
  size_t lastDot = body.rfind('.');
  std::string_view namePart = lastDot == std::string_view::npos ? body : body.substr(0, lastDot);
  std::string_view extPart = lastDot == std::string_view::npos ? std::string_view{} : body.substr(lastDot + 1);
  AliasParts parts;
  parts.nameLength = static_cast<uint8_t>(aliasChars(namePart, parts.name, sizeof parts.name));
  parts.extLength = static_cast<uint8_t>(aliasChars(extPart, parts.ext, sizeof parts.ext));
  // A host name such as "..." leaves no characters, and the alias still needs something before the
  // tail.
  if (parts.nameLength == 0) {
    parts.name[0] = '_';
    parts.nameLength = 1;
  }
  return parts;
}

AliasBasis aliasBasis(std::string_view hostName) {
  const AliasParts parts = aliasParts(hostName);
  return AliasBasis{std::string(parts.name, parts.nameLength), std::string(parts.ext, parts.extLength)};
}

// Returns the length and writes no terminating zero. The tail takes its room from the name: for
// "LONGNAME" and 12 the tail is three characters, five of the name stay, and the result is
// "LONGN~12". At seven digits the tail fills all eight places, so `n` must stay below 10000000 for
// the name part to fit.
size_t writeShortAlias(const AliasParts& parts, unsigned n, char* out) {
  char digits[10];
  size_t count = 0;
  do {
    // Digits come out lowest first; the loop after the "~" writes them in reverse.
    digits[count++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && count < sizeof digits);
  const size_t tailLength = count + 1;
  const size_t keep = tailLength < 8 ? std::min<size_t>(parts.nameLength, 8 - tailLength) : 0;
  size_t length = 0;
  for (size_t i = 0; i < keep; ++i) out[length++] = parts.name[i];
  out[length++] = '~';
  while (count > 0) out[length++] = digits[--count];
  if (parts.extLength > 0) {
    out[length++] = '.';
    for (size_t i = 0; i < parts.extLength; ++i) out[length++] = parts.ext[i];
  }
  return length;
}

std::string makeShortAlias(std::string_view hostName, unsigned n) { return makeShortAlias(aliasBasis(hostName), n); }

std::string makeShortAlias(const AliasBasis& basis, unsigned n) {
  AliasParts parts;
  // A basis can be filled in by any caller, so its strings are cut to the arrays before they are
  // copied.
  parts.nameLength = static_cast<uint8_t>(std::min<size_t>(basis.name.size(), sizeof parts.name));
  std::memcpy(parts.name, basis.name.data(), parts.nameLength);
  parts.extLength = static_cast<uint8_t>(std::min<size_t>(basis.ext.size(), sizeof parts.ext));
  std::memcpy(parts.ext, basis.ext.data(), parts.extLength);
  char out[16];
  return std::string(out, writeShortAlias(parts, n, out));
}

// Checks characters only. Length is not looked at, and slashes and backslashes pass, so the path
// must already be split into components.
bool isTypedNameAllowed(std::string_view component) {
  if (component.empty()) return false;
  return std::none_of(component.begin(), component.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || std::string_view("\"*:<>?|").find(c) != std::string_view::npos;
  });
}

FcbName fcbFromName(std::string_view shortName) {
  FcbName out;
  out.fill(' ');
  // Splitting these at their first dot would leave the name field blank.
  if (shortName == "." || shortName == "..") {
    std::copy(shortName.begin(), shortName.end(), out.begin());
    return out;
  }
  size_t dot = shortName.find('.');
  fillPart(shortName.substr(0, dot), out.data(), 8, false);
  if (dot != std::string_view::npos) fillPart(shortName.substr(dot + 1), out.data() + 8, 3, false);
  return out;
}

// "*.TXT" becomes eight question marks and "TXT". A plain "*" has no dot, so its extension stays
// blank and it matches only names without one.
FcbName fcbFromMask(std::string_view mask) {
  if (mask == "." || mask == "..") return fcbFromName(mask);
  FcbName out;
  out.fill(' ');
  size_t dot = mask.find('.');
  fillPart(mask.substr(0, dot), out.data(), 8, true);
  if (dot != std::string_view::npos) fillPart(mask.substr(dot + 1), out.data() + 8, 3, true);
  return out;
}

bool fcbMatches(const FcbName& mask, const FcbName& name) {
  // A question mark also matches the blank padding, so "A*.TXT" finds "A.TXT" as well as
  // "ABC.TXT".
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i] != '?' && mask[i] != name[i]) return false;
  return true;
}

}  // namespace kf
