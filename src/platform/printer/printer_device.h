#pragma once
// The printer: one connection per print job to a file or device, a shell
// command, or standard output. Bytes are gathered in a buffer and written in
// large blocks, so a byte costs a store, never a system call. A failure (the
// destination cannot be opened, a write error such as EPIPE, EIO or ENOSPC, a
// command that exits non-zero) sticks until the next open: every later byte
// fails too, as a printer that is off line does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer/child_process.h"
#include "platform/printer/printer_target.h"

namespace kf {

class PrinterDevice {
 public:
  static constexpr size_t bufferSize = 256 * 1024;
  // A printer that takes nothing for this long counts as failed.
  static constexpr int writeTimeoutMs = 30000;
  // How long a command may take to finish after its input has ended.
  static constexpr int finishTimeoutMs = 60000;

  // The destination is chosen again at every open (see choosePrinterTarget).
  PrinterDevice(std::vector<std::string> environment, std::string startFolder,
                ChildOutput commandOutput = ChildOutput::discard);
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Sends every job to `target` instead of choosing one.
  void useTarget(PrinterTarget target);

  // Starts a job. False when the destination cannot be opened; the device
  // is then failed until the next open.
  bool open();
  // Ends the job: writes what is buffered, closes, waits for the command.
  // False when any of it failed or the job had already failed.
  bool close();
  // After a failure: drops what is buffered and starts a new connection.
  bool reopen();
  // Writes what is buffered now. False when the job has failed.
  bool flush();

  // One byte. False when the job has failed (the byte is lost).
  bool put(uint8_t byte) {
    if (used_ < bufferSize && healthy_) {
      buffer_[used_++] = byte;
      return true;
    }
    return putSlow(byte);
  }
  bool write(const uint8_t* bytes, size_t count);
  // Room for `count` bytes (at most bufferSize) at the end of the buffer, or
  // nullptr when the job has failed; `commit` then says how many were used.
  uint8_t* reserve(size_t count) {
    if (bufferSize - used_ >= count && healthy_) return &buffer_[used_];
    return reserveSlow(count);
  }
  void commit(size_t count) { used_ += count; }

  bool isOpen() const { return open_; }
  bool failed() const { return open_ && !healthy_; }
  const std::string& failureReason() const { return failureReason_; }
  const PrinterTarget& target() const { return target_; }

 private:
  bool putSlow(uint8_t byte);
  uint8_t* reserveSlow(size_t count);
  bool writeOut(const uint8_t* bytes, size_t count);
  void fail(const std::string& reason);
  // Closes the connection; the result of the command or of close().
  bool disconnect();

  std::vector<std::string> environment_;
  std::string startFolder_;
  ChildOutput commandOutput_;
  bool fixedTarget_ = false;
  PrinterTarget target_;

  std::unique_ptr<uint8_t[]> buffer_;
  size_t used_ = 0;
  bool open_ = false;
  bool healthy_ = false;
  int fd_ = -1;
  ChildProcess child_;
  std::string failureReason_;
};

}  // namespace kf
