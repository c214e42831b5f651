#include "pdf/paper.h"

#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdint>
#include <locale.h>

#include "pdf/printer_emulator.h"

namespace kf {

namespace {
constexpr float printableMargin = 18;  // a quarter inch: inside what printers reach
constexpr float areaHeight = PrinterEmulator::printHeight;

std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

Paper paperA4() { return {"A4", 595.28f, 841.89f}; }
Paper paperLetter() { return {"Letter", 612, 792}; }

std::optional<Paper> paperNamed(const std::string& name) {
  const std::string n = lowered(name);
  if (n == "a4" || n == "iso_a4_210x297mm") return paperA4();
  if (n == "letter" || n == "us-letter" || n == "na_letter" || n == "na_letter_8.5x11in") return paperLetter();
  return std::nullopt;
}

Paper localePaper() {
#ifdef _NL_PAPER_HEIGHT
  // The C library reports the paper of LC_PAPER in millimetres.
  locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return paperA4();
  const auto height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, locale)));
  freelocale(locale);
  if (height == 279) return paperLetter();
#endif
  return paperA4();
}

Paper choosePaper(const std::vector<std::string>& environment, const std::string& spoolerMedia) {
  for (const std::string& entry : environment) {
    if (entry.rfind("KESTRAFON_PAPER=", 0) == 0) {
      if (std::optional<Paper> p = paperNamed(entry.substr(16))) return *p;
    }
  }
  if (std::optional<Paper> p = paperNamed(spoolerMedia)) return *p;
  return localePaper();
}

Placement placePrintArea(const Paper& paper) {
  const float width = PrinterEmulator::printWidth;
  Placement p;
  p.scale = std::min({1.0f, (paper.width - 2 * printableMargin) / width,
                      (paper.height - 2 * printableMargin) / areaHeight});
  p.left = (paper.width - width * p.scale) / 2;
  p.top = (paper.height - areaHeight * p.scale) / 2;
  return p;
}

}  // namespace kf
