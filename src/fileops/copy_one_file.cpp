// One file of a copy or move. The copy is written under a temporary name in
// the target folder and put in place of the target only once it is complete
// and closed, so that neither a failed copy nor a full disk ever leaves a
// partial file under the target's name or destroys the file it replaces; a
// move deletes its source only after that.
#include "fileops/file_operations.h"

#include "hostfs/host_names.h"
#include <algorithm>
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr uint8_t esc = 0x1B;
}  // namespace

WalkStep FileOperations::copyOneFile() {
  // The walk's position stays while the file's boxes print elsewhere.
  const ScreenStateGuard keep(screen_);
  if (std::optional<KeyCode> key = screen_.keyWaiting()) {
    screen_.flushKeys();
    if (keyAscii(*key) == esc) return WalkStep::stop;
  }
  // The list shows 8.3 names; the copy takes the name the file really has
  // (its letter case and length, any character it holds), and both ends
  // are reached by that name exactly, never by matching it again.
  const DosResult<std::string> host = dos_.hostName(browser_.search.nameString());
  const DosPath name = DosPath::entry("", host.value);
  const DosPath target = DosPath::entry(targetDirectory, host.value);
  showProgress(cp437FromHostName(targetDirectory + host.value));

  const DosResult<uint16_t> source = host.ok() ? dos_.open(name, OpenMode::read) : DosResult<uint16_t>{0, host.error};
  if (!source.ok()) {
    copyDiskFull = false;
    return openErrorBox(source.error);
  }
  bool overwrite = false;
  const DosResult<uint8_t> attributes = dos_.getAttributes(target);
  if (attributes.ok()) {
    const WalkStep step = checkExistingTarget(source.value, name, target, attributes.value, overwrite);
    if (step != WalkStep::done) {
      dos_.close(source.value);
      return step;
    }
  }
  uint16_t error = dosError::none;
  // A move takes a link as the link, as the host's own move does; a copy
  // copies what it leads to.
  const DosResult<bool> link = dos_.isSymbolicLink(name);
  if (moveMode == 1 && link.ok() && link.value) {
    dos_.close(source.value);
    const DosStatus moved = dos_.moveSymbolicLink(name, target);
    if (!moved.ok()) {
      writeErrorBox(moved.error);
      return WalkStep::stop;
    }
    folderChanged_ = true;
    return WalkStep::done;
  }
  const CopyEnd end = copyData(source.value, target, overwrite, error);
  dos_.close(source.value);
  switch (end) {
    case CopyEnd::copied:
      if (moveMode == 1) {
        // Only when the copy is there and is not the source under another name.
        const DosResult<bool> same = dos_.sameFile(name, target);
        if (same.ok() && !same.value) dos_.deleteFile(name);
        folderChanged_ = true;
      }
      return WalkStep::done;
    case CopyEnd::diskFull:
      copyDiskFull = true;
      noRoomBox();
      return WalkStep::keepMark;
    case CopyEnd::failed:
    default:
      writeErrorBox(error);
      return WalkStep::stop;
  }
}

WalkStep FileOperations::checkExistingTarget(uint16_t source, const DosPath& name, const DosPath& target,
                                             uint8_t attributes, bool& overwrite) {
  const DosResult<bool> same = dos_.sameFile(name, target);
  if (same.ok() && same.value) {
    notToItselfBox(false);
    return WalkStep::keepMark;
  }
  screen_.setWindow(5, 1, 7, 78);
  screen_.CurrentAttr = settings_.hiliteAttr;
  screen_.pushWindow();
  screen_.drawFrame();
  screen_.printAt(6, 9, " File Exist!  Overwrite? (y/n)");
  const uint8_t answer = askYesNo();
  screen_.popWindow();
  screen_.setWindow(1, 1, 3, 78);
  if (answer == 'N') return WalkStep::keepMark;
  if (answer != 'Y') return WalkStep::stop;
  // What Create File refuses to truncate: a read-only file, a folder, a
  // device.
  if ((attributes & dosAttr::readOnly) || !(attributes & dosAttr::archive)) {
    writeErrorBox(dosError::accessDenied);
    return WalkStep::stop;
  }
  if (!roomForOverwrite(name, target)) {
    noRoomBox();
    return WalkStep::keepMark;
  }
  overwrite = true;
  return WalkStep::done;
}

uint64_t FileOperations::sizeOf(const DosPath& path, bool& ok) {
  const DosResult<uint16_t> file = dos_.open(path, OpenMode::read);
  ok = file.ok();
  if (!ok) return 0;
  const DosResult<uint64_t> end = dos_.seek(file.value, 0, SeekFrom::end);
  dos_.close(file.value);
  ok = end.ok();
  return ok ? end.value : 0;
}

