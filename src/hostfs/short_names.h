#pragma once
// 8.3 names: which host names are already valid short names, the VFAT-style
// alias generator, and DOS wildcard matching on the 11-byte FCB form.
#include <array>
#include <string>
#include <string_view>

namespace kf {

// Upper-cases ASCII letters only; every other byte is kept.
std::string upperAscii(std::string_view s);

// Whether `name` is a valid 8.3 name exactly as given: 1 to 8 name
// characters, optionally a dot and 1 to 3 extension characters, all from the
// upper-case DOS set (letters, digits and $%'-_@~`!(){}^#&).
bool isShortName(std::string_view name);

// The basis of an alias before the ~N tail: the host name upper-cased, with
// spaces and leading dots dropped, the last dot separating an extension of at
// most 3 characters, the other dots dropped, characters DOS cannot hold as
// '_' (one per UTF-8 code point), the name part cut to 8 characters.
struct AliasBasis {
  std::string name;  // 1 to 8 characters
  std::string ext;   // 0 to 3 characters
};
AliasBasis aliasBasis(std::string_view hostName);

// The same basis in fixed buffers, for the many aliases of a big folder.
struct AliasParts {
  char name[8];
  uint8_t nameLength = 0;  // 1 to 8
  char ext[3];
  uint8_t extLength = 0;   // 0 to 3
};
AliasParts aliasParts(std::string_view hostName);
// Writes the alias NAME~N.EXT of `parts` into `out` (16 bytes; 12 are used
// while N is below 1,000,000) and returns its length; the same name as
// makeShortAlias.
size_t writeShortAlias(const AliasParts& parts, unsigned n, char* out);

// NAME~N.EXT for the n-th (1-based) host name sharing a basis, as VFAT makes
// them: the name part is cut so that the tail fits in 8 characters.
std::string makeShortAlias(std::string_view hostName, unsigned n);
std::string makeShortAlias(const AliasBasis& basis, unsigned n);

// Whether a typed path component may name a host entry that is created or
// looked up as typed: no control characters, wildcards or characters DOS
// uses as separators.
bool isTypedNameAllowed(std::string_view component);

// An 8.3 name or a search mask in FCB form: 8 name bytes and 3 extension
// bytes, blank-padded; in a mask '?' matches any byte, blanks included.
using FcbName = std::array<char, 11>;
FcbName fcbFromName(std::string_view shortName);
// '*' fills the rest of its part with '?'; characters beyond 8.3 are ignored;
// a mask without a dot has a blank extension.
FcbName fcbFromMask(std::string_view mask);
bool fcbMatches(const FcbName& mask, const FcbName& name);

}  // namespace kf
