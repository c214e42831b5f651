#pragma once
// The names users know their files by: the host name behind an 8.3 alias,
// in the code page of the screen and the printer.
#include <string>
#include <string_view>

#include "hostfs/dos.h"

namespace kf {

// A UTF-8 host name in code page 437: every character the code page holds
// as that byte, '?' for any other character, for a byte that is not UTF-8
// and for control characters (which must never reach a printer).
std::string cp437FromHostName(std::string_view hostName);

// A name typed on the screen (code page 437 bytes) in the host's encoding,
// UTF-8: each byte becomes the character the screen showed for it, so that
// a typed "naïve.txt" names the file naïve.txt. ASCII stays as it is.
std::string hostNameFromCp437(std::string_view typed);

// The name to show for the entry `path` names: when the 8.3 name in its last
// component is an alias, that component becomes the entry's host name in
// code page 437; otherwise (a name that needs no alias, or no such entry)
// the path as given.
std::string shownName(Dos& dos, const std::string& path);

}  // namespace kf
