#pragma once
// Standard output of the command line, checked: every write and the final
// close are looked at, so that output cut short (a full disk, a closed
// descriptor) ends the run with a message and status 1 instead of passing
// for done.
#include <array>
#include <ostream>
#include <streambuf>

namespace kf {

// A stream buffer that writes to a descriptor with write(2) and keeps the
// cause of the first failure.
class CheckedOutput : public std::streambuf {
 public:
  explicit CheckedOutput(int fd) : fd_(fd) {}
  ~CheckedOutput() override { finish(); }
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  // Writes what is buffered and closes the descriptor (once): 0, or the
  // errno of the first write or of the close that failed.
  int finish();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool writeOut(const char* data, size_t size);
  bool flushBuffer();

  int fd_;
  int error_ = 0;
  bool finished_ = false;
  std::array<char, 4096> buffer_{};
  size_t used_ = 0;
};

// The run's status once its output is finished: a write error is said as
// "kestrafon: write error: CAUSE" and makes a status of 0 into 1; a reader
// that went away (EPIPE) gives closedPipe, for the caller to end quietly as
// a filter does.
int statusAfterOutput(int status, int writeError, int closedPipe, std::ostream& err);

// Standard input, output and error that are closed at start are opened on
// /dev/null the way that fails (output read-only, input write-only): no file
// the program opens takes their numbers and gets what was meant for them,
// and a write to a closed standard output still fails as it would.
void reserveStandardDescriptors();

}  // namespace kf
