// DOS paths to host paths: drive, current directory, "." and "..", and each
// component matched against the 8.3 names and host names of its folder.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "hostfs/dos_impl.h"
#include "hostfs/dos_paths.h"
#include "hostfs/short_names.h"
#include "hostfs/host_location.h"

namespace kf {

namespace {

// walk handles "." and ".." before asking this, so there it catches "..." and longer runs.
bool onlyDots(const std::string& s) { return std::all_of(s.begin(), s.end(), [](char c) { return c == '.'; }); }

// A new name as DOS takes it: "NAME." is NAME.
std::string asTyped(std::string name) {
  while (name.size() > 1 && name.back() == '.') name.pop_back();
  return name;
}

// Changes A to Z and no other byte, so multi-byte characters in a host name survive.
std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool entryExists(const std::string& host) {
  struct stat st {};
  return hostLstat(host, st) == 0;
}

}  // namespace

// Number 3 is drive index 2, which is C; 0 stands for the current drive.
DosResult<int> Dos::Impl::driveOfNumber(uint8_t number) const {
  int drive = number == 0 ? drives.current() : number - 1;
  if (!drives.exists(drive)) return {0, dosError::invalidDrive};
  return {drive};
}

uint16_t Dos::Impl::readyError(int drive) const {
  if (!drives.exists(drive)) return dosError::invalidDrive;
  if (!drives.mapped(drive)) return dosError::driveNotReady;
  struct stat st {};
  if (hostStat(drives.root(drive), st) != 0 || !S_ISDIR(st.st_mode)) return dosError::driveNotReady;
  return dosError::none;
}

// Drops components from the end until the rest names a folder. With A, B, C as the current
// directory and B removed, lengths 3 and 2 fail and A remains. Length 0, the drive's root, is
// accepted unchecked, so callers run readyError first.
void Dos::Impl::settleDirectory(int drive) {
  std::vector<std::string> components = drives.directory(drive);
  size_t keep = components.size();
  struct stat st {};
  while (keep > 0 && (hostStat(joinHostPath(drives.root(drive), components, keep), st) != 0 || !S_ISDIR(st.st_mode)))
    --keep;
  if (keep == components.size()) return;
  components.resize(keep);
  drives.setDirectory(drive, std::move(components));
}

DosResult<ResolvedPath> Dos::Impl::resolve(const std::string& path) {
  DosResult<DosPathSyntax> syntax = parseDosPath(path);
  if (!syntax.ok()) return {{}, syntax.error};
  int drive = syntax.value.drive < 0 ? drives.current() : syntax.value.drive;
  // Has to precede settleDirectory: with the drive's folder gone, every component would fail its
  // check and the current directory would be reset to the root for good.
  if (uint16_t e = readyError(drive)) return {{}, e};
  // An absolute path doesn't use the current directory, so that is left as it is.
  if (!syntax.value.absolute) settleDirectory(drive);
  return walk(drive, syntax.value.absolute, syntax.value.parts);
}

DosResult<ResolvedPath> Dos::Impl::resolvePath(const DosPath& path) {
  return path.isEntry() ? resolveEntry(path.text(), path.hostName()) : resolve(path.text());
}

// Both ends are resolved before either is judged, and an error in the source is reported ahead of
// one in the target.
DosResult<Dos::Impl::NamedPair> Dos::Impl::resolveNamedPair(const DosPath& from, const DosPath& to) {
  using R = DosResult<NamedPair>;
  DosResult<ResolvedPath> source = resolvePath(from);
  if (!source.ok()) return R{{}, source.error};
  DosResult<ResolvedPath> target = resolvePath(to);
  if (!target.ok()) return R{{}, target.error};
  if (!source.value.isNamed() || !target.value.isNamed()) return R{{}, dosError::accessDenied};
  return R{{std::move(source.value), std::move(target.value)}};
}

// Only the folder goes through DOS matching; the host name is appended byte for byte. The entry
// itself need not exist: `matched` tells whether it does.
DosResult<ResolvedPath> Dos::Impl::resolveEntry(const std::string& folder, const std::string& hostName) {
  // One component of a host folder; anything else would lead elsewhere.
  const bool oneComponent = !hostName.empty() && hostName != "." && hostName != ".." &&
                            hostName.find('/') == std::string::npos && hostName.find('\0') == std::string::npos;
  if (!oneComponent) return {{}, dosError::pathNotFound};
  ResolvedPath out;
  // Handled apart because parseDosPath refuses an empty path.
  if (folder.empty()) {
    out.drive = drives.current();
    if (uint16_t e = readyError(out.drive)) return {{}, e};
    settleDirectory(out.drive);
    out.components = drives.directory(out.drive);
  } else {
    DosResult<ResolvedPath> place = resolve(folder);
    if (!place.ok()) return place;
    struct stat st {};
    // resolve accepts a last component that doesn't exist or is a file, so the folder has to be
    // checked here before a name is placed below it.
    if (hostStat(place.value.host, st) != 0 || !S_ISDIR(st.st_mode)) return {{}, dosError::pathNotFound};
    out.drive = place.value.drive;
    out.components = std::move(place.value.components);
  }
  out.components.push_back(hostName);
  out.last = ResolvedPath::Last::name;
  out.host = joinHostPath(drives.root(out.drive), out.components);
  // The name itself, as the file system compares names: where it ignores
  // case, a twin of another case is there.
  out.matched = entryExists(out.host);
  return {std::move(out)};
}

// Builds the host path one component at a time, looking each name up in the folder reached so far.
// A name that matches nothing is appended as typed, which lets create and rename name new entries;
// if it stands in the middle, the next round's lookup in that folder decides whether the path
// fails. From the current directory SUB, "..\X" empties the list and then adds X.
DosResult<ResolvedPath> Dos::Impl::walk(int drive, bool absolute, const std::vector<std::string>& parts) {
  ResolvedPath out;
  out.drive = drive;
  if (!absolute) out.components = drives.directory(drive);
  const std::string& root = drives.root(drive);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    bool last = i + 1 == parts.size();
    std::string folder = joinHostPath(root, out.components);
    if (part == "." || part == "..") {
      struct stat st {};
      // The folder must exist even when ".." is about to leave it, so "NONE\.." fails instead of
      // quietly cancelling out.
      if (hostStat(folder, st) != 0 || !S_ISDIR(st.st_mode)) return {{}, dosError::pathNotFound};
      // ".." stops at the drive's root, as DOS does.
      if (part == ".." && !out.components.empty()) out.components.pop_back();
      if (last) out.last = ResolvedPath::Last::dot;
      continue;
    }
    if (onlyDots(part) || !isTypedNameAllowed(part)) return {{}, dosError::pathNotFound};
    DosResult<FolderNamesRef> names = folders.names(folder);
    if (!names.ok()) return {{}, dosError::pathNotFound};
    // names.value is empty for a folder that can't be listed. There is then no match, and
    // `matched` stays false even if the entry exists.
    const std::optional<size_t> host = names.value ? names.value->find(part) : std::nullopt;
    bool matched = host.has_value();
    // A match yields the host's own spelling, so a typed alias or other letter case still leads to
    // the real entry.
    std::string name = host ? std::string(names.value->hostName(*host)) : asTyped(part);
    if (!names.value) {
      // A folder that can be passed but not listed: the upper-case name
      // shown for a lower-case host name leads back to it.
      std::string lower = lowerAscii(name);
      if (!entryExists(joinHostPath(folder, {name})) && entryExists(joinHostPath(folder, {lower}))) name = lower;
    }
    out.components.push_back(std::move(name));
    if (last) {
      out.last = ResolvedPath::Last::name;
      out.matched = matched;
    }
  }
  // With no parts at all this is the starting folder itself, and `last` keeps its default, folder.
  out.host = joinHostPath(root, out.components);
  return {std::move(out)};
}

