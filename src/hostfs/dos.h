#pragma once
// DOS file services (INT 21h) over Linux folders: drive letters mapped to
// host folders, one current directory per drive, 8.3 names for every host
// entry, Find First/Next, handles, and DOS error codes.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostfs/dos_path.h"

namespace kf {

class FolderNames;

namespace dosError {
constexpr uint16_t none = 0;
constexpr uint16_t invalidFunction = 0x01;
constexpr uint16_t fileNotFound = 0x02;
constexpr uint16_t pathNotFound = 0x03;
constexpr uint16_t tooManyOpenFiles = 0x04;
constexpr uint16_t accessDenied = 0x05;
constexpr uint16_t invalidHandle = 0x06;
constexpr uint16_t insufficientMemory = 0x08;
constexpr uint16_t invalidDrive = 0x0F;
constexpr uint16_t currentDirectory = 0x10;
constexpr uint16_t notSameDevice = 0x11;
constexpr uint16_t noMoreFiles = 0x12;
constexpr uint16_t writeProtect = 0x13;
constexpr uint16_t driveNotReady = 0x15;
constexpr uint16_t writeFault = 0x1D;
constexpr uint16_t readFault = 0x1E;
}  // namespace dosError

namespace dosAttr {
constexpr uint8_t readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08, directory = 0x10, archive = 0x20;
}

// A result with the DOS error code (0 on success).
template <class T>
struct DosResult {
  T value{};
  uint16_t error = dosError::none;
  bool ok() const { return error == dosError::none; }
};
using DosStatus = DosResult<bool>;

// The find record (disk transfer area) of functions 4Eh/4Fh.
struct FindRecord {
  static constexpr int size = 43;
  static constexpr int attrOffset = 21, timeOffset = 22, dateOffset = 24, sizeOffset = 26, nameOffset = 30;
  uint8_t* bytes;  // at least 43 bytes, owned by the caller
};

struct DosDateTime {
  uint16_t time = 0;  // hours<<11 | minutes<<5 | seconds/2
  uint16_t date = 0;  // (year-1980)<<9 | month<<5 | day
};

enum class OpenMode : uint8_t { read = 0, write = 1, readWrite = 2 };
enum class SeekFrom : uint8_t { start = 0, current = 1, end = 2 };

struct DiskSpace {
  uint64_t freeBytes = 0;
  uint64_t totalBytes = 0;
};

class Dos {
 public:
  // Called at the start of every service, so that the program above can
  // count file work as being busy; the file services know nothing of it.
  using FileActivity = std::function<void()>;

  // `drives` maps 'A'..'Z' to host folders; `environment` is the process
  // environment as NAME=VALUE strings.
  Dos(std::map<char, std::string> drives, std::vector<std::string> environment, FileActivity onActivity = {});
  // As above, then enterHostDirectory(hostStartDirectory): the program starts
  // on the drive and in the directory that hold its host start folder.
  Dos(std::map<char, std::string> drives, std::vector<std::string> environment,
      const std::string& hostStartDirectory, FileActivity onActivity = {});
  ~Dos();
  Dos(const Dos&) = delete;
  Dos& operator=(const Dos&) = delete;

  // Parses KESTRAFON_DRIVES ("C=/;D=/mnt/usb"); C: is "/" unless the value
  // maps C: itself. Letters are taken in either case; only absolute host
  // folders are taken; malformed items are skipped.
  static std::map<char, std::string> drivesFromSetting(const char* value);
  // The same of the first KESTRAFON_DRIVES in a NAME=VALUE environment.
  static std::map<char, std::string> drivesFromEnvironment(const std::vector<std::string>& environment);

  // Makes current the mapped drive whose host folder is the longest prefix of
  // `hostDirectory`, with that folder as its current directory. Fails with
  // path not found (nothing changes) when no mapped drive holds it.
  DosStatus enterHostDirectory(const std::string& hostDirectory);

