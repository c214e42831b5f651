#include "printer/printer_device.h"

#include "hostfs/host_location.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace kf {

namespace {
constexpr size_t keptOutputBytes = 4096;  // of what a command says, the start is kept
constexpr int noPidFdPollMs = 100;        // without a pidfd, a command's end is looked for this often

std::string describe(const std::string& what, int err) { return what + ": " + std::strerror(err); }

// How a failure names the destination: a command by `command`, standard
// output (which has no path) by that name.
std::string destinationName(const PrinterTarget& target, const char* command) {
  switch (target.kind) {
    case PrinterTarget::Kind::command:
      return command;
    case PrinterTarget::Kind::standardOutput:
      return "standard output";
    case PrinterTarget::Kind::file:
      break;
  }
  return target.where;
}

uint64_t nowMs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

std::string statusText(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// The first line that says something, without its line end.
std::string firstLine(const std::string& text) {
  size_t from = 0;
  while (from < text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (!line.empty()) return line;
    from = end + 1;
  }
  return {};
}

// What lp and lpr say on success: "request id is q1-7 (1 file(s))".
std::string requestIdIn(const std::string& text) {
  const std::string marker = "request id is ";
  const size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  const size_t from = at + marker.size();
  size_t end = from;
  while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\r') ++end;
  return text.substr(from, end - from);
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads what there is now; false at the end (or on an error).
bool drainInto(int fd, std::string& kept) {
  char chunk[1024];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n > 0) {
      if (kept.size() < keptOutputBytes)
        kept.append(chunk, std::min(static_cast<size_t>(n), keptOutputBytes - kept.size()));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}
}  // namespace

PrinterDevice::PrinterDevice(std::vector<std::string> environment, std::string startFolder, ChildOutput commandOutput)
    : environment_(std::move(environment)),
      startFolder_(std::move(startFolder)),
      commandOutput_(commandOutput),
      buffer_(new uint8_t[bufferSize]) {}

PrinterDevice::~PrinterDevice() {
  if (open_) {
    abandon();
    finish(0);
  }
}

void PrinterDevice::useTarget(PrinterTarget target) {
  target_ = std::move(target);
  fixedTarget_ = true;
}

void PrinterDevice::openFile() {
  // Non-blocking, so that a FIFO without a reader fails instead of waiting
  // and a slow device never holds a write.
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  // Raw bytes are added to what the file holds, as a printer adds sheets; a
  // document is whole only alone, so each job's PDF replaces the last.
  flags |= target_.pdf ? O_TRUNC : O_APPEND;
  if (target_.pdf && openPendingDocument()) return;
  if (target_.implicit) flags |= O_NOFOLLOW;
  fd_ = ::open(target_.where.c_str(), flags, 0666);
  if (fd_ < 0) {
    if (target_.implicit && errno == ELOOP)
      fail(target_.where + " is a symbolic link: not printed into");
    else
      fail(describe(target_.where, errno));
    return;
  }
  if (!target_.implicit) return;
  // Nobody named this file: it is the user's own, made by this program, or
  // it is not used.
  struct stat st {};
  if (fstat(fd_, &st) != 0) {
    fail(describe(target_.where, errno));
  } else if (!S_ISREG(st.st_mode)) {
    fail(target_.where + " is not a regular file: not printed into");
  } else if (st.st_uid != geteuid()) {
    fail(target_.where + " belongs to another user: not printed into");
  }
  if (!healthy_) closeFd(fd_);
}

bool PrinterDevice::openPendingDocument() {
  // A document file is written beside the one it replaces and takes its
  // name only when the job is whole: a failed or killed job leaves the last
  // document as it was. A link is followed to its file; what is not a
  // plain file (a device, a FIFO) is written as it is.
  std::string path = target_.where;
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return false;
    path = real;
    std::free(real);
  }
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return false;
  if (exists && ::access(path.c_str(), W_OK) != 0) return false;  // the open reports it
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd < 0) return false;
  const bool opened = document_.open(folderFd, slash == std::string::npos ? path : path.substr(slash + 1));
  ::close(folderFd);
  if (!opened) return false;
  documentMode_ = exists ? (st.st_mode & 07777) : (0666 & ~processUmask());
  fd_ = document_.fd();
  return true;
}

