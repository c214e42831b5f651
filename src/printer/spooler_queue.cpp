/*
 * Runs the spooler's own tools, lpstat and lpoptions, and picks queue names, driver details and
 * paper sizes out of the text they print. The search for the default queue feeds the default-media
 * lookup and is the fallback for an lp command that names no queue. The two functions that only
 * parse text run no process, so they can be tried on sample output alone. A query that fails gives
 * an ordinary answer, such as no queue or a raw one, not an error.
 */
#include "printer/spooler_queue.h"

#include <sstream>

#include "printer/child_process.h"
#include "printer/printer_target.h"

namespace kf {

namespace {
constexpr int queryTimeoutMs = 3000;
constexpr const char* defaultPrefix = "system default destination: ";
}  // namespace

std::optional<std::string> spoolerDefaultQueue(const std::vector<std::string>& environment) {
  // The variables come first and cost no child process; an empty one is passed over.
  for (const char* name : {"LPDEST", "PRINTER"}) {
    const std::optional<std::string> value = findEnvironmentValue(environment, name);
    if (value && !value->empty()) return value;
  }
  std::string answer;
  if (!captureOutput({"lpstat", "-d"}, environment, queryTimeoutMs, answer)) return std::nullopt;
  const size_t at = answer.find(defaultPrefix);
  if (at == std::string::npos) return std::nullopt;
  // "system default destination: office\n" leaves "office" once the line end is trimmed.
  std::string queue = answer.substr(at + std::char_traits<char>::length(defaultPrefix));
  while (!queue.empty() && (queue.back() == '\n' || queue.back() == '\r' || queue.back() == ' ')) queue.pop_back();
  if (queue.empty()) return std::nullopt;
  return queue;
}

bool optionsDescribeDriverQueue(const std::string& lpoptionsOutput) {
  // Both tests are needed: output with no make and model at all must count as raw too.
  return lpoptionsOutput.find("printer-make-and-model=") != std::string::npos &&
         lpoptionsOutput.find("printer-make-and-model='Local Raw Printer'") == std::string::npos;
}

bool spoolerQueueIsRaw(const std::vector<std::string>& environment, const std::string& queue) {
  std::string options;
  if (!captureOutput({"lpoptions", "-p", queue}, environment, queryTimeoutMs, options)) return true;
  return !optionsDescribeDriverQueue(options);
}

std::string mediaFromOptions(const std::string& options, const std::string& optionList) {
  std::istringstream words(options);
  for (std::string word; words >> word;) {
    if (word.rfind("media=", 0) == 0) return word.substr(6);
  }
  std::istringstream lines(optionList);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("PageSize/", 0) != 0) continue;
    // Takes the choices after the colon: "PageSize/Media Size: Letter *A4.Borderless" gives "A4",
    // without the star and the part after the dot. With no colon, npos + 1 wraps to 0 and the
    // whole line is searched.
    std::istringstream choices(line.substr(line.find(':') + 1));
    for (std::string choice; choices >> choice;) {
      if (choice[0] != '*') continue;
      choice.erase(0, 1);
      const size_t dot = choice.find('.');
      return dot == std::string::npos ? choice : choice.substr(0, dot);
    }
  }
  return {};
}

std::string spoolerQueueMedia(const std::vector<std::string>& environment, const std::string& queue) {
  std::string options, optionList;
  // The results go unchecked because text that names no media simply yields an empty string.
  captureOutput({"lpoptions", "-p", queue}, environment, queryTimeoutMs, options);
  captureOutput({"lpoptions", "-p", queue, "-l"}, environment, queryTimeoutMs, optionList);
  return mediaFromOptions(options, optionList);
}

std::string spoolerDefaultMedia(const std::vector<std::string>& environment) {
  const std::optional<std::string> queue = spoolerDefaultQueue(environment);
  return queue ? spoolerQueueMedia(environment, *queue) : std::string();
}

std::optional<std::string> spoolerQueueOfCommand(const std::vector<std::string>& environment,
                                                 const std::string& command) {
  std::istringstream words(command);
  std::string program;
  words >> program;
  const size_t slash = program.rfind('/');
  // Only the last path component counts, so "/usr/bin/lp" is lp too.
  if ((slash == std::string::npos ? program : program.substr(slash + 1)) != "lp") return std::nullopt;
  for (std::string word; words >> word;) {
    // Both "-d laser" and "-dlaser" name the queue laser; a "-d" with nothing after it falls back
    // to the default queue.
    if (word == "-d") {
      if (words >> word) return word;
      break;
    }
    if (word.rfind("-d", 0) == 0) return word.substr(2);
  }
  return spoolerDefaultQueue(environment);
}

}  // namespace kf
