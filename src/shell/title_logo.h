#pragma once
#include <string>

namespace kf {

// The title logo as a markup string: "KESTRAFON" in block letters of 0xB0
// and spaces, its first line empty, 7 rows by 53 columns.
std::string titleLogoMarkup();

}  // namespace kf