bool PrinterDevice::open() {
  if (open_) close();
  reaper_.reap();
  // A command or a FIFO that goes away must fail the write, not end the program.
  signal(SIGPIPE, SIG_IGN);
  if (!fixedTarget_) target_ = choosePrinterTarget(environment_, startFolder_);
  open_ = true;
  healthy_ = true;
  abandoned_ = false;
  start_ = used_ = 0;
  waitingSinceMs_ = 0;
  failureReason_.clear();
  failureErrno_ = 0;
  requestId_.clear();
  commandOut_.clear();
  commandErr_.clear();
  commandDone_ = false;
  commandStatus_ = 0;
  lastCommandPid_ = -1;
  rendered_.clear();
  renderedStart_ = 0;
  documentEnded_ = false;
  renderer_.reset();
  if ((target_.pdf || target_.text) && rendererFactory_)
    renderer_ = rendererFactory_([this](const uint8_t* bytes, size_t count) {
      rendered_.insert(rendered_.end(), bytes, bytes + count);
      // What a renderer writes as it ends its document (the fonts, the
      // table of a long document's objects) goes out as it comes, so that
      // it is never held whole.
      if (endingDocument_ && renderedBacklog()) flush();
      return healthy_;
    }, target_);
  if (renderer_ && !renderer_->refusal().empty()) fail(renderer_->refusal());
  switch (target_.kind) {
    case PrinterTarget::Kind::standardOutput:
      fd_ = STDOUT_FILENO;
      break;
    case PrinterTarget::Kind::file:
      openFile();
      break;
    case PrinterTarget::Kind::command:
      command_ = startPrinterCommand(target_.where, environment_, commandOutput_, commandPipeBytes);
      lastCommandPid_ = command_.pid;
      if (!command_.running()) fail(describe("the printer command cannot start", errno));
      fd_ = command_.inputFd;
      break;
  }
  return healthy_;
}

void PrinterDevice::fail(const std::string& reason) {
  if (healthy_ && failureReason_.empty()) failureReason_ = reason;
  healthy_ = false;
  start_ = used_ = 0;
  rendered_.clear();
  renderedStart_ = 0;
}

std::string PrinterDevice::commandFailure(const std::string& what) const {
  std::string text = what + statusText(commandStatus_);
  const std::string said = firstLine(commandErr_);
  if (!said.empty()) text += ": " + said;
  return text;
}

void PrinterDevice::readCommandOutput() {
  if (command_.outputFd >= 0 && !drainInto(command_.outputFd, commandOut_)) closeFd(command_.outputFd);
  if (command_.errorFd >= 0 && !drainInto(command_.errorFd, commandErr_)) closeFd(command_.errorFd);
}

size_t PrinterDevice::unreadBytes() const {
  int count = 0;
  if (command_.unreadFd < 0 || ioctl(command_.unreadFd, FIONREAD, &count) != 0) return 0;
  return count > 0 ? static_cast<size_t>(count) : 0;
}

void PrinterDevice::checkCommand() {
  if (target_.kind != PrinterTarget::Kind::command || !command_.running()) return;
  if (!commandDone_) {
    readCommandOutput();
    if (!commandEnded(command_.pid, commandStatus_)) return;
    commandDone_ = true;
    readCommandOutput();
  }
  // A command that read everything sent so far is judged when the job
  // ends, or when the next bytes find nobody to read them.
  if (open_ && healthy_ && !abandoned_ && (pending() > 0 || unreadBytes() > 0))
    fail(commandFailure("ended early, "));
}

bool PrinterDevice::stalled() const {
  return waitingSinceMs_ != 0 && nowMs() - waitingSinceMs_ >= static_cast<uint64_t>(stallMs_);
}

void PrinterDevice::writeFrom(const uint8_t* data, size_t& start, size_t end) {
  while (start < end && healthy_) {
    const ssize_t n = ::write(fd_, data + start, end - start);
    if (n > 0) {
      start += static_cast<size_t>(n);
      waitingSinceMs_ = 0;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (waitingSinceMs_ == 0) waitingSinceMs_ = nowMs();
      break;
    } else {
      if (healthy_) failureErrno_ = n < 0 ? errno : EIO;
      fail(describe(destinationName(target_, "printer command"), n < 0 ? errno : EIO));
    }
  }
}