// ENOENT alone can't tell a missing file from a missing folder, so the parent is looked at
// afterwards. For "/r/SUB/X", file not found means "/r/SUB" is there; path not found means it
// isn't. Other errors depend on the code and kind of access alone.
uint16_t Dos::Impl::hostError(int err, DosAccess access, const std::string& hostPath) const {
  if (err != ENOENT) return dosErrorFromErrno(err, access);
  struct stat st {};
  bool folderThere = hostStat(hostParent(hostPath), st) == 0 && S_ISDIR(st.st_mode);
  return folderThere ? dosError::fileNotFound : dosError::pathNotFound;
}

std::string Dos::Impl::shortNameOf(const std::string& hostFolder, const std::string& hostName) {
  DosResult<FolderNamesRef> names = folders.names(hostFolder);
  // The listing comes first because the alias it holds is the one walk will match when the program
  // hands the name back.
  if (names.ok() && names.value) {
    const std::string_view shortName = names.value->shortName(hostName);
    if (!shortName.empty()) return std::string(shortName);
  }
  std::string upper = upperAscii(hostName);
  // Without a listed alias, a name that already fits 8.3 is shown in upper case and any other gets
  // alias number 1, as there are no neighbouring names to number against.
  return isShortName(upper) ? upper : makeShortAlias(hostName, 1);
}

}  // namespace kf
