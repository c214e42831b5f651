#pragma once
// The arguments of the command-line print.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kf {

struct CommandLineOptions {
  enum class Action : uint8_t { fullScreen, help, version, print, count };
  Action action = Action::fullScreen;
  std::vector<std::string> files;
  std::optional<uint8_t> pmode;
  bool noHeader = false;
  bool lineNumbers = false;
  bool box = false;
  // A range job: the first and the last page (inclusive).
  std::optional<std::pair<uint16_t, uint16_t>> pages;
  std::optional<std::string> output;  // a path, "-" or "|command"
  bool pdf = false;                   // the job as PDF pages (also for an output path ending in .pdf)
  bool text = false;                  // the job as text for a terminal or an editor
  bool raw = false;                   // the printer's own bytes, even to a terminal
  std::string error;                  // set when the arguments make no sense
};

// `args` are the arguments after the program name.
CommandLineOptions parseCommandLine(const std::vector<std::string>& args);

// "3-7", "3" (one page) or "3-" (to the end); 0 is taken as page 1.
std::optional<std::pair<uint16_t, uint16_t>> parsePageRange(const std::string& text);

const char* commandLineUsage();

}  // namespace kf
