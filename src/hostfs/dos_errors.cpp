// The DOS error code of a failed host call.
#include <cerrno>

#include "hostfs/dos.h"

namespace kf {

uint16_t dosErrorFromErrno(int err, DosAccess access) {
  const uint16_t fault = access == DosAccess::write ? dosError::writeFault : dosError::readFault;
  switch (err) {
    case 0:
      return dosError::none;
    case ENOENT:
      return dosError::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return dosError::pathNotFound;
    case EMFILE:
    case ENFILE:
      return dosError::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    case EINVAL:
    case EAGAIN:
    case ENOTSUP:
    // Out of room outside a data write (a new entry, a new folder): DOS
    // refuses those as access denied; a data write comes back short instead.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return dosError::accessDenied;
    case EBADF:
      return dosError::invalidHandle;
    case ENOMEM:
      return dosError::insufficientMemory;
    case EXDEV:
      return dosError::notSameDevice;
    case EROFS:
      return dosError::writeProtect;
    // The medium or the remote folder behind the drive is gone.
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
    case EMEDIUMTYPE:
    case ESTALE:
    case ETIMEDOUT:
    case ENOTCONN:
    case EHOSTDOWN:
      return dosError::driveNotReady;
    case EIO:
    default:
      return fault;
  }
}

uint16_t dosErrorFromErrno(int err) { return dosErrorFromErrno(err, DosAccess::read); }

}  // namespace kf
