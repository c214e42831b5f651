#pragma once
// The whole program as one object: the machine it runs on, the settings
// record, the toolkit and every subsystem. A test creates one afresh on the
// headless console; the terminal program creates one on the terminal.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "browser/browser.h"
#include "fileops/change_directory.h"
#include "fileops/file_operations.h"
#include "help/help.h"
#include "platform/console.h"
#include "platform/dos/dos.h"
#include "platform/machine.h"
#include "platform/printer/printer_device.h"
#include "print/print_engine.h"
#include "redirect/redirect.h"
#include "screen/screen.h"
#include "shell/command_hooks.h"
#include "shell/command_input.h"
#include "settings/settings_block.h"
#include "screen/program_state.h"
#include "viewer/text_viewer.h"

namespace kf {

struct ProgramSetup {
  std::map<char, std::string> drives;    // drive letter to host folder
  std::string startDirectory;            // host folder the program starts in
  std::vector<std::string> environment;  // NAME=VALUE
  bool mouse = true;
  // A free-space figure every drive reports instead of its file system's
  // (tests); none: the real one.
  std::optional<DiskSpace> fixedDiskSpace;
};

enum class LoopStep { takeCommand, fullRedraw, quit };

class Kestrafon {
 public:
  Kestrafon(Console& console, const ProgramSetup& setup);

  // Start-up, title screen, main loop; returns the exit code after Quit.
  int run();

  Machine machine;
  SettingsBlock settings;
  Screen screen;
  Dos dos;
  ProgramState shell;
  Browser browser;
  Help help;
  DirectoryChange directoryChange;
  FileOperations fileOps;
  CommandHooks hooks;
  CommandInput commands;
  PrinterDevice printer;
  PrintEngine print;
  TextViewer viewer;
  Redirect redirect;

 private:
  void startUp();
  void titleScreen();
  void fullRedraw();
  // Reads the directory and draws its first page; a read that keeps failing
  // ends with an empty list instead of reading for ever.
  void readAndShowFirstPage();
  // Take command: one command from the command input, served.
  LoopStep takeCommand();
  // Serves one command and the menus it chains to.
  LoopStep dispatch(uint8_t command);
  // Opens pull-down `number`, then whichever menu it chains to.
  LoopStep openMenu(int number);
  LoopStep enterOnEntry();
  // The View menu, and the viewer when the user chose it.
  void viewMenu();
  // A print job; a full redraw follows one that ended on a file that could
  // not be opened or read.
  LoopStep printJob(bool rangeJob);
  uint8_t quitMenu();
  // True when the user chose to change directory.
  bool dirMenu();
  void setMenu();
  void exitProgram();
  // Selects the start drive and changes to the start directory.
  bool returnToStartDirectory();
};

}  // namespace kf
