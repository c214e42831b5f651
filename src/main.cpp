// Entry point: the command-line print with arguments, otherwise the
// full-screen program on the terminal it was started in.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/terminal/terminal_console.h"
#include "print/command_line_print.h"
#include "shell/kestrafon.h"

extern char** environ;

namespace {

kf::ProgramSetup setupFromProcess() {
  kf::ProgramSetup setup;
  setup.drives = kf::Dos::drivesFromSetting(std::getenv("KESTRAFON_DRIVES"));
  std::vector<char> cwd(4096);
  if (getcwd(cwd.data(), cwd.size())) setup.startDirectory = cwd.data();
  for (char** e = environ; e && *e; ++e) setup.environment.emplace_back(*e);
  return setup;
}

}  // namespace

int main(int argc, char** argv) {
  // With arguments the program prints (or counts) without a screen.
  const int commandLineStatus = kf::runCommandLine(argc, argv);
  if (commandLineStatus >= 0) return commandLineStatus;

  std::string error;
  std::unique_ptr<kf::TerminalConsole> console = kf::TerminalConsole::open(error);
  if (!console) {
    std::fprintf(stderr, "kestrafon: %s\n", error.c_str());
    return 1;
  }
  int code = 0;
  {
    kf::Kestrafon program(*console, setupFromProcess());
    code = program.run();
  }
  console->close();
  return code;
}
