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

// A4, Letter, Legal, A3, A5 or Executive, in any letter case, and the
// spellings spoolers and libpaper use for them ("na_letter_8.5x11in",
// "iso_a4_210x297mm", "us-letter").
std::optional<Paper> paperNamed(const std::string& name);

// The names paperNamed knows, as a message lists them: "A4, Letter, ...".
std::string knownPaperNames();

// The paper of a locale's LC_PAPER, as the locale named by LC_ALL, LC_PAPER
// or LANG of `environment` gives its sheet in millimetres; none when the
// locale is not installed or its sheet is not one of the known papers.
std::optional<Paper> localePaper(const std::vector<std::string>& environment);

// The system's paper, as libpaper finds it: PAPERSIZE, else the first word
// of the file PAPERCONF names, else of `systemFile` (/etc/papersize).
std::optional<Paper> systemPaper(const std::vector<std::string>& environment, const std::string& systemFile);

struct PaperChoice {
  Paper paper;
  std::string refusal;  // why KESTRAFON_PAPER cannot be used; empty when it can
};

// KESTRAFON_PAPER (a name it does not know is refused), else the media of
// the spooler queue the job goes to (`queueMedia`, empty when the job goes
// to no queue or the queue does not say), else the system's paper, else
// the locale's, else A4.
PaperChoice choosePaper(const std::vector<std::string>& environment, const std::string& queueMedia,
                        const std::string& systemFile = "/etc/papersize");

// The print area (8 by 11 inches) on the sheet: kept inside a margin of a
// quarter inch all round, shrunk only when it does not fit, and centred.
struct Placement {
  float scale = 1, left = 0, top = 0;
};
Placement placePrintArea(const Paper& paper);

}  // namespace kf