  // The handle table holds 20 entries like a DOS process; 0 to 4 are the
  // standard devices, so files get handles 5 to 19 and a 16th open file
  // fails with too many open files.
  static constexpr int handleTableSize = 20;
  static constexpr int firstFileHandle = 5;

  // The environment block as DOS lays it out: NAME=VALUE\0...\0\0.
  std::string environmentBlock() const;

  // --- drives and directories ------------------------------------------
  uint8_t currentDisk() const;              // 19h: 0 = A
  // 0Eh: returns the number of logical drives. A drive past the last one is
  // not selected; an unmapped one is, and fails as not ready when used.
  uint8_t selectDisk(uint8_t drive);
  uint8_t driveCount() const;               // highest mapped letter, at least C
  // 47h: drive 0 = default, 1 = A; the path without drive and leading backslash, upper-case 8.3 names.
  DosResult<std::string> getCurrentDirectory(uint8_t drive);
  DosStatus changeDirectory(const std::string& path);  // 3Bh
  DosStatus removeDirectory(const std::string& path);  // 3Ah: never ".", "..", a root or a non-empty folder
  DosStatus makeDirectory(const std::string& path);    // 39h
  // 36h: drive 0 = default, 1 = A; the file system of the drive's current
  // directory, which need not be that of its root.
  DosResult<DiskSpace> freeDiskSpace(uint8_t drive);
  // The free space of the file system that holds the folder `folder` names
  // (a folder mounted inside a drive has its own).
  DosResult<DiskSpace> folderFreeSpace(const std::string& folder);
  // Every ready drive reports this figure instead of its host file system's,
  // so that a screen showing it is the same on every machine (tests).
  void setFixedDiskSpace(DiskSpace space);

  // --- find ------------------------------------------------------------
  // 4Eh: takes the folder's names once (reading it again only when it may
  // have changed since it was last read) and reports its entries in sorted
  // host order; the search state lives in bytes 0..20 of the record, so
  // several records can search at once. Only the name and its NUL
  // are written into the name field. No match or the end: noMoreFiles.
  DosStatus findFirst(const std::string& mask, uint8_t attrMask, FindRecord dta);
  // As above, reporting only the entries whose attribute byte is exactly
  // `exactAttr`: a pass that keeps few entries of a big folder looks up only
  // those, the kind of the others being known from the folder read.
  DosStatus findFirst(const std::string& mask, uint8_t attrMask, uint8_t exactAttr, FindRecord dta);
  // As findFirst, for a caller that needs the names alone (a folder of any
  // size read for its list): an entry whose kind the folder read tells is
  // reported without a look at it, with the attribute its kind gives (the
  // read-only bit clear), no date and no size; links and entries of an
  // unknown kind are looked at as ever. Find Next goes on the same way.
  DosStatus findNames(const std::string& mask, uint8_t attrMask, FindRecord dta);
  DosStatus findNext(FindRecord dta);                                              // 4Fh
  // The full 64-bit size of the entry the last find reported.
  uint64_t lastFoundSize() const;
  // The 8.3 and host names of the entries of the current directory (read
  // again only when it may have changed), for lookups by either name
  // without a call per entry; null when the folder cannot be listed.
  DosResult<std::shared_ptr<const FolderNames>> currentFolderNames();

