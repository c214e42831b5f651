#include "print/cause_lines.h"

namespace kf {

namespace {
constexpr char ellipsis[] = "...";
constexpr size_t ellipsisSize = sizeof ellipsis - 1;

size_t skipSpaces(const std::string& text, size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return at;
}

// The end of the line that starts at `from`: the last space that keeps it
// within `width`, else `width` characters on.
size_t lineEnd(const std::string& text, size_t from, size_t width) {
  if (text.size() - from <= width) return text.size();
  for (size_t at = from + width; at > from; --at)
    if (text[at] == ' ') return at;
  return from + width;
}

std::string withoutTrailingSpaces(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}
}  // namespace

std::vector<std::string> causeLines(const std::string& text, size_t width, size_t rows) {
  std::vector<std::string> lines;
  if (width == 0 || rows == 0) return lines;
  size_t from = skipSpaces(text, 0);
  while (from < text.size() && lines.size() < rows) {
    size_t end = lineEnd(text, from, width);
    const bool lastRow = lines.size() + 1 == rows;
    if (lastRow && skipSpaces(text, end) < text.size()) {
      // More than the rows hold: the words that fit before the mark.
      if (width <= ellipsisSize) {
        lines.emplace_back(ellipsis, width);
      } else {
        end = lineEnd(text, from, width - ellipsisSize);
        lines.push_back(withoutTrailingSpaces(text.substr(from, end - from)) + ellipsis);
      }
      break;
    }
    lines.push_back(withoutTrailingSpaces(text.substr(from, end - from)));
    from = skipSpaces(text, end);
  }
  return lines;
}

}  // namespace kf
