// Entry services: delete, rename, attributes, and what a path is on the host.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "hostfs/dos.h"
#include "hostfs/dos_impl.h"
#include "hostfs/dos_paths.h"
#include "hostfs/entry_info.h"
#include "hostfs/host_location.h"
#include "hostfs/short_names.h"
#include "hostfs/temporary_files.h"

namespace kf {

namespace {

// Changes and describes single host entries named by DOS paths: it deletes, renames, replaces and
// moves them, and answers what they are and what they are called. A path is first resolved to a
// host path plus drive and components, the entry's kind is checked, and only then is the host
// asked to change anything. After a change the cached names of the parent folders involved are
// invalidated, and a rename also rewrites current directories that lay inside the moved folder.
// The existence test here does not follow links, so a dangling link still counts as a taken name.
bool entryExists(const std::string& host) {
  struct stat st {};
  return hostLstat(host, st) == 0;
}

// Renames without ever replacing `to`; where the file system cannot promise
// that, the target is checked just before.
int renameNoReplace(const std::string& from, const std::string& to) {
  // The result is 0 or an errno value, not -1, so callers pass it straight on to hostError.
  HostLocation a(from), b(to);
  if (!a.ok() || !b.ok()) return a.ok() ? b.error() : a.error();
  if (renameat2(a.dir(), a.name(), b.dir(), b.name(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  // These three codes mean that the no-replace flag is not supported here. Any other, such as
  // EEXIST, is a real answer and must not reach the plain rename below, which would replace the
  // target.
  if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
  if (entryExists(to)) return EEXIST;
  return hostRename(from, to) == 0 ? 0 : errno;
}

bool startsWith(const std::vector<std::string>& path, const std::vector<std::string>& prefix) {
  // Whole components are compared, so {homes} does not start with {home}, while a path does start
  // with itself. The size test comes first because std::equal would otherwise read past the end of
  // a shorter path.
  return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

}  // namespace

DosStatus Dos::deleteFile(const DosPath& path) {
  impl_->fileActivity();
  auto failed = [&](uint16_t e) { return impl_->note(DosStatus{false, e}); };
  DosResult<ResolvedPath> r = impl_->resolvePath(path);
  if (!r.ok()) return failed(r.error);
  const std::string& host = r.value.host;
  if (!r.value.isNamed()) return failed(dosError::accessDenied);
  EntryInfo info;
  int err = 0;
  if (!inspectPath(host, info, err)) return failed(impl_->hostError(err, DosAccess::read, host));
  // Directories go through remove directory; system files are left alone.
  if (!info.isFile() || info.isReadOnly()) return failed(dosError::accessDenied);
  if (hostUnlink(host) != 0) return failed(impl_->hostError(errno, DosAccess::write, host));
  // The name is gone from the host, so it must no longer be kept as a temporary file to clean up.
  impl_->releaseTemporary(host);
  impl_->folders.invalidate(hostParent(host));
  return {true};
}

DosStatus Dos::rename(const DosPath& from, const std::string& to) {
  impl_->fileActivity();
  auto failed = [&](uint16_t e) { return impl_->note(DosStatus{false, e}); };
  DosResult<ResolvedPath> source = impl_->resolvePath(from);
  if (!source.ok()) return failed(source.error);
  DosResult<DosPathSyntax> targetSyntax = parseDosPath(to);
  if (!targetSyntax.ok()) return failed(targetSyntax.error);
  // A drive letter typed in the target is compared before the target is resolved, so a move to
  // another drive gives not same device even when the folder there does not exist. A negative
  // drive means that none was typed.
  if (targetSyntax.value.drive >= 0 && targetSyntax.value.drive != source.value.drive) return failed(dosError::notSameDevice);
  DosResult<ResolvedPath> target = impl_->resolve(to);
  if (!target.ok()) return failed(target.error);

  const ResolvedPath& a = source.value;
  const ResolvedPath& b = target.value;
  if (!a.isNamed()) return failed(dosError::accessDenied);
  EntryInfo info;
  int err = 0;
  if (!inspectPath(a.host, info, err)) return failed(impl_->hostError(err, DosAccess::read, a.host));
  if (!info.isFile() && !info.isDirectory()) return failed(dosError::accessDenied);
  // DOS never replaces an entry by renaming; a name that stands for an
  // existing entry (its 8.3 name, say) counts as taken too.
  if (!b.isNamed() || b.matched || entryExists(b.host)) return failed(dosError::accessDenied);
  if (int e = renameNoReplace(a.host, b.host)) return failed(impl_->hostError(e, DosAccess::write, b.host));

  impl_->folders.invalidate(hostParent(a.host));
  impl_->folders.invalidate(hostParent(b.host));
  // A current directory inside a moved folder moves with it.
  for (int d = 0; d < DriveMap::letters; ++d) {
    // Two letters may map to the same host folder, so every drive with the source's root is
    // examined, not just the source drive.
    if (!impl_->drives.mapped(d) || impl_->drives.root(d) != impl_->drives.root(a.drive)) continue;
    std::vector<std::string> current = impl_->drives.directory(d);
    if (!startsWith(current, a.components)) continue;
    std::vector<std::string> moved = b.components;
    // The old prefix is swapped for the new one and the rest kept: when {home, me} becomes {data,
    // me}, a current directory {home, me, src} becomes {data, me, src}. If the current directory
    // is the moved folder itself, nothing is appended.
    moved.insert(moved.end(), current.begin() + static_cast<long>(a.components.size()), current.end());
    impl_->drives.setDirectory(d, std::move(moved));
  }
  return {true};
}

DosStatus Dos::replaceFile(const DosPath& from, const DosPath& to, uint32_t newFileMode) {
  impl_->fileActivity();
  auto failed = [&](uint16_t e) { return impl_->note(DosStatus{false, e}); };
  const DosResult<Impl::NamedPair> ends = impl_->resolveNamedPair(from, to);
  if (!ends.ok()) return failed(ends.error);
  const ResolvedPath& a = ends.value.from;
  const ResolvedPath& b = ends.value.to;
  // The host folder must be the same for both names; this is also why one invalidate at the end is
  // enough.
  if (hostParent(a.host) != hostParent(b.host)) return failed(dosError::notSameDevice);
  EntryInfo info;
  int err = 0;
  if (!inspectPath(a.host, info, err)) return failed(impl_->hostError(err, DosAccess::read, a.host));
  if (!info.isFile()) return failed(dosError::accessDenied);
  struct stat st {};
  if (hostLstat(b.host, st) == 0) {
    // Only a plain writable file is replaced: a link would be replaced by a
    // file instead of the file it leads to being written.
    if (!S_ISREG(st.st_mode) || !inspectPath(b.host, info, err) || info.isReadOnly()) return failed(dosError::accessDenied);
    // The file that takes the old one's place keeps its permissions, as a
    // file written over in place would.
    hostChmod(a.host, st.st_mode & 07777);
  } else {
    // A new file: the mode it was meant to have, as the umask allows.
    hostChmod(a.host, newFileMode & 0777 & ~processUmask());
  }
  // The permission bits were set before this step, so the new file never appears under the final
  // name with its temporary mode. For a new file, 0666 with a umask of 022 has given 0644.
  if (hostRename(a.host, b.host) != 0) return failed(impl_->hostError(errno, DosAccess::write, b.host));
  impl_->releaseTemporary(a.host);
  impl_->folders.invalidate(hostParent(b.host));
  return {true};
}

DosResult<bool> Dos::isSymbolicLink(const DosPath& path) {
  impl_->fileActivity();
  using R = DosResult<bool>;
  DosResult<ResolvedPath> r = impl_->resolvePath(path);
  if (!r.ok()) return impl_->note(R{false, r.error});
  struct stat st {};
  if (hostLstat(r.value.host, st) != 0) return impl_->note(R{false, impl_->hostError(errno, DosAccess::read, r.value.host)});
  return {S_ISLNK(st.st_mode)};
}

DosStatus Dos::moveSymbolicLink(const DosPath& from, const DosPath& to) {
  impl_->fileActivity();
  auto failed = [&](uint16_t e) { return impl_->note(DosStatus{false, e}); };
  const DosResult<Impl::NamedPair> ends = impl_->resolveNamedPair(from, to);
  if (!ends.ok()) return failed(ends.error);
  const ResolvedPath& a = ends.value.from;
  const ResolvedPath& b = ends.value.to;
  struct stat st {};
  if (hostLstat(a.host, st) != 0) return failed(impl_->hostError(errno, DosAccess::read, a.host));
  if (!S_ISLNK(st.st_mode)) return failed(dosError::accessDenied);
  EntryInfo info;
  int err = 0;
  // The target may be absent; st is reused here and from now on no longer describes the link.
  if (hostLstat(b.host, st) == 0 && (!S_ISREG(st.st_mode) || !inspectPath(b.host, info, err) || info.isReadOnly()))
    return failed(dosError::accessDenied);

  if (hostRename(a.host, b.host) != 0) {
    if (errno != EXDEV) return failed(impl_->hostError(errno, DosAccess::write, b.host));
    // Another file system: the same link made there, then put in place.
    std::string linkText(4096, '\0');
    HostLocation at(a.host);
    // readlinkat neither ends the text with a NUL nor reports truncation. A result that fills the
    // whole buffer is therefore treated as too long, and a shorter one is cut to its n bytes.
    const ssize_t n = at.ok() ? ::readlinkat(at.dir(), at.name(), linkText.data(), linkText.size()) : -1;
    if (n < 0 || static_cast<size_t>(n) >= linkText.size()) return failed(impl_->hostError(n < 0 ? errno : ENAMETOOLONG, DosAccess::read, a.host));
    linkText.resize(static_cast<size_t>(n));
    HostLocation folder(hostParent(b.host));
    // The target folder stays open so that making the link, renaming it and cleaning up all act on
    // the same directory, even if its path changes meanwhile.
    const int dirFd = folder.ok() ? ::openat(folder.dir(), folder.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dirFd < 0) return failed(impl_->hostError(folder.ok() ? errno : folder.error(), DosAccess::write, b.host));
    std::string name;
    int made = -1;
    for (int attempt = 0; attempt < 64 && made != 0; ++attempt) {
      name = newTemporaryName();
      made = ::symlinkat(linkText.c_str(), dirFd, name.c_str());
      // Only a name already taken is worth another attempt, up to 64 of them; any other error
      // would repeat.
      if (made != 0 && errno != EEXIST) break;
    }
    const std::string finalName = b.components.empty() ? std::string() : b.components.back();
    // The rename is tried only if the link was made. It replaces an existing target in one step,
    // so that name is never missing.
    if (made != 0 || ::renameat(dirFd, name.c_str(), dirFd, finalName.c_str()) != 0) {
      // errno is saved first because unlinkat and close may overwrite it.
      const int e = errno;
      if (made == 0) ::unlinkat(dirFd, name.c_str(), 0);
      ::close(dirFd);
      return failed(impl_->hostError(e, DosAccess::write, b.host));
    }
    ::close(dirFd);
    // The source link goes last, so a failure in the steps above leaves it where it was.
    hostUnlink(a.host);
  }
  impl_->folders.invalidate(hostParent(a.host));
  impl_->folders.invalidate(hostParent(b.host));
  return {true};
}

DosResult<uint8_t> Dos::getAttributes(const DosPath& path) {
  impl_->fileActivity();
  using R = DosResult<uint8_t>;
  DosResult<ResolvedPath> r = impl_->resolvePath(path);
  if (!r.ok()) return impl_->note(R{0, r.error});
  EntryInfo info;
  int err = 0;
  if (!inspectPath(r.value.host, info, err)) return impl_->note(R{0, impl_->hostError(err, DosAccess::read, r.value.host)});
  // "." and ".." (and a root reached through them) are plain directories.
  if (!r.value.isNamed()) info.attr = info.isDirectory() ? dosAttr::directory : info.attr;
  return {info.attr};
}

DosResult<bool> Dos::sameFile(const DosPath& a, const DosPath& b) {
  impl_->fileActivity();
  using R = DosResult<bool>;
  struct stat sa {}, sb {};
  // Both paths take the same steps, and the first one that fails decides the error.
  for (auto [path, st] : {std::pair{&a, &sa}, std::pair{&b, &sb}}) {
    DosResult<ResolvedPath> r = impl_->resolvePath(*path);
    if (!r.ok()) return impl_->note(R{false, r.error});
    if (hostStat(r.value.host, *st) != 0) return impl_->note(R{false, impl_->hostError(errno, DosAccess::read, r.value.host)});
  }
  // Inode numbers are unique only within one file system, so the device must match too.
  return {sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino};
}

DosResult<std::string> Dos::hostPath(const DosPath& path) {
  impl_->fileActivity();
  DosResult<ResolvedPath> r = impl_->resolvePath(path);
  if (!r.ok()) return impl_->note(DosResult<std::string>{{}, r.error});
  return {r.value.host};
}

DosResult<std::string> Dos::hostName(const DosPath& path) {
  impl_->fileActivity();
  using R = DosResult<std::string>;
  DosResult<ResolvedPath> r = impl_->resolvePath(path);
  if (!r.ok()) return impl_->note(R{{}, r.error});
  if (!r.value.isNamed()) return impl_->note(R{{}, dosError::pathNotFound});
  if (!entryExists(r.value.host)) return impl_->note(R{{}, impl_->hostError(ENOENT, DosAccess::read, r.value.host)});
  // isNamed() was checked above, so there is a last component to return.
  return {r.value.components.back()};
}

DosResult<std::string> Dos::dosPathOf(const std::string& hostPath) {
  impl_->fileActivity();
  using R = DosResult<std::string>;
  std::optional<DriveMap::Place> place = impl_->drives.placeOf(hostPath);
  if (!place) return {{}, dosError::pathNotFound};
  // Drive 2 gives "C:\", which is already the full answer for a drive's root.
  std::string path = std::string(1, static_cast<char>('A' + place->drive)) + ":\\";
  for (size_t i = 0; i < place->components.size(); ++i) {
    const std::string& name = place->components[i];
    // A Linux name may contain a backslash, which DOS would read as a separator and so split one
    // name into two components.
    if (!isTypedNameAllowed(name) || name.find_first_of("\\/") != std::string::npos) return {{}, dosError::pathNotFound};
    // The first component needs no separator, since the drive prefix already ends in one.
    if (i > 0) path += '\\';
    path += name;
  }
  return R{path};
}

}  // namespace kf