bool FileOperations::roomForOverwrite(const DosPath& name, const DosPath& target) {
  bool ok = false;
  const uint64_t sourceSize = sizeOf(name, ok);
  const uint64_t targetSize = sizeOf(target, ok);
  if (!ok) {
    screen_.beep();
    screen_.beep();
  }
  if (sourceSize <= targetSize) return true;
  // 64-bit free space: a disk with more than 4 GB free is common. It is the
  // target folder's: a file system mounted inside the drive has its own.
  const DosResult<DiskSpace> space = dos_.folderFreeSpace(targetDirectory);
  if (!space.ok()) {
    screen_.beep();
    screen_.beep();
    return false;
  }
  return sourceSize <= space.value.freeBytes;
}

bool FileOperations::allZero(size_t count) const {
  return std::all_of(transferBuffer_.begin(), transferBuffer_.begin() + static_cast<long>(count),
                     [](uint8_t b) { return b == 0; });
}

FileOperations::CopyEnd FileOperations::copyData(uint16_t source, const DosPath& target, bool overwrite,
                                                 uint16_t& error) {
  const DosResult<DosDateTime> sourceStamp = dos_.getFileDateTime(source);
  std::string temporary = targetDirectory;
  const DosResult<uint16_t> copy = dos_.createTemporary(temporary);
  if (!copy.ok()) {
    error = copy.error;
    return CopyEnd::failed;
  }
  copyDiskFull = false;
  auto discard = [&](uint16_t why) {
    dos_.close(copy.value);
    dos_.deleteFile(temporary);
    error = why;
  };
  // A sparse source keeps its holes: they are skipped on both sides, and
  // the size is set at the end.
  const bool sparse = dos_.isSparse(source);
  uint64_t at = 0;
  for (;;) {
    // A termination signal is taken up here, between chunks, not after the
    // whole file.
    screen_.keyWaiting();
    if (sparse) {
      const DosResult<uint64_t> data = dos_.nextData(source, at);
      if (data.ok() && data.value > at) {
        const int64_t hole = static_cast<int64_t>(data.value - at);
        if (!dos_.seek(source, hole, SeekFrom::current).ok() || !dos_.seek(copy.value, hole, SeekFrom::current).ok()) {
          discard(dosError::readFault);
          return CopyEnd::failed;
        }
        at = data.value;
      }
    }
    const DosResult<uint32_t> got = dos_.read(source, transferBuffer_.data(), transferSize);
    if (!got.ok()) {
      // A read that failed is no data: the copy is not made.
      discard(got.error);
      return CopyEnd::failed;
    }
    if (got.value == 0) break;
    at += got.value;
    if (sparse && allZero(got.value)) {
      if (!dos_.seek(copy.value, got.value, SeekFrom::current).ok()) {
        discard(dosError::writeFault);
        return CopyEnd::failed;
      }
    } else {
      const DosResult<uint32_t> put = dos_.write(copy.value, transferBuffer_.data(), got.value);
      if (!put.ok()) {
        discard(put.error);
        return CopyEnd::failed;
      }
      if (put.value < got.value) {
        discard(dosError::none);
        return CopyEnd::diskFull;
      }
    }
    if (got.value < transferSize) break;
  }
  // A write of no bytes sets the size at the pointer: a hole at the end.
  if (sparse) {
    const DosResult<uint32_t> sized = dos_.write(copy.value, transferBuffer_.data(), 0);
    if (!sized.ok()) {
      discard(sized.error);
      return CopyEnd::failed;
    }
  }
  if (settings_.newCopyDate != 1 && sourceStamp.ok()) dos_.setFileDateTime(copy.value, sourceStamp.value);
  // Before a source is deleted or an old file is replaced, the new data is
  // on the disk, not only in the host's cache.
  if (moveMode == 1 || overwrite) {
    const DosStatus committed = dos_.commit(copy.value);
    if (!committed.ok()) {
      discard(committed.error);
      return CopyEnd::failed;
    }
  }
  const DosStatus closed = dos_.close(copy.value);
  if (!closed.ok()) {
    dos_.deleteFile(temporary);
    error = closed.error;
    return CopyEnd::failed;
  }
  // The copy gets the source's permission bits only now that it is whole;
  // while it was written it was private.
  const DosResult<uint32_t> mode = dos_.permissions(source);
  const DosStatus placed = dos_.replaceFile(temporary, target, mode.ok() ? mode.value : 0666);
  if (!placed.ok()) {
    dos_.deleteFile(temporary);
    error = placed.error;
    return CopyEnd::failed;
  }
  return CopyEnd::copied;
}

}  // namespace kf
