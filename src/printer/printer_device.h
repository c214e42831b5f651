#pragma once
// The printer: one connection per print job to a file or device, a shell
// command, or standard output. Bytes are gathered in a buffer, so a byte
// costs a store, never a system call. The destination is written without
// blocking: writeSome() hands over what it takes now, and waits() names what
// to wait on (with the keyboard) when it takes no more. The blocking calls
// (flush, close) are for the command-line print, which has no keyboard.
//
// A failure (the destination cannot be opened, a write error such as EIO or
// ENOSPC, a command that ends before the job does or exits non-zero, a
// destination that takes no byte for stallTimeoutMs) sticks until the next
// open: every later byte fails too, as a printer that is off line does.
// failureReason() says what happened, once, in words for the user.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/device_wait.h"
#include "hostfs/pending_file.h"
#include "printer/child_process.h"
#include "printer/command_reaper.h"
#include "printer/job_renderer.h"
#include "printer/printer_target.h"

namespace kf {

class PrinterDevice {
 public:
  static constexpr size_t bufferSize = 256 * 1024;
  // A printer that takes nothing for this long counts as failed.
  static constexpr int stallTimeoutMs = 30000;
  // How long the command-line print waits for a command to finish after its
  // input has ended.
  static constexpr int finishTimeoutMs = 60000;
  // The pipe into a command: about a page, so that a command that stops
  // reading is noticed on the page where it stopped.
  static constexpr int commandPipeBytes = 4096;

  // The destination is chosen again at every open (see choosePrinterTarget).
  PrinterDevice(std::vector<std::string> environment, std::string startFolder,
                ChildOutput commandOutput = ChildOutput::capture);
  ~PrinterDevice();
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Sends every job to `target` instead of choosing one.
  void useTarget(PrinterTarget target);
  // Renders the jobs of targets that take pages or text (PrinterTarget::pdf,
  // ::text): each connection gets a renderer of its own, so one job is one
  // document.
  void setRendererFactory(JobRendererFactory factory) { rendererFactory_ = std::move(factory); }
  bool rendersPages() const { return renderer_ != nullptr; }
  // Tells the renderer whether the text that follows is UTF-8; nothing for
  // a raw target.
  void markText(bool utf8);
  // Tells the renderer whether the pages end where the job counts them
  // (JobRenderer::countedPages), and where it counted the end of one, in
  // order with the bytes put so far; nothing for a raw target, whose bytes
  // stay as they are.
  void markCountedPages(bool counted);
  void markPageEnd() {
    if (renderer_) markPageEndSlow();
  }
  // Ends the document of a rendering target, so that its last bytes are
  // buffered for the last writes; nothing for a raw target. The job's own
  // bytes must all have been put before.
  void endDocument();
  // For tests of a stuck printer: how long it may take no byte.
  void setStallTimeoutMs(int ms) { stallMs_ = ms; }

  // Starts a job. False when the destination cannot be opened; the device
  // is then failed until the next open.
  bool open();
  // Ends the job, blocking: writes what is buffered (a destination that
  // takes no byte for the stall time fails), ends the input and waits for
  // the command up to finishTimeoutMs. False when any of it failed.
  bool close();
  // Ends the job after the caller has written out what it could: what is
  // still buffered is lost (a failure, unless the job was abandoned), the
  // input ends, and the command gets `graceMs` to exit. A command still
  // running then is left to finish in the background when it has read the
  // whole job, and is ended otherwise. Never waits longer than graceMs plus
  // a moment.
  bool finish(int graceMs);
  // Gives the job up: what is buffered is dropped, and finish() ends the
  // command rather than wait for it, without calling that a failure.
  void abandon();
  // After a failure: drops what is buffered and starts a new connection.
  bool reopen();
  // Writes what is buffered now, blocking. False when the job has failed.
  bool flush();

  // Hands over what the destination takes now, without waiting; notices a
  // command that has ended and a destination stalled past the stall time.
  // False when the job has failed.
  bool writeSome();
  // Bytes buffered and not yet written.
  size_t pending() const { return used_ - start_ + rendered_.size() - renderedStart_; }
  // What to wait on when the destination takes no more (or a command is
  // running): empty when there is nothing to wait for.
  std::vector<DeviceWait> waits() const;
  // How long a wait may last: until the stall time runs out.
  int waitLimitMs() const;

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
  // Why the last job failed; kept after the job ends, until the next open.
  const std::string& failureReason() const { return failureReason_; }
  const PrinterTarget& target() const { return target_; }
  // The system error of the write that failed the job, 0 for other causes.
  int failureErrno() const { return failureErrno_; }
  // The request id the spooler gave the last job ("q1-7"), if it said one.
  const std::string& requestId() const { return requestId_; }
  // The process of the last job's command (-1 for other destinations).
  pid_t commandPid() const { return lastCommandPid_; }
  // Commands left to finish or being ended.
  size_t commandsInBackground() const { return reaper_.held(); }
  // Reaps background commands that have ended. Never waits.
  void reapBackground() { reaper_.reap(); }

 private:
  bool putSlow(uint8_t byte);
  void markPageEndSlow();
  uint8_t* reserveSlow(size_t count);
  // Moves the unwritten bytes to the front of the buffer.
  void compact();
  // One non-blocking write of what is buffered: false on a failure.
  bool writeNow();
  // Writes data[start, end) without blocking, moving `start` on.
  void writeFrom(const uint8_t* data, size_t& start, size_t end);
  // Passes the job bytes buffered so far through the renderer.
  void renderBuffered();
  // Rendered pages are waiting beyond a buffer's worth: time to wait for
  // the destination rather than render more.
  bool renderedBacklog() const { return rendered_.size() - renderedStart_ > bufferSize; }
  bool writeOut(const uint8_t* bytes, size_t count);
  void fail(const std::string& reason);
  void readCommandOutput();
  // Notices the command's end during the job.
  void checkCommand();
  bool stalled() const;
  // "<what>exit status N: <the first line of its error output>".
  std::string commandFailure(const std::string& what) const;
  size_t unreadBytes() const;
  void openFile();
  // Opens the temporary of a document file; false when the target is to
  // be opened as it is.
  bool openPendingDocument();

  std::vector<std::string> environment_;
  std::string startFolder_;
  ChildOutput commandOutput_;
  bool fixedTarget_ = false;
  PrinterTarget target_;
  int stallMs_ = stallTimeoutMs;

  JobRendererFactory rendererFactory_;
  std::unique_ptr<JobRenderer> renderer_;
  bool documentEnded_ = false;
  bool endingDocument_ = false;  // inside the renderer's finish
  std::vector<uint8_t> rendered_;  // the renderer's output not yet written
  size_t renderedStart_ = 0;

  std::unique_ptr<uint8_t[]> buffer_;
  size_t start_ = 0;
  size_t used_ = 0;
  bool open_ = false;
  bool healthy_ = false;
  bool abandoned_ = false;
  int fd_ = -1;
  PendingFile document_;  // a document file until the job is whole
  unsigned documentMode_ = 0;
  uint64_t waitingSinceMs_ = 0;  // when the destination last refused bytes, 0 while it takes them

  PrinterCommand command_;
  bool commandDone_ = false;
  int commandStatus_ = 0;  // wait status once done
  std::string commandOut_;
  std::string commandErr_;

  std::string failureReason_;
  int failureErrno_ = 0;
  std::string requestId_;
  pid_t lastCommandPid_ = -1;
  CommandReaper reaper_;
};

}  // namespace kf
