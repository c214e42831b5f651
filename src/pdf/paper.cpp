/*
 * Chooses the sheet for a job and places the print area on it. choosePaper tries its sources in
 * order of precedence, and all of them end in one table of known papers: names are matched by
 * paperNamed, a locale's sheet by its millimetres. Settings come from the environment list passed
 * in, not from the process's own.
 */
#include "pdf/paper.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "pdf/printer_emulator.h"

namespace kf {

namespace {
constexpr float printableMargin = 18;  // a quarter inch: inside what printers reach
constexpr float areaHeight = PrinterEmulator::printHeight;

struct KnownPaper {
  Paper paper;
  // Used only to match a locale's sheet; the page itself is sized by the points in `paper`.
  int widthMm, heightMm;
  // Unused places are null and paperNamed skips them. An entry with a capital would never match,
  // because only the name asked for is lowered before the comparison.
  const char* spellings[3];  // besides the name itself, lower-cased
};

// paperA4 and paperLetter take entries 0 and 1, so those two must keep their places.
constexpr KnownPaper knownPapers[] = {
    {{"A4", 595.28f, 841.89f}, 210, 297, {"iso_a4_210x297mm", nullptr, nullptr}},
    {{"Letter", 612, 792}, 216, 279, {"us-letter", "na_letter", "na_letter_8.5x11in"}},
    {{"Legal", 612, 1008}, 216, 356, {"us-legal", "na_legal", "na_legal_8.5x14in"}},
    {{"A3", 841.89f, 1190.55f}, 297, 420, {"iso_a3_297x420mm", nullptr, nullptr}},
    {{"A5", 419.53f, 595.28f}, 148, 210, {"iso_a5_148x210mm", nullptr, nullptr}},
    {{"Executive", 522, 756}, 184, 267, {"na_executive", "na_executive_7.25x10.5in", nullptr}},
};

std::string lowered(std::string s) {
  // The cast matters: std::tolower is undefined for negative values other than EOF, which a plain
  // char above 127 can be.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The first matching entry wins. A variable set to nothing gives an empty string, not nullopt, so
// the callers test for both.
std::optional<std::string> valueOf(const std::vector<std::string>& environment, const std::string& name) {
  const std::string prefix = name + "=";
  for (const std::string& entry : environment)
    if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
  return std::nullopt;
}

// The first word of a papersize file, past its comment lines.
std::string firstWordOf(const std::string& path) {
  // A file that cannot be opened gives no lines, so the result is empty, as for a file of comments
  // alone, and paperNamed answers that with none.
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const size_t end = line.find_first_of(" \t\r", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  return {};
}
}  // namespace

Paper paperA4() { return knownPapers[0].paper; }
Paper paperLetter() { return knownPapers[1].paper; }

std::optional<Paper> paperNamed(const std::string& name) {
  const std::string n = lowered(name);
  if (n.empty()) return std::nullopt;
  for (const KnownPaper& k : knownPapers) {
    if (n == lowered(k.paper.name)) return k.paper;
    for (const char* spelling : k.spellings)
      if (spelling && n == spelling) return k.paper;
  }
  return std::nullopt;
}

std::string knownPaperNames() {
  std::string names;
  for (const KnownPaper& k : knownPapers) names += (names.empty() ? "" : ", ") + std::string(k.paper.name);
  return names;
}

std::optional<Paper> localePaper(const std::vector<std::string>& environment) {
  std::string name;
  // The C library's order of precedence, with an empty value counting as unset: an empty LC_ALL
  // beside LANG=de_DE.UTF-8 leaves the choice to LANG.
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const std::optional<std::string> value = valueOf(environment, variable);
    if (value && !value->empty()) {
      name = *value;
      break;
    }
  }
  if (name.empty()) return std::nullopt;
  // A locale object of its own leaves the process's locale as it is.
  locale_t locale = newlocale(LC_PAPER_MASK, name.c_str(), static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return std::nullopt;
  // The C library answers these two with a number in place of the string.
  const auto height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
  const auto width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
  freelocale(locale);
  // A millimetre of slack allows for rounding of sheets defined in inches: 215 by 279 still
  // matches Letter, listed as 216 by 279.
  for (const KnownPaper& k : knownPapers)
    if (std::abs(k.widthMm - width) <= 1 && std::abs(k.heightMm - height) <= 1) return k.paper;
  return std::nullopt;
}

std::optional<Paper> systemPaper(const std::vector<std::string>& environment, const std::string& systemFile) {
  const std::optional<std::string> size = valueOf(environment, "PAPERSIZE");
  // Once set, PAPERSIZE decides alone: a name not in the table gives none, without a look at the
  // files.
  if (size && !size->empty()) return paperNamed(*size);
  const std::optional<std::string> file = valueOf(environment, "PAPERCONF");
  return paperNamed(firstWordOf(file && !file->empty() ? *file : systemFile));
}

PaperChoice choosePaper(const std::vector<std::string>& environment, const std::string& queueMedia,
                        const std::string& systemFile) {
  const std::optional<std::string> setting = valueOf(environment, "KESTRAFON_PAPER");
  if (setting && !setting->empty()) {
    if (std::optional<Paper> p = paperNamed(*setting)) return {*p, {}};
    // An unknown name does not fall through to the next source; A4 merely fills the paper that
    // goes with the refusal.
    return {paperA4(), "KESTRAFON_PAPER=" + *setting + " is no paper known here (" + knownPaperNames() + ")"};
  }
  // An empty queueMedia names no paper, so the choice passes on to the system's.
  if (std::optional<Paper> p = paperNamed(queueMedia)) return {*p, {}};
  if (std::optional<Paper> p = systemPaper(environment, systemFile)) return {*p, {}};
  if (std::optional<Paper> p = localePaper(environment)) return {*p, {}};
  return {paperA4(), {}};
}

Placement placePrintArea(const Paper& paper) {
  const float width = PrinterEmulator::printWidth;
  Placement p;
  // The tighter direction decides, and 1 keeps the area from growing. Taking it as 576 by 792
  // points, A4 allows 559.28 / 576 = 0.971 across and 1.018 down, so the scale is 0.971 and the
  // left edge falls at 18.
  p.scale = std::min({1.0f, (paper.width - 2 * printableMargin) / width,
                      (paper.height - 2 * printableMargin) / areaHeight});
  p.left = (paper.width - width * p.scale) / 2;
  p.top = (paper.height - areaHeight * p.scale) / 2;
  return p;
}

}  // namespace kf
