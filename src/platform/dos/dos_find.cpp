// Find First and Find Next (4Eh, 4Fh).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/dos.h"
#include "platform/dos/dos_impl.h"
#include "platform/dos/dos_paths.h"
#include "platform/dos/entry_info.h"
#include "platform/dos/short_names.h"
#include "platform/host_location.h"

namespace kf {

namespace {

// Closes a descriptor on every way out.
struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

// Takes a snapshot of the folder's matching entries, stores it as a search and hands out the first
// one through findNext, so later changes to the folder do not show in a running search. Failures
// pass through note, which lets extendedError report them.
DosStatus Dos::findFirst(const std::string& mask, uint8_t attrMask, FindRecord dta) {
  impl_->machine.activity();
  Impl& d = *impl_;
  auto failed = [&](uint16_t e) { return d.note(DosStatus{false, e}); };

  MaskSyntax syntax = splitMask(mask);
  if (syntax.pattern.empty()) return failed(dosError::pathNotFound);
  // The folder part is a path of its own; "X:" or nothing is the current
  // directory of that drive.
  DosResult<ResolvedPath> folder = syntax.folder.empty() ? d.resolve(".") : d.resolve(syntax.folder);
  if (!folder.ok()) return failed(folder.error);
  const std::string& host = folder.value.host;

  // One descriptor serves the stat, the listing and the entry checks, so they concern the same
  // folder even if its path is renamed meanwhile.
  FdGuard dir{hostOpen(host, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC)};
  if (dir.fd < 0) return failed(errno == ENOENT || errno == ENOTDIR ? dosError::pathNotFound : dosErrorFromErrno(errno));
  struct stat st {};
  if (fstat(dir.fd, &st) != 0) return failed(dosErrorFromErrno(errno));
  int err = 0;
  const FolderNames* names = d.folders.reread(dir.fd, st, err);
  if (!names) return failed(dosErrorFromErrno(err));

  FcbName pattern = fcbFromMask(syntax.pattern);
  WriteRules rules = WriteRules::ofFolder(dir.fd);
  std::vector<FoundEntry> found;
  auto consider = [&](const std::string& shortName, int dirFd, const char* hostName) {
    // The 8.3 name is what must match, so a long host name is found by its alias.
    if (!fcbMatches(pattern, fcbFromName(shortName))) return;
    EntryInfo info;
    int ignored = 0;
    if (!inspectEntry(dirFd, hostName, rules, info, ignored)) return;  // gone since the folder was read
    // inspectEntry marks names with a leading dot as hidden, which would drop these two under a
    // mask without the hidden bit.
    if (shortName == "." || shortName == "..") info.attr = dosAttr::directory;
    if (!attributesSelected(info.attr, attrMask)) return;
    found.push_back(FoundEntry{shortName, info.attr, info.stamp, info.size});
  };
  // A drive's root has no "." and ".." entries; every other folder lists
  // them first, as directories.
  if (!folder.value.components.empty()) {
    consider(".", dir.fd, ".");
    consider("..", dir.fd, "..");
  }
  const std::vector<std::string>& hostNames = names->hostNames();
  const std::vector<std::string>& shortNames = names->shortNames();
  // The two lists run in parallel; an empty short name means the file got no alias, so it is not
  // reported.
  for (size_t i = 0; i < hostNames.size(); ++i)
    if (!shortNames[i].empty()) consider(shortNames[i], dir.fd, hostNames[i].c_str());

  SearchState state;
  // The record counts drives from 1, so drive 2 (C:) is stored as 3.
  state.drive = static_cast<uint8_t>(folder.value.drive + 1);
  state.mask = pattern;
  state.attrMask = attrMask;
  state.id = d.searches.start(std::move(found));
  state.next = 0;
  writeSearchState(dta, state);
  // With no match the stored list is empty, and this call reports noMoreFiles.
  return findNext(dta);
}

// The position lives in the caller's record, not in the stored search, so searches can be
// interleaved as long as each record comes back with its reserved bytes intact.
DosStatus Dos::findNext(FindRecord dta) {
  impl_->machine.activity();
  SearchState state = readSearchState(dta);
  const FoundEntry* entry = impl_->searches.entry(state.id, state.next);
  if (!entry) return impl_->note(DosStatus{false, dosError::noMoreFiles});
  writeFoundEntry(dta, *entry);
  // The record clamps the size to 32 bits; the full value is kept here.
  impl_->lastFoundSize = entry->size;
  ++state.next;
  writeSearchState(dta, state);
  return {true};
}

uint64_t Dos::lastFoundSize() const {
  impl_->machine.activity();
  return impl_->lastFoundSize;
}

}  // namespace kf
