#pragma once
// Where the settings file lives and how the record is read and written.
#include <string>

#include "settings/settings_block.h"

namespace kf {

class Dos;

// The settings file name: the directory named by the first VIRUZORE in the
// raw environment block (at most 65 characters of it), then a backslash and
// vorn56.dat on a colour screen or vorn56.mon on a monochrome one.
std::string buildSettingsPath(const std::string& environmentBlock, bool monochrome);

// Reads up to 502 bytes over the record; keeps the defaults when the file
// cannot be opened and returns false, for the caller to beep. Always derives
// the sort message afterwards.
bool loadSettings(Dos& dos, SettingsBlock& settings, const std::string& path);

// Writes the record to a new file beside the old one and puts it in place
// only when every byte was written, so a failed save keeps the old file. A
// read-only file or one that is not a regular file is left alone; a link is
// followed to the file it names (see replaceFile). Returns whether the file
// was written; the caller beeps when it was not.
bool saveSettings(Dos& dos, const SettingsBlock& settings, const std::string& path);

}  // namespace kf
