/*
 * Maps a DOS extended error code to a fixed text; the results are string literals, so callers
 * never free them, and an unlisted code gives null, to be tested before printing.
 */
#include "browser/error_messages.h"

#include "hostfs/dos.h"

namespace kf {

const char* extendedErrorMessage(uint16_t extendedError) {
  switch (extendedError) {
    case dosError::fileNotFound: return "Can't find file!";
    case dosError::pathNotFound: return "Path not found!";
    case dosError::accessDenied: return "No Access";
    case dosError::invalidDrive: return "Incorrect Drive";
    case dosError::writeProtect: return "Write Protect!";
    case dosError::driveNotReady: return "Drive not ready!";
    case dosError::writeFault: return "Write Fault!";
    default: return nullptr;
  }
}

}  // namespace kf
