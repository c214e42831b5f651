/*
 * Gathers small writes in a fixed buffer and hands them to write(2), looping until short writes
 * are complete. The first failure stays in error_ and stops all later writing, so finish() can
 * still report its cause. The free functions turn that cause into an exit status and fill closed
 * descriptors 0 to 2.
 */
#include "cli/checked_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kf {

bool CheckedOutput::writeOut(const char* data, size_t size) {
  while (size > 0 && error_ == 0) {
    const ssize_t n = ::write(fd_, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A result of 0 for a non-empty write sets no errno and would loop forever, so it counts as
      // EIO.
      error_ = n < 0 ? errno : EIO;
      break;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return error_ == 0;
}

bool CheckedOutput::flushBuffer() {
  const size_t size = used_;
  used_ = 0;
  return writeOut(buffer_.data(), size);
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return flushBuffer() ? 0 : traits_type::eof();
  if (used_ == buffer_.size() && !flushBuffer()) return traits_type::eof();
  buffer_[used_++] = traits_type::to_char_type(c);
  return c;
}

std::streamsize CheckedOutput::xsputn(const char* s, std::streamsize n) {
  if (n <= 0) return 0;
  const size_t size = static_cast<size_t>(n);
  if (used_ + size <= buffer_.size()) {
    std::memcpy(buffer_.data() + used_, s, size);
    used_ += size;
    return n;
  }
  // The buffered bytes go out first to keep the order.
  if (!flushBuffer() || !writeOut(s, size)) return 0;
  return n;
}

int CheckedOutput::sync() { return flushBuffer() ? 0 : -1; }

int CheckedOutput::finish() {
  // The destructor calls this again; a second close could hit a reused descriptor number.
  if (finished_) return error_;
  finished_ = true;
  flushBuffer();
  // A file system may report a failed write only at the close.
  if (::close(fd_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
  return error_;
}

int statusAfterOutput(int status, int writeError, int closedPipe, std::ostream& err) {
  if (writeError == 0) return status;
  if (writeError == EPIPE) return closedPipe;
  err << "kestrafon: write error: " << std::strerror(writeError) << "\n";
  return status == 0 ? 1 : status;
}

void reserveStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    // open takes the lowest free number, normally fd itself, since the lower ones are already
    // filled.
    if (opened >= 0 && opened != fd) {
      ::dup2(opened, fd);
      ::close(opened);
    }
  }
}

}  // namespace kf
