#pragma once
#include <string>

namespace kf {

// The title logo as a markup string: "KESTRAFON" in block letters of 0xB0
// and spaces on two lines (KESTRA, FON), its first line empty: 16 lines
// by 52 columns.
std::string titleLogoMarkup();

}  // namespace kf
