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
#include "hostfs/dos.h"
#include "platform/machine.h"
#include "printer/printer_device.h"
#include "print/print_engine.h"
#include "redirect/redirect.h"
#include "screen/screen.h"
#include "screen/outcome.h"
#include "screen/program_state.h"
#include "settings/settings_block.h"
#include "settings/settings_file.h"
#include "setup/settings_editors.h"
#include "shell/command.h"
#include "shell/command_input.h"
#include "shell/shell_state.h"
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

class Kestrafon {
 public:
  Kestrafon(Console& console, const ProgramSetup& setup);

  // Start-up, title screen, main loop; returns the exit code after Quit.
  int run();

  // Keeps the settings as the quit does, without its screen (the end by a
  // termination signal). Nothing before they were read at start-up, so
  // that the defaults never take the place of the user's file. Says where
  // and why when they could not be written.
  SettingsSave saveSettingsAtExit();

  // What the program has to tell on standard error after the quit, once
  // the screen is given back (a save of the settings that failed); empty
  // when nothing.
  std::string exitNotice;

  Machine machine;
  SettingsBlock settings;
  Screen screen;
  Dos dos;
  ProgramState shell;
  ShellState state;
  Browser browser;
  Help help;
  DirectoryChange directoryChange;
  FileOperations fileOps;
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
  Outcome takeCommand();
  // Serves one command and the menus it chains to; what is left to do.
  Outcome dispatch(Command command);
  // Opens pull-down `number`, then whichever menu it chains to.
  Outcome openMenu(int number);
  // One pull-down and the command chosen in it.
  Outcome runMenu(int number);
  Outcome enterOnEntry();
  // A print job; a rescan follows one that ended on a file that could not
  // be opened or read.
  Outcome printJob(bool rangeJob);
  Outcome quitMenu();
  Outcome dirMenu();
  Outcome setMenu();
  // The settings editors keep no state: each command works on the record.
  SettingsEditors editors() { return SettingsEditors(screen, settings, browser); }
  void exitProgram();
  // Selects the start drive and changes to the start directory.
  bool returnToStartDirectory();

  bool settingsLoaded_ = false;
  // The start folder's settings file is not the user's and was passed over.
  bool settingsFileIgnored_ = false;
};

}  // namespace kf
