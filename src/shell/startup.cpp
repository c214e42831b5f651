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
  shell.settingsPath = settingsPlace.path;
  shell.settingsFolderToMake = settingsPlace.folderToMake;
  screen.hideCursor();

  const LocalTime now = machine.now();
  shell.todayDate = {static_cast<uint16_t>(now.year), static_cast<uint8_t>(now.month),
                     static_cast<uint8_t>(now.day), static_cast<uint8_t>(now.weekday)};
  shell.startHour = static_cast<uint8_t>(now.hour);
  shell.startMinute = static_cast<uint8_t>(now.minute);
  shell.startSecond = static_cast<uint8_t>(now.second);

  screen.clearScreen();
  shell.startDrive = dos.currentDisk();
  shell.logicalDrives = dos.selectDisk(shell.startDrive);
  shell.startDirectory = dos.getCurrentDirectory(0).value;

  if (!loadSettings(dos, settings, shell.settingsPath)) screen.beep();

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
  // The settings home folder is made on the first save only.
  if (!shell.settingsFolderToMake.empty()) makeSettingsFolder(shell.settingsFolderToMake);
  const SettingsSave save = saveSettings(dos, settings, shell.settingsPath);
  if (!save) {
    screen.beep();
    // Said once the terminal is given back, where it stays readable.
    exitNotice = "settings not saved: " + save.where + ": " + save.cause;
  }
  returnToStartDirectory();
  screen.restoreKeyboardFlags();
  machine.refresh();
}

}  // namespace kf
