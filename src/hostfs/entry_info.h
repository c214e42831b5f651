#pragma once
// What DOS shows of a host entry: its attribute byte, date and time words
// and size.
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "hostfs/dos.h"

namespace kf {

struct EntryInfo {
  uint8_t attr = 0;
  DosDateTime stamp;
  uint64_t size = 0;
  bool isDirectory() const { return attr & dosAttr::directory; }
  // Only regular files can be opened; anything else is a system file.
  bool isFile() const { return attr & dosAttr::archive; }
  bool isReadOnly() const { return attr & dosAttr::readOnly; }
};

// A directory is exactly 10h, plus 02h for a dot name; a regular file 20h,
// plus 01h when not writable, plus 02h for a dot name; anything else is a
// system file, 04h (plus 02h for a dot name).
uint8_t attributesOf(const struct stat& st, bool dotName, bool writable);

// What decides whether the user may write the files of one folder, asked
// once per folder rather than once per file.
struct WriteRules {
  uid_t user = 0;
  bool readOnlyMount = false;
  static WriteRules ofFolder(int dirFd);
};

// The entry `name` of the open folder `dirFd`, links followed; a link to
// nothing is a system file. False with `err` set when there is no such entry.
bool inspectEntry(int dirFd, const char* name, const WriteRules& rules, EntryInfo& out, int& err);
bool inspectPath(const std::string& hostPath, EntryInfo& out, int& err);

}  // namespace kf
