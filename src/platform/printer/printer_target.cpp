/*
 * Decides where a print job goes: a command, standard output or a file. The user's own setting
 * wins, then the spooler if it has a default destination, and last a file in the start folder. All
 * lookups use the environment list passed in and nothing is kept between calls, so a changed list
 * can give a different target.
 */
#include "platform/printer/printer_target.h"

#include "platform/printer/child_process.h"

namespace kf {

namespace {
constexpr const char* settingName = "KESTRAFON_PRINTER";
constexpr const char* spoolerCommand = "lp -o raw";
constexpr const char* fallbackFile = "kestrafon.prn";
constexpr int spoolerQueryTimeoutMs = 3000;

std::string joinPath(const std::string& folder, const std::string& name) {
  // An empty folder leaves the name relative; adding the slash would move it to the root.
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}
}  // namespace

std::optional<std::string> findEnvironmentValue(const std::vector<std::string>& environment,
                                                const std::string& name) {
  // With the "=" in the prefix, PRINTER does not match PRINTER_X=1. The first duplicate wins, and
  // "NAME=" gives an empty string, not nullopt.
  const std::string prefix = name + "=";
  for (const std::string& entry : environment)
    if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
  return std::nullopt;
}

PrinterTarget parsePrinterSetting(const std::string& value, const std::string& baseFolder) {
  // "|lp -o raw" becomes the command "lp -o raw". Only a lone "-" is standard output; "-x" is a
  // file under the base folder.
  if (!value.empty() && value[0] == '|') return {PrinterTarget::Kind::command, value.substr(1)};
  if (value == "-") return {PrinterTarget::Kind::standardOutput, {}};
  if (!value.empty() && value[0] == '/') return {PrinterTarget::Kind::file, value};
  return {PrinterTarget::Kind::file, joinPath(baseFolder, value)};
}

bool commandOnPath(const std::vector<std::string>& environment, const std::string& name) {
  return !findOnPath(environment, name).empty();
}

bool spoolerHasDefaultDestination(const std::vector<std::string>& environment) {
  for (const char* name : {"LPDEST", "PRINTER"}) {
    const std::optional<std::string> value = findEnvironmentValue(environment, name);
    // A variable that is set but empty does not count, so lpstat is still asked.
    if (value && !value->empty()) return true;
  }
  std::string answer;
  // A failed query counts as no destination, which sends the job to the fallback file.
  if (!captureOutput({"lpstat", "-d"}, environment, spoolerQueryTimeoutMs, answer)) return false;
  // "system default destination: NAME" or "no system default destination".
  return answer.find("default destination:") != std::string::npos;
}

PrinterTarget choosePrinterTarget(const std::vector<std::string>& environment, const std::string& startFolder) {
  const std::optional<std::string> value = findEnvironmentValue(environment, settingName);
  if (value && !value->empty()) return parsePrinterSetting(*value, startFolder);
  // The order matters: without lp on the path, lpstat is never run and its timeout never waited
  // for.
  if (commandOnPath(environment, "lp") && spoolerHasDefaultDestination(environment))
    return {PrinterTarget::Kind::command, spoolerCommand};
  return {PrinterTarget::Kind::file, joinPath(startFolder, fallbackFile), true};
}

}  // namespace kf
