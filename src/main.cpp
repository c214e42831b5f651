// Entry point: the program on the terminal it was started in.
#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "platform/terminal/terminal_console.h"

int main() {
  std::string error;
  std::unique_ptr<kf::TerminalConsole> console = kf::TerminalConsole::open(error);
  if (!console) {
    std::fprintf(stderr, "kestrafon: %s\n", error.c_str());
    return 1;
  }
  kf::Machine machine(*console);
  machine.readKey();
  console->close();
  return 0;
}