  // --- handles ---------------------------------------------------------
  DosResult<uint16_t> open(const DosPath& path, OpenMode mode);   // 3Dh
  // 3Ch: truncates; a new file takes the name as typed. Of `attr` only the
  // read-only bit has a host meaning; the handle is read/write regardless.
  DosResult<uint16_t> create(const DosPath& path, uint8_t attr);
  DosResult<uint32_t> read(uint16_t handle, uint8_t* buffer, uint32_t count);         // 3Fh
  // 40h: short on a full disk; a count of 0 cuts the file at the pointer.
  DosResult<uint32_t> write(uint16_t handle, const uint8_t* buffer, uint32_t count);
  DosResult<uint64_t> seek(uint16_t handle, int64_t offset, SeekFrom from);           // 42h
  DosStatus close(uint16_t handle);                                                   // 3Eh
  // 5Ah: creates a new file of a unique name in the folder `folder` (which
  // ends in a separator, or is empty for the current folder) and appends
  // that name to it. Never opens or truncates an existing entry. The file
  // is hidden (a dot name), private to its owner, and removed should the
  // program be ended by a signal before it is renamed or deleted; the first
  // one made in a folder removes what a killed run left there.
  DosResult<uint16_t> createTemporary(std::string& folder);
  // The host permission bits of an open file.
  DosResult<uint32_t> permissions(uint16_t handle);
  // Whether the open file holds holes (fewer blocks than its size).
  bool isSparse(uint16_t handle);
  // Where the next data at or after `from` starts: `from` itself when the
  // host cannot tell, the file size when only a hole follows. The file
  // pointer does not move.
  DosResult<uint64_t> nextData(uint16_t handle, uint64_t from);
  // 68h: writes the file's data through to the disk.
  DosStatus commit(uint16_t handle);
  DosResult<DosDateTime> getFileDateTime(uint16_t handle);                            // 5700h
  DosStatus setFileDateTime(uint16_t handle, DosDateTime when);                       // 5701h

  // --- entries ---------------------------------------------------------
  DosStatus deleteFile(const DosPath& path);                                   // 41h
  // 56h: may move within a drive; never replaces an entry (access denied),
  // never crosses drives (not same device).
  DosStatus rename(const DosPath& from, const std::string& to);
  // Puts the file `from` in place of the file `to` in one step: `to` is
  // either the old file or the new one, never missing or partly written.
  // Both must be files of one host folder; a `to` that is read-only, a
  // folder or a system file is refused (access denied), as create refuses it.
  // An existing `to` leaves its permission bits to the new file; a new one
  // gets `newFileMode` less the umask.
  DosStatus replaceFile(const DosPath& from, const DosPath& to, uint32_t newFileMode = 0666);
  // Whether the path names a symbolic link (not what it leads to).
  DosResult<bool> isSymbolicLink(const DosPath& path);
  // Moves the symbolic link `from` to `to` as a link: renamed within one
  // file system, made anew (under a temporary name, then put in place) on
  // another. An existing `to` must be a plain writable file; it is replaced.
  DosStatus moveSymbolicLink(const DosPath& from, const DosPath& to);
  DosResult<uint8_t> getAttributes(const DosPath& path);                       // 4300h
  // Whether two paths name the same host file (device and inode).
  DosResult<bool> sameFile(const DosPath& a, const DosPath& b);

  uint16_t extendedError() const;  // 59h: the error of the last failed call

  // The host path a DOS path resolves to (for the printer and messages).
  DosResult<std::string> hostPath(const DosPath& path);
  // The host name of the existing entry a DOS path names (its last
  // component as the host folder holds it): file not found when the path
  // names no entry, path not found when it ends at a folder of its own.
  DosResult<std::string> hostName(const DosPath& path);
  // A DOS path ("C:\home\me") for a host path on a mapped drive, the
  // entries need not exist; path not found when no drive holds it or a
  // name on the way cannot be typed as a DOS path component.
  DosResult<std::string> dosPathOf(const std::string& hostPath);

 private:
  DosStatus startSearch(const std::string& mask, uint8_t attrMask, std::optional<uint8_t> exactAttr, FindRecord dta,
                        bool namesOnly = false);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// DOS date and time words from a host time (local time), clamped to
// 1980-01-01 00:00:00 .. 2107-12-31 23:59:58.
DosDateTime toDosDateTime(int64_t epochSeconds);
// The host time (local time) of DOS date and time words.
int64_t fromDosDateTime(DosDateTime when);

// Whether a failing host call was reading or changing the disk: an I/O error
// is a read fault (1Eh) or a write fault (1Dh).
enum class DosAccess : uint8_t { read, write };
// The DOS error code for an errno value. ENOENT gives file not found; callers
// that know the folder is missing too report path not found.
uint16_t dosErrorFromErrno(int err, DosAccess access);
uint16_t dosErrorFromErrno(int err);  // as a read

}  // namespace kf
