#pragma once
// The command-line print for scripts: `kestrafon --print FILE...` runs the
// same print job as the full-screen program, without the screen, and
// `kestrafon --count FILE...` shows the pages each print mode would take.
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/command_line_options.h"
#include "printer/printer_target.h"
#include "settings/settings_block.h"

namespace kf {

struct CommandLineContext {
  std::vector<std::string> environment;  // NAME=VALUE
  std::string workingFolder;             // where relative names are found
  std::ostream& out;
  std::ostream& err;
  // Standard output is a terminal: a job written there is text unless
  // --raw or --pdf asks otherwise.
  bool outputIsTerminal = false;
};

// The status of a print to standard output whose reader went away (as a
// death by SIGPIPE shows in the shell); runCommandLine(argc, argv) ends the
// process by that signal instead of returning it.
constexpr int closedPipeStatus = 128 + 13;

// -1 when there are no arguments (the caller then starts the full-screen
// program); otherwise the exit status: 0 done, 1 a file or the printer
// failed, 2 the arguments were wrong, closedPipeStatus (quietly) when
// standard output was a pipe that closed.
int runCommandLine(int argc, char** argv);
int runCommandLine(const std::vector<std::string>& args, const CommandLineContext& context);

// Where the job goes: --output, else where the full-screen program prints
// (standard output for --text); as PDF pages with --pdf or for an output
// file named *.pdf, as text with --text or to a terminal.
PrinterTarget commandLineTarget(const CommandLineOptions& options, const CommandLineContext& context);

// The settings the full-screen program would read in this environment.
SettingsBlock loadCommandLineSettings(const CommandLineContext& context);

// The print job itself, on settings already adjusted by the options.
int runCommandLinePrint(const CommandLineOptions& options, SettingsBlock& settings,
                        const CommandLineContext& context);
int runCommandLineCount(const CommandLineOptions& options, SettingsBlock& settings,
                        const CommandLineContext& context);

}  // namespace kf
