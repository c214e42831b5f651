#pragma once
// The sheet the pages are printed on, and where the print area goes on it.
#include <optional>
#include <string>
#include <vector>

namespace kf {

struct Paper {
  const char* name = "A4";
  float width = 595.28f, height = 841.89f;  // points
};

Paper paperA4();
Paper paperLetter();

// "A4" or "Letter" (any letter case; "a4", "letter", "us-letter", "na_letter").
std::optional<Paper> paperNamed(const std::string& name);

// The paper of the locale (LC_PAPER): Letter where its sheet is 279 mm
// high, A4 otherwise.
Paper localePaper();

// KESTRAFON_PAPER from the environment, else the spooler's default media
// (`spoolerMedia`, empty when unknown), else the locale's paper.
Paper choosePaper(const std::vector<std::string>& environment, const std::string& spoolerMedia);

// The print area (8 by 11 inches) on the sheet: kept inside a margin of a
// quarter inch all round, shrunk only when it does not fit, and centred.
struct Placement {
  float scale = 1, left = 0, top = 0;
};
Placement placePrintArea(const Paper& paper);

}  // namespace kf
