#pragma once
// The state behind kf::Dos and the path resolution every service shares.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hostfs/dos.h"
#include "hostfs/drive_map.h"
#include "hostfs/find_searches.h"
#include "hostfs/folder_cache.h"
#include "hostfs/handle_table.h"
#include "hostfs/temporary_files.h"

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
  Impl(const std::map<char, std::string>& roots, std::vector<std::string> entries, FileActivity activity)
      : onActivity(std::move(activity)), drives(roots), environment(std::move(entries)) {}

  FileActivity onActivity;
  DriveMap drives;
  FolderCache folders;
  FindSearches searches;
  HandleTable handles;
  std::vector<std::string> environment;
  uint16_t lastError = dosError::none;
  uint64_t lastFoundSize = 0;
  std::optional<DiskSpace> fixedDiskSpace;
  // Folders whose stale temporaries this run has removed already.
  std::set<std::string> sweptFolders;
  // The temporaries being written, by host path, and their registry slots.
  std::map<std::string, int> heldTemporaries;
  void holdTemporary(const std::string& host, int dirFd, const std::string& name) {
    const int slot = TemporaryFiles::hold(dirFd, name);
    if (slot >= 0) heldTemporaries[host] = slot;
  }
  // The file at `host` has its real name now, or is gone.
  void releaseTemporary(const std::string& host) {
    auto it = heldTemporaries.find(host);
    if (it == heldTemporaries.end()) return;
    TemporaryFiles::release(it->second);
    heldTemporaries.erase(it);
  }
  ~Impl() {
    for (const auto& held : heldTemporaries) TemporaryFiles::release(held.second);
  }

  void fileActivity() const {
    if (onActivity) onActivity();
  }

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
  // A typed path as above, or an entry by its exact host name.
  DosResult<ResolvedPath> resolvePath(const DosPath& path);
  // Both ends of a rename, replace or link move, each a named entry
  // (access denied when either is a folder or a dot).
  struct NamedPair {
    ResolvedPath from, to;
  };
  DosResult<NamedPair> resolveNamedPair(const DosPath& from, const DosPath& to);
  DosResult<ResolvedPath> resolveEntry(const std::string& folder, const std::string& hostName);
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
