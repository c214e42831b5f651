// Handle services: open, create, read, write, seek, close, date and time.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "hostfs/dos.h"
#include "hostfs/dos_impl.h"
#include "hostfs/dos_paths.h"
#include "hostfs/entry_info.h"
#include "hostfs/host_location.h"
#include "hostfs/temporary_files.h"

namespace kf {

namespace {

// Never blocks, even if a FIFO takes the place of the file between the
// check and the open; the descriptor is checked again afterwards.
constexpr int openFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Any value other than write or readWrite ends up as O_RDONLY, so an unexpected mode can't gain
// write access here. Dos::open has already refused values above readWrite.
int accessFlags(OpenMode mode) {
  switch (mode) {
    case OpenMode::write:
      return O_WRONLY;
    case OpenMode::readWrite:
      return O_RDWR;
    case OpenMode::read:
    default:
      return O_RDONLY;
  }
}

// Asks the open descriptor, not the path, so the answer holds for the very file that was opened
// even if the name has since been given to something else. A failed fstat counts as not regular.
bool isRegularDescriptor(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// EFBIG belongs here too: a file that has reached its size limit looks to Dos::write like a disk
// with no room left.
bool isSpaceExhausted(int err) { return err == ENOSPC || err == EDQUOT || err == EFBIG; }

}  // namespace

// Resolves the path, judges the entry from its metadata, then opens it and judges the descriptor
// once more. Each failure goes through note, which keeps the error for a later query, and the
// handle is added as the last step, so no failure leaves a table entry behind.
DosResult<uint16_t> Dos::open(const DosPath& path, OpenMode mode) {
  impl_->fileActivity();
  using R = DosResult<uint16_t>;
  if (static_cast<uint8_t>(mode) > static_cast<uint8_t>(OpenMode::readWrite))
    return impl_->note(R{0, dosError::invalidFunction});
  DosResult<ResolvedPath> r = impl_->resolvePath(path);
  if (!r.ok()) return impl_->note(R{0, r.error});
  const std::string& host = r.value.host;
  EntryInfo info;
  int err = 0;
  // A path ending at a folder or a dot, such as "C:\" or "SUB\..", has no file name to open.
  if (!r.value.isNamed()) return impl_->note(R{0, dosError::accessDenied});
  // Looking before opening gives a missing file its proper DOS error and keeps folders and devices
  // from being opened at all.
  if (!inspectPath(host, info, err)) return impl_->note(R{0, impl_->hostError(err, DosAccess::read, host)});
  if (!info.isFile()) return impl_->note(R{0, dosError::accessDenied});
  // Checked here and not left to the host, which may let a privileged user write to a file whose
  // mode forbids it.
  if (mode != OpenMode::read && info.isReadOnly()) return impl_->note(R{0, dosError::accessDenied});
  // Must come before hostOpen: a descriptor opened with a full table would have no slot to own it.
  if (impl_->handles.full()) return impl_->note(R{0, dosError::tooManyOpenFiles});
  int fd = hostOpen(host, accessFlags(mode) | openFlags);
  if (fd < 0) return impl_->note(R{0, impl_->hostError(errno, DosAccess::read, host)});
  if (!isRegularDescriptor(fd)) {
    ::close(fd);
    return impl_->note(R{0, dosError::accessDenied});
  }
  return {impl_->handles.add(fd, mode)};
}

// Creates the file or empties an existing one. The result is a readWrite handle whatever `attr`
// says.
DosResult<uint16_t> Dos::create(const DosPath& path, uint8_t attr) {
  impl_->fileActivity();
  using R = DosResult<uint16_t>;
  DosResult<ResolvedPath> r = impl_->resolvePath(path);
  if (!r.ok()) return impl_->note(R{0, r.error});
  const std::string& host = r.value.host;
  if (!r.value.isNamed()) return impl_->note(R{0, dosError::accessDenied});
  EntryInfo info;
  int err = 0;
  // A failed inspection is not an error here, since the file usually doesn't exist yet; any real
  // trouble shows up in the open below. What does exist must be a writable file, and this has to
  // be settled before O_TRUNC can destroy its contents.
  if (inspectPath(host, info, err) && (!info.isFile() || info.isReadOnly())) return impl_->note(R{0, dosError::accessDenied});
  // Also ahead of the open because of O_TRUNC: a call refused for lack of handles must leave an
  // existing file's data alone.
  if (impl_->handles.full()) return impl_->note(R{0, dosError::tooManyOpenFiles});
  int fd = hostOpen(host, O_RDWR | O_CREAT | O_TRUNC | openFlags, 0666);
  if (fd < 0) return impl_->note(R{0, impl_->hostError(errno, DosAccess::write, host)});
  // The cached names of the parent folder may lack the new file, and walk matches components
  // against that cache.
  impl_->folders.invalidate(hostParent(host));
  if (!isRegularDescriptor(fd)) {
    ::close(fd);
    return impl_->note(R{0, dosError::accessDenied});
  }
  // A read-only attribute takes effect on the file; this handle stays
  // writable, as with DOS.
  struct stat st {};
  // Takes the write bits away from owner, group and others and keeps the rest: 0644 becomes 0444.
  // The descriptor was opened before this, and the host checks permissions at open time, so
  // writing through it still works.
  if ((attr & dosAttr::readOnly) && fstat(fd, &st) == 0) fchmod(fd, st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) & 07777);
  return {impl_->handles.add(fd, OpenMode::readWrite)};
}

// `folder` is joined to the new name as plain text, so it must be empty or end in a separator or
// drive prefix: "C:\TMP\" works, while "C:\TMP" would run into the name. On success it comes back
// as the full path of the file; on failure it is unchanged.
DosResult<uint16_t> Dos::createTemporary(std::string& folder) {
  impl_->fileActivity();
  using R = DosResult<uint16_t>;
  if (impl_->handles.full()) return impl_->note(R{0, dosError::tooManyOpenFiles});
  constexpr int attempts = 64;
  // A name that is already taken costs one attempt and a fresh name is drawn. Other failures end
  // the call at once, because another name wouldn't cure them.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    const std::string name = newTemporaryName();
    DosResult<ResolvedPath> r = impl_->resolve(folder + name);
    if (!r.ok()) return impl_->note(R{0, r.error});
    if (!r.value.isNamed()) return impl_->note(R{0, dosError::pathNotFound});
    if (r.value.matched) continue;
    const std::string& host = r.value.host;
    const std::string parent = hostParent(host);
    HostLocation where(parent);
    // Sweeping, creating and holding all go through this one descriptor, so they act on the same
    // folder even if its path is renamed meanwhile.
    const int dirFd = where.ok() ? ::openat(where.dir(), where.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (dirFd < 0) return impl_->note(R{0, impl_->hostError(where.ok() ? errno : where.error(), DosAccess::write, host)});
    // What a killed run left here goes before this run adds its own.
    if (impl_->sweptFolders.insert(parent).second) removeStaleTemporaries(dirFd);
    // Private until it is complete: the data may be anyone's.
    const int fd = ::openat(dirFd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | openFlags, 0600);
    // Saved at once, because holdTemporary and close may both change errno before it is examined.
    const int err = errno;
    // Registered while dirFd is still open, since the registry is given the folder by descriptor.
    if (fd >= 0) impl_->holdTemporary(host, dirFd, name);
    ::close(dirFd);
    // O_EXCL has the final word on whether the name is free. The lookup above can miss a file,
    // either because another process has just made it or because the folder can't be listed and
    // `matched` stays false.
    if (fd < 0 && err == EEXIST) continue;
    if (fd < 0) return impl_->note(R{0, impl_->hostError(err, DosAccess::write, host)});
    impl_->folders.invalidate(parent);
    folder += name;
    return {impl_->handles.add(fd, OpenMode::readWrite)};
  }
  return impl_->note(R{0, dosError::accessDenied});
}

// The mask drops the file type bits and keeps the permission, set-id and sticky bits: 0100644
// gives 0644.
DosResult<uint32_t> Dos::permissions(uint16_t handle) {
  impl_->fileActivity();
  using R = DosResult<uint32_t>;
  OpenFile* f = impl_->handles.find(handle);
  if (!f) return impl_->note(R{0, dosError::invalidHandle});
  struct stat st {};
  if (fstat(f->fd, &st) != 0) return impl_->note(R{0, dosErrorFromErrno(errno)});
  return {static_cast<uint32_t>(st.st_mode & 07777)};
}

DosResult<uint64_t> Dos::nextData(uint16_t handle, uint64_t from) {
  impl_->fileActivity();
  using R = DosResult<uint64_t>;
  OpenFile* f = impl_->handles.find(handle);
  if (!f) return impl_->note(R{0, dosError::invalidHandle});
  // The file pointer stays where it was: this only looks.
  const off_t pointer = lseek(f->fd, 0, SEEK_CUR);
  // SEEK_DATA moves the shared file pointer to the data it finds, which is why the old position is
  // fetched first and put back right after.
  const off_t at = lseek(f->fd, static_cast<off_t>(from), SEEK_DATA);
  // The lseek that restores the pointer may overwrite errno, and the ENXIO test below needs the
  // value from this search.
  const int err = errno;
  if (pointer >= 0) lseek(f->fd, pointer, SEEK_SET);
  errno = err;
  if (at >= 0) return {static_cast<uint64_t>(at)};
  if (errno == ENXIO) {
    // Nothing but a hole up to the end.
    struct stat st {};
    if (fstat(f->fd, &st) == 0) return {static_cast<uint64_t>(st.st_size)};
  }
  // A file system that cannot tell holes apart has data everywhere.
  return {from};
}

// Compares the allocated space, counted in 512-byte units, with the length. A file of 1048576
// bytes holding 8 blocks has 4096 bytes allocated and is sparse; one of 100 bytes with the same 8
// blocks is not. An unknown handle gives false and leaves lastError as it was.
bool Dos::isSparse(uint16_t handle) {
  OpenFile* f = impl_->handles.find(handle);
  struct stat st {};
  if (!f || fstat(f->fd, &st) != 0) return false;
  return static_cast<uint64_t>(st.st_blocks) * 512u < static_cast<uint64_t>(st.st_size);
}

DosStatus Dos::commit(uint16_t handle) {
  impl_->fileActivity();
  OpenFile* f = impl_->handles.find(handle);
  if (!f) return impl_->note(DosStatus{false, dosError::invalidHandle});
  // EINVAL means the descriptor doesn't support syncing, so there is nothing to flush and the call
  // counts as done.
  if (fsync(f->fd) != 0 && errno != EINVAL) return impl_->note(DosStatus{false, dosErrorFromErrno(errno, DosAccess::write)});
  return {true};
}

DosResult<uint32_t> Dos::read(uint16_t handle, uint8_t* buffer, uint32_t count) {
  impl_->fileActivity();
  using R = DosResult<uint32_t>;
  OpenFile* f = impl_->handles.find(handle);
  if (!f) return impl_->note(R{0, dosError::invalidHandle});
  if (!f->canRead()) return impl_->note(R{0, dosError::accessDenied});
  uint32_t done = 0;
  // The host may deliver less than asked, so reading goes on until the count is met or the file
  // ends. With 60 bytes left and a count of 100, the first pass gets 60, the next gets 0, and the
  // result is 60 without an error.
  while (done < count) {
    ssize_t n = ::read(f->fd, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Bytes already in the buffer have moved the file pointer, so they are reported as a short
      // count and the error is dropped.
      if (done > 0) break;
      return impl_->note(R{0, dosErrorFromErrno(errno, DosAccess::read)});
    }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return {done};
}

DosResult<uint32_t> Dos::write(uint16_t handle, const uint8_t* buffer, uint32_t count) {
  impl_->fileActivity();
  using R = DosResult<uint32_t>;
  OpenFile* f = impl_->handles.find(handle);
  if (!f) return impl_->note(R{0, dosError::invalidHandle});
  if (!f->canWrite()) return impl_->note(R{0, dosError::accessDenied});
  // On a 300-byte file, a pointer at 100 leaves 100 bytes and a pointer at 500 makes it 500 bytes
  // long.
  if (count == 0) {
    // DOS: a write of no bytes cuts or extends the file at the pointer.
    off_t at = lseek(f->fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(f->fd, at) != 0) return impl_->note(R{0, dosErrorFromErrno(errno, DosAccess::write)});
    return {0};
  }
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = ::write(f->fd, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // A full disk is a short count, not an error: that is how the
      // program learns of it.
      if (done > 0 || isSpaceExhausted(errno)) break;
      return impl_->note(R{0, dosErrorFromErrno(errno, DosAccess::write)});
    }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return {done};
}

// Returns the new position from the start of the file: -20 from the end of a 300-byte file gives
// 280. A position past the end is accepted and doesn't change the length until something is
// written there. One before the start makes lseek fail.
DosResult<uint64_t> Dos::seek(uint16_t handle, int64_t offset, SeekFrom from) {
  impl_->fileActivity();
  using R = DosResult<uint64_t>;
  OpenFile* f = impl_->handles.find(handle);
  if (!f) return impl_->note(R{0, dosError::invalidHandle});
  int whence = SEEK_SET;
  switch (from) {
    case SeekFrom::start:
      whence = SEEK_SET;
      break;
    case SeekFrom::current:
      whence = SEEK_CUR;
      break;
    case SeekFrom::end:
      whence = SEEK_END;
      break;
    default:
      return impl_->note(R{0, dosError::invalidFunction});
  }
  off_t at = lseek(f->fd, static_cast<off_t>(offset), whence);
  if (at < 0) return impl_->note(R{0, dosErrorFromErrno(errno)});
  return {static_cast<uint64_t>(at)};
}

// Closing doesn't release a temporary made by createTemporary: its entry in heldTemporaries stays
// until releaseTemporary is called or Impl is destroyed.
DosStatus Dos::close(uint16_t handle) {
  impl_->fileActivity();
  if (!impl_->handles.find(handle)) return impl_->note(DosStatus{false, dosError::invalidHandle});
  int err = impl_->handles.remove(handle);
  // The handle is gone either way; a failed close lost written data.
  if (err != 0) return impl_->note(DosStatus{false, dosErrorFromErrno(err, DosAccess::write)});
  return {true};
}

DosResult<DosDateTime> Dos::getFileDateTime(uint16_t handle) {
  impl_->fileActivity();
  using R = DosResult<DosDateTime>;
  OpenFile* f = impl_->handles.find(handle);
  if (!f) return impl_->note(R{{}, dosError::invalidHandle});
  struct stat st {};
  if (fstat(f->fd, &st) != 0) return impl_->note(R{{}, dosErrorFromErrno(errno)});
  return {toDosDateTime(static_cast<int64_t>(st.st_mtim.tv_sec))};
}

// Setting explicit times depends on owning the file, not on a writable descriptor, so canWrite
// isn't asked.
DosStatus Dos::setFileDateTime(uint16_t handle, DosDateTime when) {
  impl_->fileActivity();
  OpenFile* f = impl_->handles.find(handle);
  if (!f) return impl_->note(DosStatus{false, dosError::invalidHandle});
  struct timespec times[2];
  times[0].tv_sec = 0;
  // The first slot is the access time, which this leaves untouched; the second is the modification
  // time, the one getFileDateTime reads.
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = static_cast<time_t>(fromDosDateTime(when));
  times[1].tv_nsec = 0;
  if (futimens(f->fd, times) != 0) return impl_->note(DosStatus{false, dosErrorFromErrno(errno, DosAccess::write)});
  return {true};
}

}  // namespace kf
