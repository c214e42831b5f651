#pragma once
// A printer's failure in words, laid out for the rows a dialogue has free.
#include <string>
#include <vector>

namespace kf {

// `text` broken into at most `rows` lines of at most `width` characters,
// at spaces where it can be (a word longer than a row is broken where the
// row ends). What does not fit ends the last line as "...".
std::vector<std::string> causeLines(const std::string& text, size_t width, size_t rows);

}  // namespace kf
