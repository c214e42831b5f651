#pragma once
// Where the settings file lives and how the record is read and written.
#include <string>

#include "shell/settings_block.h"

namespace kf {

class Dos;
class Screen;

// The settings file name: the directory named by the first VIRUZORE in the
// raw environment block (at most 65 characters of it), then a backslash and
// vorn56.dat on a colour screen or vorn56.mon on a monochrome one.
std::string buildSettingsPath(const std::string& environmentBlock, bool monochrome);

// Reads up to 502 bytes over the record; beeps and keeps the defaults when
// the file cannot be opened. Always derives the sort message afterwards.
void loadSettings(Dos& dos, Screen& screen, SettingsBlock& settings, const std::string& path);

// Writes the record to a new file beside the old one and puts it in place
// only when every byte was written, so a failed save keeps the old file.
// Beeps on failure. Returns whether the file was written.
bool saveSettings(Dos& dos, Screen& screen, const SettingsBlock& settings, const std::string& path);

}  // namespace kf
