// Start-up in its fixed order, and the exit that undoes it.
#include "shell/kestrafon.h"
#include "settings/settings_file.h"

namespace kf {

void Kestrafon::startUp() {
  screen.detectVideo();
  // Failing disk and printer calls come back as error codes by design of the
  // file services: there is no prompt to install a handler for.
  screen.resetMouse();
  screen.defineMousePointer();
  screen.saveKeyboardFlags();
  const SettingsPlace settingsPlace = chooseSettingsPlace(dos, screen.monochromeScreen);
  state.settingsPath = settingsPlace.path;
  state.settingsFolderToMake = settingsPlace.folderToMake;
  settingsFileIgnored_ = settingsPlace.startFileIgnored;
  screen.hideCursor();

  screen.clearScreen();
  shell.startDrive = dos.currentDisk();
  shell.logicalDrives = dos.selectDisk(shell.startDrive);
  shell.startDirectory = dos.getCurrentDirectory(0).value;

  if (!loadSettings(dos, settings, state.settingsPath)) screen.beep();
  settingsLoaded_ = true;

  returnToStartDirectory();
  screen.flushKeys();
}

bool Kestrafon::returnToStartDirectory() {
  shell.logicalDrives = dos.selectDisk(shell.startDrive);
  return directoryChange.returnToStartDirectory();
}

void Kestrafon::exitProgram() {
  if (screen.mousePresent) {
    screen.resetMouse();
    screen.hideMouse();
  }
  if (!returnToStartDirectory()) {
    screen.beep();
    screen.CurrentAttr = 0x07;
  }
  screen.clearScreen();
  screen.setWindow(1, 7, 20, 79);
  screen.CurrentAttr = 0x07;
  screen.clearWindow();
  screen.CursorPos = {5, 7};
  screen.setCursor();
  screen.showUnderlineCursor();
  const SettingsSave save = saveSettingsAtExit();
  if (!save) {
    screen.beep();
    // Said once the terminal is given back, where it stays readable.
    exitNotice = "settings not saved: " + save.where + ": " + save.cause;
  }
  returnToStartDirectory();
  screen.restoreKeyboardFlags();
  machine.refresh();
}

SettingsSave Kestrafon::saveSettingsAtExit() {
  if (!settingsLoaded_) return {false, state.settingsPath, "the settings were never read"};
  // A bare settings name lives in the start folder.
  returnToStartDirectory();
  // The settings home folder is made on the first save only.
  if (!state.settingsFolderToMake.empty()) makeSettingsFolder(state.settingsFolderToMake);
  return saveSettings(dos, settings, state.settingsPath);
}

}  // namespace kf