void PrinterDevice::renderBuffered() {
  if (!renderer_ || start_ == used_) return;
  renderer_->take(&buffer_[start_], used_ - start_);
  start_ = used_ = 0;
}

bool PrinterDevice::writeNow() {
  if (renderer_) {
    renderBuffered();
    writeFrom(rendered_.data(), renderedStart_, rendered_.size());
    if (renderedStart_ == rendered_.size()) {
      rendered_.clear();
      renderedStart_ = 0;
    }
    return healthy_;
  }
  writeFrom(buffer_.get(), start_, used_);
  if (start_ == used_) start_ = used_ = 0;
  return healthy_;
}

void PrinterDevice::markText(bool utf8) {
  if (!renderer_ || !healthy_) return;
  renderBuffered();
  renderer_->textIsUtf8(utf8);
}

void PrinterDevice::markCountedPages(bool counted) {
  if (!renderer_ || !healthy_) return;
  renderBuffered();
  renderer_->countedPages(counted);
}

void PrinterDevice::markPageEndSlow() {
  if (!healthy_) return;
  renderBuffered();
  renderer_->pageEnd();
}

void PrinterDevice::endDocument() {
  if (!renderer_ || documentEnded_ || !healthy_) return;
  renderBuffered();
  documentEnded_ = true;
  endingDocument_ = true;
  const bool finished = renderer_->finish();
  endingDocument_ = false;
  if (!finished && healthy_) fail(destinationName(target_, target_.where.c_str()) + ": the pages could not be made");
}

bool PrinterDevice::writeSome() {
  if (!healthy_) return false;
  writeNow();
  checkCommand();
  if (healthy_ && pending() > 0 && stalled())
    fail(destinationName(target_, "the printer command") +
         " took no byte for " + std::to_string(stallMs_ / 1000) + " s");
  return healthy_;
}

std::vector<DeviceWait> PrinterDevice::waits() const {
  std::vector<DeviceWait> w;
  if (!open_) return w;
  if (healthy_ && fd_ >= 0 && pending() > 0) w.push_back({fd_, POLLOUT});
  if (command_.pidFd >= 0 && !commandDone_) w.push_back({command_.pidFd, POLLIN});
  if (command_.outputFd >= 0) w.push_back({command_.outputFd, POLLIN});
  if (command_.errorFd >= 0) w.push_back({command_.errorFd, POLLIN});
  return w;
}

int PrinterDevice::waitLimitMs() const {
  int limit = stallMs_;
  if (waitingSinceMs_ != 0) {
    const uint64_t waited = nowMs() - waitingSinceMs_;
    limit = waited >= static_cast<uint64_t>(stallMs_) ? 0 : static_cast<int>(stallMs_ - waited);
  }
  if (command_.running() && !commandDone_ && command_.pidFd < 0) limit = std::min(limit, noPidFdPollMs);
  return limit;
}

bool PrinterDevice::writeOut(const uint8_t* bytes, size_t count) {
  // The blocking road: the buffer's own bytes first, then these.
  if (!flush()) return false;
  while (count > 0 && healthy_) {
    const size_t part = std::min(count, bufferSize);
    std::memcpy(buffer_.get(), bytes, part);
    used_ = part;
    bytes += part;
    count -= part;
    if (!flush()) return false;
  }
  return healthy_;
}

bool PrinterDevice::flush() {
  while (healthy_) {
    if (!writeSome()) break;
    if (pending() == 0) break;
    const std::vector<DeviceWait> w = waits();
    pollDevices(w, waitLimitMs());
  }
  return healthy_;
}

void PrinterDevice::compact() {
  if (start_ == 0) return;
  std::memmove(buffer_.get(), &buffer_[start_], used_ - start_);
  used_ -= start_;
  start_ = 0;
}

bool PrinterDevice::putSlow(uint8_t byte) {
  if (!healthy_) return false;
  writeNow();
  if (renderedBacklog() && !flush()) return false;
  compact();
  if (used_ == bufferSize && !flush()) return false;
  if (!healthy_) return false;
  buffer_[used_++] = byte;
  return true;
}

