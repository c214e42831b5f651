// Entry point: the command-line print with arguments, otherwise the
// full-screen program on the terminal it was started in.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line_print.h"
#include "hostfs/dos.h"
#include "hostfs/drive_map.h"
#include "cli/checked_output.h"
#include "terminal/terminal_console.h"
#include "shell/kestrafon.h"

extern char** environ;

namespace {

// The folder the program was started in, however long its path: the C
// library finds one past PATH_MAX too when it allocates the buffer itself.
std::optional<std::string> startFolder() {
  std::unique_ptr<char, decltype(&std::free)> cwd(getcwd(nullptr, 0), &std::free);
  if (!cwd) return std::nullopt;
  return std::string(cwd.get());
}

// The set-up of the full-screen program, or a message saying why it cannot
// start where it was started: it never starts silently in another folder.
std::optional<kf::ProgramSetup> setupFromProcess(std::string& error) {
  kf::ProgramSetup setup;
  setup.drives = kf::Dos::drivesFromSetting(std::getenv("KESTRAFON_DRIVES"));
  std::optional<std::string> cwd = startFolder();
  if (!cwd) {
    error = std::string("cannot tell the current folder: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (!kf::DriveMap(setup.drives).placeOf(*cwd)) {
    error = "the current folder " + *cwd + " is on no drive of KESTRAFON_DRIVES";
    return std::nullopt;
  }
  setup.startDirectory = *cwd;
  for (char** e = environ; e && *e; ++e) setup.environment.emplace_back(*e);
  return setup;
}

}  // namespace

int main(int argc, char** argv) {
  kf::reserveStandardDescriptors();
  // With arguments the program prints (or counts) without a screen.
  const int commandLineStatus = kf::runCommandLine(argc, argv);
  if (commandLineStatus >= 0) return commandLineStatus;

  std::string error;
  std::optional<kf::ProgramSetup> setup = setupFromProcess(error);
  if (!setup) {
    std::fprintf(stderr, "kestrafon: %s\n", error.c_str());
    return 1;
  }
  std::unique_ptr<kf::TerminalConsole> console = kf::TerminalConsole::open(error);
  if (!console) {
    std::fprintf(stderr, "kestrafon: %s\n", error.c_str());
    return 1;
  }
  int code = 0;
  std::string exitNotice;
  {
    kf::Kestrafon program(*console, *setup);
    // The terminal closed or the program told to end: the settings are kept
    // as a quit keeps them.
    console->setTerminationHook([&program](int sig) {
      if (sig == SIGTERM || sig == SIGHUP) program.saveSettingsAtExit();
    });
    code = program.run();
    console->setTerminationHook(nullptr);
    exitNotice = program.exitNotice;
  }
  console->close();
  if (!exitNotice.empty()) std::fprintf(stderr, "kestrafon: %s\n", exitNotice.c_str());
  return code;
}
