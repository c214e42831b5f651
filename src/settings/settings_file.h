#pragma once
// Where the settings file lives and how the record is read and written.
#include <string>
#include <vector>

#include "settings/settings_block.h"

namespace kf {

class Dos;

// The settings file name: the directory named by the first VIRUZORE in the
// raw environment block (at most 65 characters of it), then a backslash and
// vorn56.dat on a colour screen or vorn56.mon on a monochrome one.
std::string buildSettingsPath(const std::string& environmentBlock, bool monochrome);

// The host folder of the settings file when VIRUZORE is not set and the
// start folder holds no settings file: $XDG_CONFIG_HOME/kestrafon (an
// absolute value only), else $HOME/.config/kestrafon; empty when the
// environment names neither.
std::string settingsHomeFolder(const std::string& environmentBlock);

// Where the settings file lives: its DOS path and, when that folder is the
// settings home folder, the folder to make before the first save.
struct SettingsPlace {
  std::string path;
  std::string folderToMake;  // a host path; empty when nothing is to be made
  // The start folder holds a settings file that is not the user's own, so
  // it was passed over: the user is to be told.
  bool startFileIgnored = false;
};

// VIRUZORE and a settings file of the user's own in the start folder (the
// current directory when this is called) keep the path of
// buildSettingsPath; otherwise the file lives in the settings home folder
// when a drive holds it. A start-folder file that another user owns, or a
// link that another user owns or that leads to such a file, is never read
// or written: in a folder others can write to, anyone could plant one. The
// path is empty when such a file was passed over and there is no other
// place: then nothing is read or written.
SettingsPlace chooseSettingsPlace(Dos& dos, bool monochrome);

// The record a program without a screen runs on: read from the file the
// full-screen program started in `startFolder` would read, with the drives
// and the settings folder the environment (NAME=VALUE) gives; the defaults
// when there is none.
SettingsBlock loadSettingsFromEnvironment(const std::vector<std::string>& environment, const std::string& startFolder,
                                          bool monochrome);

// Whether the host file is the user's own: a regular file of the effective
// user, or a link of that user to one (or to a file not there yet).
bool isUsersOwnFile(const std::string& hostPath);

// Makes the host folder `folder` and any missing folder above it, for the
// user alone. True when the folder is there afterwards.
bool makeSettingsFolder(const std::string& folder);

// Reads up to 502 bytes over the record; keeps the defaults when the file
// cannot be opened and returns false, for the caller to beep. Always derives
// the sort message afterwards.
bool loadSettings(Dos& dos, SettingsBlock& settings, const std::string& path);

// How a save ended: written, or where and why not, in words for the user.
struct SettingsSave {
  bool written = false;
  std::string where;  // the host path of the file (the DOS path when it has none)
  std::string cause;  // empty when written
  explicit operator bool() const { return written; }
};

// Writes the record to a new file beside the old one and puts it in place
// only when every byte was written, so a failed save keeps the old file. A
// read-only file or one that is not a regular file is left alone; a link is
// followed to the file it names (see replaceFile). The caller beeps when the
// file was not written, and may tell the cause.
SettingsSave saveSettings(Dos& dos, const SettingsBlock& settings, const std::string& path);

}  // namespace kf