uint8_t* PrinterDevice::reserveSlow(size_t count) {
  if (!healthy_ || count > bufferSize) return nullptr;
  writeNow();
  if (renderedBacklog() && !flush()) return nullptr;
  compact();
  if (bufferSize - used_ < count && !flush()) return nullptr;
  return healthy_ ? &buffer_[used_] : nullptr;
}

bool PrinterDevice::write(const uint8_t* bytes, size_t count) {
  if (!healthy_) return false;
  if (bufferSize - used_ >= count) {
    std::memcpy(&buffer_[used_], bytes, count);
    used_ += count;
    return true;
  }
  compact();
  if (bufferSize - used_ >= count) {
    std::memcpy(&buffer_[used_], bytes, count);
    used_ += count;
    return true;
  }
  return writeOut(bytes, count);
}

void PrinterDevice::abandon() {
  if (!open_) return;
  abandoned_ = true;
  start_ = used_ = 0;
  rendered_.clear();
  renderedStart_ = 0;
}

bool PrinterDevice::finish(int graceMs) {
  if (!open_) return false;
  if (!abandoned_) endDocument();
  if (healthy_) writeNow();
  if (healthy_ && pending() > 0 && !abandoned_)
    fail(destinationName(target_, "the printer command") +
         " did not take the end of the job");
  start_ = used_ = 0;
  switch (target_.kind) {
    case PrinterTarget::Kind::command: {
      closeFd(command_.inputFd);
      fd_ = -1;
      if (command_.running() && !commandDone_) {
        // Only a job handed over whole is waited for.
        if (abandoned_ || !healthy_) graceMs = 0;
        const uint64_t deadline = nowMs() + static_cast<uint64_t>(std::max(graceMs, 0));
        for (;;) {
          readCommandOutput();
          if (commandEnded(command_.pid, commandStatus_)) {
            commandDone_ = true;
            break;
          }
          const uint64_t now = nowMs();
          if (now >= deadline) break;
          uint64_t waitMs = deadline - now;
          if (command_.pidFd < 0 && waitMs > static_cast<uint64_t>(noPidFdPollMs)) waitMs = noPidFdPollMs;
          pollDevices(waits(), static_cast<int>(waitMs));
        }
      }
      readCommandOutput();
      const size_t unread = unreadBytes();
      if (commandDone_) {
        if (healthy_ && !abandoned_) {
          if (!(WIFEXITED(commandStatus_) && WEXITSTATUS(commandStatus_) == 0))
            fail(commandFailure(""));
          else if (unread > 0)
            fail(commandFailure(std::to_string(unread) + " bytes of the job unread, "));
        }
        closeFd(command_.pidFd);
      } else if (abandoned_ || !healthy_ || unread > 0) {
        if (healthy_ && !abandoned_) fail("the printer command did not read the end of the job");
        reaper_.end(command_.pid, command_.pidFd);
        command_.pidFd = -1;
      } else {
        // It has the whole job and is still at work (a spooler sending it
        // on): it finishes by itself.
        reaper_.adopt(command_.pid, command_.pidFd);
        command_.pidFd = -1;
      }
      if (healthy_) requestId_ = requestIdIn(commandOut_);
      closeDescriptors(command_);
      command_ = {};
      break;
    }
    case PrinterTarget::Kind::file:
      if (document_.active()) {
        if (healthy_ && !abandoned_ && !document_.commit(documentMode_)) fail(describe(target_.where, errno));
        document_.discard();
      } else if (fd_ >= 0 && ::close(fd_) != 0 && healthy_ && !abandoned_) {
        fail(describe(target_.where, errno));
      }
      fd_ = -1;
      break;
    case PrinterTarget::Kind::standardOutput:
      fd_ = -1;
      break;
  }
  const bool ok = healthy_;
  open_ = false;
  healthy_ = false;
  renderer_.reset();
  return ok;
}

bool PrinterDevice::close() {
  if (!open_) return false;
  endDocument();
  flush();
  return finish(finishTimeoutMs);
}

bool PrinterDevice::reopen() {
  if (open_) {
    // What is buffered belongs to the connection that failed: dropped.
    abandon();
    finish(0);
  }
  return open();
}

}  // namespace kf
