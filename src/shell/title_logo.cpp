/*
 * Turns letter patterns of '#' and '.' into one markup string. appendWord writes a word row by row
 * across all its letters, because the text runs line by line, and titleLogoMarkup joins two such
 * words. No colours are included; the title screen sets them for each pass.
 */
#include "shell/title_logo.h"

#include <array>
#include <string_view>

namespace kf {

namespace {
// Each letter needs this many strings of equal width. Fewer still compile but leave empty rows,
// where the letters to the right would shift left.
constexpr int letterRows = 7;
using Letter = std::array<std::string_view, letterRows>;

constexpr Letter letterK{"##...##", "##..##.", "##.##..", "####...", "##.##..", "##..##.", "##...##"};
constexpr Letter letterE{"#######", "##.....", "##.....", "######.", "##.....", "##.....", "#######"};
constexpr Letter letterS{".######", "##.....", "##.....", ".#####.", ".....##", ".....##", "######."};
constexpr Letter letterT{"#######", "..###..", "..###..", "..###..", "..###..", "..###..", "..###.."};
constexpr Letter letterR{"######.", "##...##", "##...##", "######.", "##.##..", "##..##.", "##...##"};
constexpr Letter letterA{"..###..", ".##.##.", "##...##", "#######", "##...##", "##...##", "##...##"};
constexpr Letter letterF{"#######", "##.....", "##.....", "#####..", "##.....", "##.....", "##....."};
constexpr Letter letterO{".#####.", "##...##", "##...##", "##...##", "##...##", "##...##", ".#####."};
constexpr Letter letterN{"##...##", "###..##", "####.##", "##.####", "##..###", "##...##", "##...##"};

// Two gaps between letters leave room for the shadow passes, which are
// drawn one and two columns to the right.
constexpr int letterGap = 2;

void appendWord(std::string& markup, std::initializer_list<const Letter*> word, int indent) {
  for (int row = 0; row < letterRows; ++row) {
    // The line break comes before each row, so the text starts with an empty line and ends without
    // a break.
    markup.push_back('\r');
    std::string line(static_cast<size_t>(indent), ' ');
    bool first = true;
    for (const Letter* letter : word) {
      if (!first) line.append(letterGap, ' ');
      first = false;
      for (char c : (*letter)[row]) line.push_back(c == '#' ? '\xB0' : ' ');
    }
    // Trailing spaces are transparent anyway.
    while (!line.empty() && line.back() == ' ') line.pop_back();
    markup += line;
  }
}
}  // namespace

std::string titleLogoMarkup() {
  std::string markup;
  appendWord(markup, {&letterK, &letterE, &letterS, &letterT, &letterR, &letterA}, 0);
  // Leaves one blank line between the words: 7 + 1 + 7 breaks make 16 lines.
  markup.push_back('\r');
  // FON is 3 * 7 + 2 * 2 = 25 columns wide, so an indent of 14 roughly centres it under the 52 of
  // KESTRA.
  appendWord(markup, {&letterF, &letterO, &letterN}, 14);
  return markup;
}

}  // namespace kf
