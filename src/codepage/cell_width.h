#pragma once
// How many character cells a Unicode character takes in a monospaced grid.
namespace kf {

// 0 for a mark that joins the character before it (and the invisible
// formatting characters), 2 for the wide characters of East Asian scripts
// and pictographs, 1 for all others.
int cellWidth(char32_t ch);

}  // namespace kf
