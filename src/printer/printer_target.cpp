/*
 * Settles a job's destination from three sources in turn: the environment setting, the spooler's
 * default queue, then a file in the start folder. choosePrinterTarget runs the search and stops at
 * the first source that answers; parsePrinterSetting turns the setting's text into a target. All
 * input comes from the arguments and nothing is kept between calls, so a later job sees a changed
 * default queue.
 */
#include "printer/printer_target.h"

#include "printer/child_process.h"
#include "printer/spooler_queue.h"

namespace kf {

namespace {
constexpr const char* settingName = "KESTRAFON_PRINTER";
constexpr const char* spoolerCommand = "lp -o raw";
constexpr const char* spoolerDocumentCommand = "lp";
constexpr const char* pdfPrefix = "pdf";
constexpr const char* fallbackFile = "kestrafon.prn";

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}
}  // namespace

std::optional<std::string> findEnvironmentValue(const std::vector<std::string>& environment,
                                                const std::string& name) {
  // The "=" belongs to the prefix, so looking for PRINTER does not match PRINTER_X=1. The first
  // matching entry wins.
  const std::string prefix = name + "=";
  for (const std::string& entry : environment)
    if (entry.compare(0, prefix.size(), prefix) == 0) return entry.substr(prefix.size());
  return std::nullopt;
}

PrinterTarget parsePrinterSetting(const std::string& value, const std::string& baseFolder) {
  // The length test keeps value[3] in range and wants something after the prefix. "pdf:/tmp/a"
  // goes on as "/tmp/a", while "pdf|lp" keeps its bar and goes on as "|lp", a command.
  if (value.size() > 4 && value.compare(0, 3, pdfPrefix) == 0 && (value[3] == ':' || value[3] == '|')) {
    PrinterTarget target = parsePrinterSetting(value.substr(value[3] == ':' ? 4 : 3), baseFolder);
    target.pdf = true;
    return target;
  }
  if (!value.empty() && value[0] == '|') return {PrinterTarget::Kind::command, value.substr(1)};
  if (value == "-") return {PrinterTarget::Kind::standardOutput, {}};
  if (!value.empty() && value[0] == '/') return {PrinterTarget::Kind::file, value};
  return {PrinterTarget::Kind::file, joinPath(baseFolder, value)};
}

bool commandOnPath(const std::vector<std::string>& environment, const std::string& name) {
  return !findOnPath(environment, name).empty();
}

bool spoolerHasDefaultDestination(const std::vector<std::string>& environment) {
  return spoolerDefaultQueue(environment).has_value();
}

PrinterTarget choosePrinterTarget(const std::vector<std::string>& environment, const std::string& startFolder) {
  const std::optional<std::string> value = findEnvironmentValue(environment, settingName);
  // A setting that is present but empty counts as unset.
  if (value && !value->empty()) return parsePrinterSetting(*value, startFolder);
  if (commandOnPath(environment, "lp")) {
    if (const std::optional<std::string> queue = spoolerDefaultQueue(environment)) {
      if (spoolerQueueIsRaw(environment, *queue)) return {PrinterTarget::Kind::command, spoolerCommand};
      return {PrinterTarget::Kind::command, spoolerDocumentCommand, false, true};
    }
  }
  // The last value sets `implicit`, as nobody named this file.
  return {PrinterTarget::Kind::file, joinPath(startFolder, fallbackFile), true};
}

}  // namespace kf
