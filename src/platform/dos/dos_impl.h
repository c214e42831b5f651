#pragma once
// The state behind kf::Dos and the path resolution every service shares.
#include <optional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/drive_map.h"
#include "platform/dos/folder_cache.h"
#include "platform/dos/find_searches.h"
#include "platform/dos/handle_table.h"
#include "platform/machine.h"

namespace kf {

// A DOS path resolved to host names.
struct ResolvedPath {
  enum class Last : uint8_t {
    folder,  // the path ends at a folder ("C:", "\", "SUB\")
    dot,     // its last component was "." or ".."
    name,    // its last component is a name
  };
  int drive = 0;
  std::vector<std::string> components;  // host names below the drive's folder
  Last last = Last::folder;
  bool matched = false;  // the last name matched an existing entry
  std::string host;
  bool isNamed() const { return last == Last::name; }
};

struct Dos::Impl {
  Impl(Machine& owner, const std::map<char, std::string>& roots, std::vector<std::string> variables)
      : machine(owner), drives(roots), environment(std::move(variables)) {}

  Machine& machine;
  DriveMap drives;
  FolderCache folders;
  FindSearches searches;
  HandleTable handles;
  std::vector<std::string> environment;
  uint16_t lastError = dosError::none;
  uint64_t lastFoundSize = 0;
  std::optional<DiskSpace> fixedDiskSpace;
  uint32_t temporarySerial = 0;  // varies the names of Create Temporary File

  // Records a failure for Get Extended Error.
  template <class T>
  DosResult<T> note(DosResult<T> result) {
    if (!result.ok()) lastError = result.error;
    return result;
  }

  // A drive number of functions 36h and 47h (0 = default, 1 = A).
  DosResult<int> driveOfNumber(uint8_t number) const;
  // Invalid drive past the last letter, drive not ready when unmapped or
  // when its folder is gone; 0 when the drive can be used.
  uint16_t readyError(int drive) const;

  // A current directory removed behind the program's back becomes its
  // nearest remaining parent, so that reading "." cannot fail for ever.
  void settleDirectory(int drive);

  DosResult<ResolvedPath> resolve(const std::string& path);
  DosResult<ResolvedPath> walk(int drive, bool absolute, const std::vector<std::string>& parts);

  // The DOS error of a failed host call on `hostPath`: a missing entry is
  // file not found while its folder exists, path not found otherwise.
  uint16_t hostError(int err, DosAccess access, const std::string& hostPath) const;

  // The next entry `search` reports; false at its end.
  bool nextFound(FindSearch& search, FoundEntry& out);

  // The 8.3 name of `hostName` in the folder at `hostFolder`.
  std::string shortNameOf(const std::string& hostFolder, const std::string& hostName);
};

}  // namespace kf
