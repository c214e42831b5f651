/*
 * Turns the argument list into a CommandLineOptions: one pass collects files and flags, then the
 * checks after the loop refuse bad combinations and settle the action. Problems are not printed
 * here but kept as text in the error field. Help and version are decided before that text is
 * looked at, so they work even beside wrong arguments. When an error is set the action may still
 * be the default fullScreen, so a caller has to look at both.
 */
#include "cli/command_line_options.h"

#include <cstdlib>
#include <utility>

namespace kf {

namespace {

// Takes digits only, with no sign or blank. The limit of five characters keeps the value at 99999
// or less, so it cannot overflow before it is compared with max: "00003" gives 3, "000003" is
// refused.
std::optional<unsigned long> parseNumber(const std::string& text, unsigned long max) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::pair<uint16_t, uint16_t>> parsePageRange(const std::string& text) {
  const size_t dash = text.find('-');
  // Without a dash, find gives npos and this takes the whole text. A leading dash, as in "-5",
  // leaves an empty first number, which is refused.
  const std::string firstText = text.substr(0, dash);
  const std::optional<unsigned long> first = parseNumber(firstText, 65535);
  if (!first) return std::nullopt;
  // The raised value is also what the last page is compared with: "0-" becomes 1 to 65535, but
  // "0-0" is refused because 0 is below 1.
  const uint16_t from = *first > 1 ? static_cast<uint16_t>(*first) : 1;
  if (dash == std::string::npos) return std::make_pair(from, from);
  // Everything after the first dash, so "3-4-5" leaves "4-5" and fails in parseNumber.
  const std::string lastText = text.substr(dash + 1);
  if (lastText.empty()) return std::make_pair(from, static_cast<uint16_t>(65535));
  const std::optional<unsigned long> last = parseNumber(lastText, 65535);
  if (!last || *last < from) return std::nullopt;
  return std::make_pair(from, static_cast<uint16_t>(*last));
}

CommandLineOptions parseCommandLine(const std::vector<std::string>& args) {
  CommandLineOptions o;
  // The one case that returns fullScreen without an error; any other arguments end in another
  // action or a message.
  if (args.empty()) return o;
  bool printing = false, counting = false, help = false, version = false, optionsEnded = false;
  // Keeps the first message only, so "--pmode 9 --bogus" complains about the mode.
  auto fail = [&o](const std::string& message) {
    if (o.error.empty()) o.error = message;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // A lone "-" is too short to be an option and counts as a file, as does everything after "--".
    // Files and options may be mixed in any order.
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      o.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // Long options may carry their value after the first equals sign: "--output=a=b" gives the
    // value "a=b". arg is cut back to the bare name so that the comparisons below match it.
    std::optional<std::string> inlineValue;
    if (arg.rfind("--", 0) == 0) {
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    // An inline value wins, even an empty one. Otherwise the next argument is consumed by moving
    // the loop's own index, whatever it starts with; "--output -" depends on that.
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (inlineValue) return inlineValue;
      if (i + 1 < args.size()) return args[++i];
      fail(std::string(name) + " needs a value");
      return std::nullopt;
    };
    auto noValue = [&] {
      if (inlineValue) fail(arg + " takes no value");
    };
    if (arg == "--print") {
      noValue();
      printing = true;
    } else if (arg == "--count") {
      noValue();
      counting = true;
    } else if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--no-header") {
      noValue();
      o.noHeader = true;
    } else if (arg == "--line-numbers") {
      noValue();
      o.lineNumbers = true;
    } else if (arg == "--box") {
      noValue();
      o.box = true;
    } else if (arg == "--pdf") {
      noValue();
      o.pdf = true;
    } else if (arg == "--text") {
      noValue();
      o.text = true;
    } else if (arg == "--raw") {
      noValue();
      o.raw = true;
    } else if (arg == "--pmode") {
      if (const auto v = value("--pmode")) {
        const std::optional<unsigned long> mode = parseNumber(*v, 3);
        if (mode)
          o.pmode = static_cast<uint8_t>(*mode);
        else
          fail("--pmode takes 0, 1, 2 or 3");
      }
    } else if (arg == "--pages") {
      if (const auto v = value("--pages")) {
        // Assigned even when parsing fails, so a repeated option replaces the earlier range:
        // "--pages 3-4 --pages 5" leaves 5 to 5.
        o.pages = parsePageRange(*v);
        if (!o.pages) fail("--pages takes FIRST-LAST, for example 3-4");
      }
    } else if (arg == "--output") {
      if (const auto v = value("--output")) {
        if (v->empty())
          fail("--output needs a path");
        else
          o.output = *v;
      }
    } else {
      fail("unknown option " + arg);
    }
  }
  // Must come before the error check, because it drops whatever the loop recorded. Help also wins
  // over version when both are given.
  if (help) {
    o.action = CommandLineOptions::Action::help;
    o.error.clear();
    return o;
  }
  if (version) {
    o.action = CommandLineOptions::Action::version;
    o.error.clear();
    return o;
  }
  if (!o.error.empty()) return o;
  if (printing && counting) {
    fail("--print and --count cannot be used together");
    return o;
  }
  // The job has one form: text, the printer's bytes or PDF pages.
  const std::pair<bool, const char*> forms[] = {{o.text, "--text"}, {o.raw, "--raw"}, {o.pdf, "--pdf"}};
  const char* form = nullptr;
  // form holds the first form found, and a second one is a conflict. The message follows the order
  // of the table, not of the arguments: "--pdf --raw" is reported as "--raw and --pdf".
  for (const auto& [given, name] : forms) {
    if (!given) continue;
    if (form) {
      fail(std::string(form) + " and " + name + " cannot be used together");
      return o;
    }
    form = name;
  }
  // Reached with at most one of the two set. With neither, as for a bare file name, the action
  // stays fullScreen and only the error tells this from a start without arguments.
  if (counting)
    o.action = CommandLineOptions::Action::count;
  else if (printing)
    o.action = CommandLineOptions::Action::print;
  else
    fail("nothing to do: use --print FILE... or --count FILE...");
  if (o.error.empty() && o.files.empty()) fail("no FILE given");
  // Only printing is held to one file; a count with a range and several files passes.
  if (o.error.empty() && o.pages && o.files.size() != 1 && o.action == CommandLineOptions::Action::print)
    fail("--pages takes exactly one FILE");
  return o;
}

// One literal ending in a newline, so it can be streamed as it stands. Its option names, value
// ranges and exit statuses are written out by hand and have to be changed together with the code
// that implements them.
const char* commandLineUsage() {
  return "Usage: kestrafon                      the full-screen program\n"
         "       kestrafon --print [OPTION]... FILE...\n"
         "       kestrafon --count [OPTION]... FILE...\n"
         "\n"
         "Prints text files as the full-screen program does, with the options of its\n"
         "settings file; the options below override them for this run. A FILE of -\n"
         "is standard input.\n"
         "\n"
         "  --print            print the files as one print job\n"
         "  --count            show how many pages each print mode (0 1 2 3) takes\n"
         "  --pmode N          print mode: 0 as it is, 1 every line, 2 at most one\n"
         "                     blank line in a row, 3 no blank lines\n"
         "  --no-header        no header box at the top of each file\n"
         "  --line-numbers     number the printed lines\n"
         "  --box              print line-drawing characters as the user-defined set\n"
         "  --pages FIRST-LAST print only these pages (one FILE); FIRST- to the end\n"
         "  --output PATH      append the job to PATH (a file or device)\n"
         "  --output '|CMD'    pipe the job into the shell command CMD\n"
         "  --output -         write the job to standard output\n"
         "  --pdf              send the job as PDF pages, laid out as the printer\n"
         "                     would print it; so does an --output PATH ending in\n"
         "                     .pdf, which each job replaces\n"
         "  --text             write the job as text for a terminal or an editor: the\n"
         "                     same pages, header and line numbers in UTF-8, lines\n"
         "                     ended by LF, form feeds between pages, no printer\n"
         "                     codes; on standard output unless --output says where\n"
         "  --raw              the printer's own bytes, also when --output - is a\n"
         "                     terminal (which gets the text form otherwise)\n"
         "  --help             show this help\n"
         "  --version          show the version\n"
         "\n"
         "Without --output the job goes where the full-screen program prints:\n"
         "KESTRAFON_PRINTER, else the spooler's default printer (lp -o raw), else\n"
         "the file kestrafon.prn in the current folder (said on standard error).\n"
         "A spooler queue with a driver gets PDF pages; KESTRAFON_PRINTER=pdf:PATH\n"
         "or pdf|COMMAND asks for them too, and KESTRAFON_PAPER (A4 or Letter)\n"
         "sets their paper.\n"
         "\n"
         "Exit status:\n"
         "  0  done (a warning, such as --pages past the end of a file, is only said)\n"
         "  1  a file could not be read (the others are still printed), the\n"
         "     printer failed (the cause is said on standard error), or standard\n"
         "     output could not be written (write error)\n"
         "  2  wrong arguments, such as --print and --count together\n"
         "  A reader of --output - that goes away ends the print quietly, by SIGPIPE.\n";
}

}  // namespace kf
