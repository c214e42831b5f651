// Find First and Find Next (4Eh, 4Fh).
//
// Find First takes the folder's names (read again only when the folder may
// have changed) and Find Next walks them. The kind of each entry comes from
// the folder read itself where the file system tells it, so that an entry
// the attribute mask or the exact attribute rules out is passed over without
// asking the host about it; the entry reported is looked up for its
// attribute byte, date, time and size.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "hostfs/dos.h"
#include "hostfs/dos_impl.h"
#include "hostfs/dos_paths.h"
#include "hostfs/entry_info.h"
#include "hostfs/short_names.h"
#include "hostfs/host_location.h"

namespace kf {

namespace {

// Closes a descriptor on every way out.
struct FdGuard {
  int fd;
  ~FdGuard() {
    if (fd >= 0) close(fd);
  }
};

// The attribute byte an entry of this kind has, as far as the kind tells
// it: a regular file may still turn out read-only. None for links (they are
// followed) and for kinds the file system did not give.
std::optional<uint8_t> attributesOfKind(uint8_t kind, bool dotName) {
  const uint8_t hidden = dotName ? dosAttr::hidden : 0;
  switch (kind) {
    case DT_DIR: return dosAttr::directory | hidden;
    case DT_REG: return dosAttr::archive | hidden;
    case DT_FIFO:
    case DT_SOCK:
    case DT_CHR:
    case DT_BLK: return dosAttr::system | hidden;
    default: return std::nullopt;
  }
}

// "*.*" and its like: every name matches, no need to look at it.
bool matchesEveryName(const FcbName& mask) {
  for (char c : mask)
    if (c != '?') return false;
  return true;
}

bool wanted(const FindSearch& search, uint8_t attr) {
  return attributesSelected(attr, search.attrMask) && (!search.exactAttr || attr == *search.exactAttr);
}

// Whether an entry whose attribute the kind tells as `attr` (read-only bit
// unknown) can be one the search reports.
bool mayBeWanted(const FindSearch& search, uint8_t attr) {
  constexpr uint8_t unknownBits = dosAttr::readOnly;
  if (!attributesSelected(attr, search.attrMask)) return false;
  return !search.exactAttr || (attr & ~unknownBits) == (*search.exactAttr & ~unknownBits);
}

}  // namespace

DosStatus Dos::findFirst(const std::string& mask, uint8_t attrMask, FindRecord dta) {
  return startSearch(mask, attrMask, std::nullopt, dta);
}

DosStatus Dos::findFirst(const std::string& mask, uint8_t attrMask, uint8_t exactAttr, FindRecord dta) {
  return startSearch(mask, attrMask, exactAttr, dta);
}

DosStatus Dos::findNames(const std::string& mask, uint8_t attrMask, FindRecord dta) {
  return startSearch(mask, attrMask, std::nullopt, dta, true);
}

DosStatus Dos::startSearch(const std::string& mask, uint8_t attrMask, std::optional<uint8_t> exactAttr, FindRecord dta,
                           bool namesOnly) {
  impl_->fileActivity();
  Impl& d = *impl_;
  auto failed = [&](uint16_t e) { return d.note(DosStatus{false, e}); };

  MaskSyntax syntax = splitMask(mask);
  if (syntax.pattern.empty()) return failed(dosError::pathNotFound);
  // The folder part is a path of its own; "X:" or nothing is the current
  // directory of that drive.
  DosResult<ResolvedPath> folder = syntax.folder.empty() ? d.resolve(".") : d.resolve(syntax.folder);
  if (!folder.ok()) return failed(folder.error);
  const std::string& host = folder.value.host;

  FdGuard dir{hostOpen(host, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC)};
  if (dir.fd < 0) return failed(errno == ENOENT || errno == ENOTDIR ? dosError::pathNotFound : dosErrorFromErrno(errno));
  struct stat st {};
  if (fstat(dir.fd, &st) != 0) return failed(dosErrorFromErrno(errno));
  int err = 0;
  FolderNamesRef names = d.folders.current(dir.fd, st, err);
  if (!names) return failed(dosErrorFromErrno(err));

  FindSearch search;
  search.names = names;
  search.hostFolder = host;
  search.mask = fcbFromMask(syntax.pattern);
  search.attrMask = attrMask;
  search.exactAttr = exactAttr;
  search.namesOnly = namesOnly;
  search.rules = WriteRules::ofFolder(dir.fd);
  // A drive's root has no "." and ".." entries; every other folder lists
  // them first, as directories.
  search.dotsLeft = folder.value.components.empty() ? 0 : 2;

  SearchState state;
  state.drive = static_cast<uint8_t>(folder.value.drive + 1);
  state.mask = search.mask;
  state.attrMask = attrMask;
  state.id = d.searches.start(std::move(search));
  state.next = 0;
  writeSearchState(dta, state);
  return findNext(dta);
}

bool Dos::Impl::nextFound(FindSearch& search, FoundEntry& out) {
  auto inspect = [&](const std::string& shortName, const std::string& hostName) {
    EntryInfo info;
    int ignored = 0;
    // An entry gone since the folder was read is passed over.
    HostLocation where(search.hostFolder + "/" + hostName);
    if (!where.ok() || !inspectEntry(where.dir(), where.name(), search.rules, info, ignored)) return false;
    if (shortName == "." || shortName == "..") info.attr = dosAttr::directory;
    if (!wanted(search, info.attr)) return false;
    out = FoundEntry{shortName, info.attr, info.stamp, info.size};
    return true;
  };
  while (search.dotsLeft > 0) {
    const std::string dots = search.dotsLeft-- == 2 ? "." : "..";
    if (fcbMatches(search.mask, fcbFromName(dots)) && inspect(dots, dots)) return true;
  }

  FolderNamesRef names = search.names.lock();
  if (!names) {
    // The cache let the names go: take them again and go on after the
    // entry reported last.
    DosResult<FolderNamesRef> again = folders.names(search.hostFolder);
    if (!again.ok() || !again.value) return false;
    names = again.value;
    search.names = names;
    search.next = names->lowerBound(search.lastHost);
    if (search.next < names->size() && names->hostName(search.next) == search.lastHost) ++search.next;
  }
  const bool anyName = matchesEveryName(search.mask);
  while (search.next < names->size()) {
    const size_t i = search.next++;
    const std::optional<uint8_t> kindAttr = attributesOfKind(names->kind(i), names->dotName(i));
    if (kindAttr && !mayBeWanted(search, *kindAttr)) continue;
    const std::string_view shortName = names->shortName(i);
    if (shortName.empty() || (!anyName && !fcbMatches(search.mask, fcbFromName(shortName)))) continue;
    const std::string_view hostName = names->hostName(i);
    if (search.namesOnly && kindAttr && wanted(search, *kindAttr)) {
      out = FoundEntry{std::string(shortName), *kindAttr, {}, 0};
    } else if (!inspect(std::string(shortName), std::string(hostName))) {
      continue;
    }
    search.lastHost = hostName;
    return true;
  }
  return false;
}

DosResult<std::shared_ptr<const FolderNames>> Dos::currentFolderNames() {
  impl_->fileActivity();
  using R = DosResult<std::shared_ptr<const FolderNames>>;
  DosResult<ResolvedPath> folder = impl_->resolve(".");
  if (!folder.ok()) return impl_->note(R{nullptr, folder.error});
  DosResult<FolderNamesRef> names = impl_->folders.names(folder.value.host);
  if (!names.ok()) return impl_->note(R{nullptr, names.error});
  return R{names.value};
}

DosStatus Dos::findNext(FindRecord dta) {
  impl_->fileActivity();
  SearchState state = readSearchState(dta);
  FindSearch* search = impl_->searches.get(state.id);
  FoundEntry entry;
  if (!search || !impl_->nextFound(*search, entry)) {
    if (search) impl_->searches.finish(state.id);
    return impl_->note(DosStatus{false, dosError::noMoreFiles});
  }
  writeFoundEntry(dta, entry);
  impl_->lastFoundSize = entry.size;
  ++state.next;
  writeSearchState(dta, state);
  return {true};
}

uint64_t Dos::lastFoundSize() const {
  impl_->fileActivity();
  return impl_->lastFoundSize;
}

}  // namespace kf
