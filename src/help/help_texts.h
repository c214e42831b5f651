#pragma once
// The fixed texts of the help screens, as markup strings.
#include <string>

namespace kf {

// The help page, rows 1 to 24, one line per row.
std::string helpPageText();
// The reference windows: the title (every letter highlighted) on the first
// line, then an empty line and the entries.
std::string altKeysText();
std::string ctrlKeysText();
std::string mouseKeysText();
// The keys of the viewer beyond its key line.
std::string viewKeysText();
// The paging and find keys of the file list.
std::string listKeysText();

}  // namespace kf
