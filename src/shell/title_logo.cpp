#include "shell/title_logo.h"

#include <array>

namespace kf {

namespace {
constexpr int letterRows = 7;
constexpr int letterCount = 9;
// One row of each letter K E S T R A F O N, five columns each.
constexpr std::array<std::array<const char*, letterCount>, letterRows> letters{{
    {"#...#", "#####", ".####", "#####", "####.", ".###.", "#####", ".###.", "#...#"},
    {"#..#.", "#....", "#....", "..#..", "#...#", "#...#", "#....", "#...#", "##..#"},
    {"#.#..", "#....", "#....", "..#..", "#...#", "#...#", "#....", "#...#", "#.#.#"},
    {"##...", "####.", ".###.", "..#..", "####.", "#####", "####.", "#...#", "#..##"},
    {"#.#..", "#....", "....#", "..#..", "#.#..", "#...#", "#....", "#...#", "#...#"},
    {"#..#.", "#....", "....#", "..#..", "#..#.", "#...#", "#....", "#...#", "#...#"},
    {"#...#", "#####", "####.", "..#..", "#...#", "#...#", "#....", ".###.", "#...#"},
}};
}  // namespace

std::string titleLogoMarkup() {
  std::string markup;
  for (const auto& row : letters) {
    markup.push_back('\r');
    std::string line;
    for (int i = 0; i < letterCount; ++i) {
      if (i > 0) line.push_back(' ');
      for (const char* p = row[i]; *p; ++p) line.push_back(*p == '#' ? '\xB0' : ' ');
    }
    // Trailing spaces are transparent anyway.
    while (!line.empty() && line.back() == ' ') line.pop_back();
    markup += line;
  }
  return markup;
}

}  // namespace kf
