// Current, new and removed directories, and the free space of a drive.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

#include "hostfs/dos.h"
#include "hostfs/dos_impl.h"
#include "hostfs/dos_paths.h"
#include "hostfs/host_location.h"

namespace kf {

// Serves the current-directory, make, remove and free-space calls by turning a DOS path or drive
// number into a host location through impl_ and then calling the host. The drive map keeps the
// current directory of a drive as a list of host name components: changeDirectory stores it, and
// getCurrentDirectory, removeDirectory and freeDiskSpace read it back. Failed calls go through
// note() with their DOS code. Making or removing a folder drops the cached names of its parent
// once the host call has succeeded.
DosResult<std::string> Dos::getCurrentDirectory(uint8_t drive) {
  impl_->fileActivity();
  DosResult<int> d = impl_->driveOfNumber(drive);
  if (!d.ok()) return impl_->note(DosResult<std::string>{{}, d.error});
  if (uint16_t e = impl_->readyError(d.value)) return impl_->note(DosResult<std::string>{{}, e});
  impl_->settleDirectory(d.value);
  const std::string& root = impl_->drives.root(d.value);
  const std::vector<std::string>& components = impl_->drives.directory(d.value);
  std::string path;
  for (size_t i = 0; i < components.size(); ++i) {
    if (i) path += '\\';
    // Each component is looked up in the folder that holds it: with {home, me}, i = 1 asks for the
    // short name of "me" inside root/home. At the root the loop does not run and the result is
    // empty.
    path += impl_->shortNameOf(joinHostPath(root, components, i), components[i]);
  }
  return {path};
}

DosStatus Dos::changeDirectory(const std::string& path) {
  impl_->fileActivity();
  DosResult<ResolvedPath> r = impl_->resolve(path);
  if (!r.ok()) return impl_->note(DosStatus{false, r.error});
  struct stat st {};
  if (hostStat(r.value.host, st) != 0 || !S_ISDIR(st.st_mode)) return impl_->note(DosStatus{false, dosError::pathNotFound});
  // A folder that cannot be listed would fail every directory read after the
  // change; refuse it now.
  int fd = hostOpen(r.value.host, O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  // ENOENT is turned into ENOTDIR because the table maps the first to file not found; a folder
  // that vanished since the check above must give path not found.
  if (fd < 0) return impl_->note(DosStatus{false, dosErrorFromErrno(errno == ENOENT ? ENOTDIR : errno)});
  ::close(fd);
  impl_->drives.setDirectory(r.value.drive, std::move(r.value.components));
  return {true};
}

DosStatus Dos::makeDirectory(const std::string& path) {
  impl_->fileActivity();
  DosResult<ResolvedPath> r = impl_->resolve(path);
  if (!r.ok()) return impl_->note(DosStatus{false, r.error});
  // A path that matched an existing entry is refused here, as are "." and a root.
  if (!r.value.isNamed() || r.value.matched) return impl_->note(DosStatus{false, dosError::accessDenied});
  if (hostMkdir(r.value.host, 0777) != 0) {
    int err = errno;
    // For mkdir, ENOENT means that a parent folder is missing, hence path not found rather than
    // file not found.
    uint16_t e = err == ENOENT ? dosError::pathNotFound : dosErrorFromErrno(err, DosAccess::write);
    return impl_->note(DosStatus{false, e});
  }
  impl_->folders.invalidate(hostParent(r.value.host));
  return {true};
}

DosStatus Dos::removeDirectory(const std::string& path) {
  impl_->fileActivity();
  DosResult<ResolvedPath> r = impl_->resolve(path);
  if (!r.ok()) return impl_->note(DosStatus{false, r.error});
  const ResolvedPath& target = r.value;
  // "." and ".." are never removed, nor a drive's root.
  if (!target.isNamed()) return impl_->note(DosStatus{false, dosError::accessDenied});
  struct stat st {};
  if (hostLstat(target.host, st) != 0 || !S_ISDIR(st.st_mode)) return impl_->note(DosStatus{false, dosError::pathNotFound});
  // Only the very current directory of that drive is caught here. A folder above it is not empty,
  // so rmdir refuses it and the caller gets access denied.
  if (impl_->drives.directory(target.drive) == target.components)
    return impl_->note(DosStatus{false, dosError::currentDirectory});
  if (hostRmdir(target.host) != 0) {
    int err = errno;
    uint16_t e = err == ENOENT ? dosError::pathNotFound : dosErrorFromErrno(err, DosAccess::write);
    return impl_->note(DosStatus{false, e});
  }
  impl_->folders.invalidate(hostParent(target.host));
  return {true};
}

namespace {

DosResult<DiskSpace> hostFreeSpace(const std::string& host) {
  struct statvfs vfs {};
  if (hostStatvfs(host, vfs) != 0) return {{}, dosErrorFromErrno(errno)};
  DiskSpace space;
  // The cast comes before the multiplication so that it is done in 64 bits: 2,000,000 blocks of
  // 4096 bytes are 8,192,000,000 bytes, more than 32 bits hold.
  space.freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  space.totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return {space};
}

}  // namespace

DosResult<DiskSpace> Dos::folderFreeSpace(const std::string& folder) {
  impl_->fileActivity();
  using R = DosResult<DiskSpace>;
  DosResult<ResolvedPath> r = impl_->resolve(folder);
  if (!r.ok()) return impl_->note(R{{}, r.error});
  struct stat st {};
  if (hostStat(r.value.host, st) != 0 || !S_ISDIR(st.st_mode)) return impl_->note(R{{}, dosError::pathNotFound});
  // The fixed figure is given only after the folder check, so a bad path still fails.
  if (impl_->fixedDiskSpace) return {*impl_->fixedDiskSpace};
  return impl_->note(hostFreeSpace(r.value.host));
}

DosResult<DiskSpace> Dos::freeDiskSpace(uint8_t drive) {
  impl_->fileActivity();
  DosResult<int> d = impl_->driveOfNumber(drive);
  if (!d.ok()) return impl_->note(DosResult<DiskSpace>{{}, d.error});
  if (uint16_t e = impl_->readyError(d.value)) return impl_->note(DosResult<DiskSpace>{{}, e});
  if (impl_->fixedDiskSpace) return {*impl_->fixedDiskSpace};
  // The current directory may sit on another file system than the root.
  impl_->settleDirectory(d.value);
  const DosResult<DiskSpace> here =
      hostFreeSpace(joinHostPath(impl_->drives.root(d.value), impl_->drives.directory(d.value)));
  // When the current directory's file system cannot be read, the root's is tried, and only a
  // failure there is reported.
  return here.ok() ? here : impl_->note(hostFreeSpace(impl_->drives.root(d.value)));
}

void Dos::setFixedDiskSpace(DiskSpace space) { impl_->fixedDiskSpace = space; }

}  // namespace kf
