#pragma once
// Where print jobs go: a file or device path, a shell command that reads the
// job on its standard input, or the program's own standard output.
#include <optional>
#include <string>
#include <vector>

namespace kf {

struct PrinterTarget {
  enum class Kind : unsigned char { file, command, standardOutput };
  Kind kind = Kind::file;
  std::string where;  // the path (absolute) or the shell command
  // The fallback file kestrafon.prn, which nobody named: never opened
  // through a symbolic link, nor when another user owns it.
  bool implicit = false;
  // The job goes as PDF pages (rendered from the printer stream), not as
  // the printer's own bytes.
  bool pdf = false;
  // The job goes as text for a terminal or an editor (rendered from the
  // printer stream too).
  bool text = false;
  bool operator==(const PrinterTarget&) const = default;
};

// The value of NAME in a NAME=VALUE environment list, if it is there.
std::optional<std::string> findEnvironmentValue(const std::vector<std::string>& environment, const std::string& name);

// Reads one printer setting: "|command" runs the command, "-" is standard
// output, anything else is a path (a relative one is taken from `baseFolder`).
// "pdf:PATH" and "pdf|command" are the same with the job as PDF pages.
PrinterTarget parsePrinterSetting(const std::string& value, const std::string& baseFolder);

// The full search for a job's destination: KESTRAFON_PRINTER when set, else
// the spooler's default queue when lp is on the PATH and there is one ("lp
// -o raw" for a raw queue, PDF pages through "lp" for a queue with a
// driver), else kestrafon.prn in `startFolder`.
PrinterTarget choosePrinterTarget(const std::vector<std::string>& environment, const std::string& startFolder);

// Whether an executable of that name is on the PATH of `environment`.
bool commandOnPath(const std::vector<std::string>& environment, const std::string& name);

// Whether the spooler names a default destination (LPDEST, PRINTER, or what
// `lpstat -d` reports).
bool spoolerHasDefaultDestination(const std::vector<std::string>& environment);

}  // namespace kf
