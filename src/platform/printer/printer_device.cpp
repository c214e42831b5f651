#include "platform/printer/printer_device.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kf {

namespace {
std::string describe(const char* what, int err) { return std::string(what) + ": " + std::strerror(err); }
}  // namespace

PrinterDevice::PrinterDevice(std::vector<std::string> environment, std::string startFolder, ChildOutput commandOutput)
    : environment_(std::move(environment)),
      startFolder_(std::move(startFolder)),
      commandOutput_(commandOutput),
      buffer_(new uint8_t[bufferSize]) {}

PrinterDevice::~PrinterDevice() {
  if (open_) close();
}

void PrinterDevice::useTarget(PrinterTarget target) {
  // From now on open keeps this target instead of choosing one from the environment.
  target_ = std::move(target);
  fixedTarget_ = true;
}

bool PrinterDevice::open() {
  if (open_) close();
  // A command or a FIFO that goes away must fail the write, not end the program.
  signal(SIGPIPE, SIG_IGN);
  if (!fixedTarget_) target_ = choosePrinterTarget(environment_, startFolder_);
  open_ = true;
  healthy_ = true;
  used_ = 0;
  failureReason_.clear();
  switch (target_.kind) {
    case PrinterTarget::Kind::standardOutput:
      fd_ = STDOUT_FILENO;
      break;
    case PrinterTarget::Kind::file:
      // Non-blocking, so that a FIFO without a reader fails instead of
      // waiting; a printer that is slow to take bytes is waited for in writeOut.
      fd_ = ::open(target_.where.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
      if (fd_ < 0) fail(describe(target_.where.c_str(), errno));
      break;
    case PrinterTarget::Kind::command:
      child_ = startCommand(target_.where, environment_, commandOutput_);
      if (!child_.running()) fail(describe(target_.where.c_str(), errno));
      fd_ = child_.stdinFd;
      break;
  }
  return healthy_;
}

void PrinterDevice::fail(const std::string& reason) {
  if (healthy_ && failureReason_.empty()) failureReason_ = reason;
  healthy_ = false;
  used_ = 0;
}

bool PrinterDevice::writeOut(const uint8_t* bytes, size_t count) {
  while (count > 0 && healthy_) {
    const ssize_t n = ::write(fd_, bytes, count);
    if (n > 0) {
      bytes += n;
      count -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitWritable(fd_, writeTimeoutMs)) fail("the printer takes no more bytes (time-out)");
    } else {
      fail(describe(target_.kind == PrinterTarget::Kind::command ? "printer command" : target_.where.c_str(),
                    n < 0 ? errno : EIO));
    }
  }
  return healthy_;
}

bool PrinterDevice::flush() {
  if (!healthy_) return false;
  const size_t count = used_;
  used_ = 0;
  return writeOut(buffer_.get(), count);
}

bool PrinterDevice::putSlow(uint8_t byte) {
  if (!healthy_ || !flush()) return false;
  buffer_[used_++] = byte;
  return true;
}

uint8_t* PrinterDevice::reserveSlow(size_t count) {
  if (!healthy_ || count > bufferSize || !flush()) return nullptr;
  return &buffer_[used_];
}

bool PrinterDevice::write(const uint8_t* bytes, size_t count) {
  if (!healthy_) return false;
  if (bufferSize - used_ >= count) {
    std::memcpy(&buffer_[used_], bytes, count);
    used_ += count;
    return true;
  }
  return flush() && writeOut(bytes, count);
}

bool PrinterDevice::disconnect() {
  bool ok = true;
  if (target_.kind == PrinterTarget::Kind::command) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (child_.running()) {
      const int status = reapChild(child_.pid, finishTimeoutMs);
      if (status != 0 && healthy_)
        fail(status > 0 ? "the printer command exited with status " + std::to_string(status)
                        : std::string("the printer command did not finish"));
      ok = status == 0;
    }
    child_ = {};
  } else if (target_.kind == PrinterTarget::Kind::file) {
    if (fd_ >= 0 && ::close(fd_) != 0) {
      fail(describe(target_.where.c_str(), errno));
      ok = false;
    }
    fd_ = -1;
  } else {
    fd_ = -1;
  }
  return ok;
}

bool PrinterDevice::close() {
  if (!open_) return false;
  flush();
  disconnect();
  const bool ok = healthy_;
  open_ = false;
  healthy_ = false;
  used_ = 0;
  return ok;
}

bool PrinterDevice::reopen() {
  if (open_) {
    // What is buffered belongs to the connection that failed: dropped.
    used_ = 0;
    healthy_ = false;
    disconnect();
    open_ = false;
  }
  return open();
}

}  // namespace kf
