#pragma once
// Starting and reaping the helper processes of the printer: the command a
// job is piped into, and the spooler query. Nothing here waits without a
// bound, so a stuck command can never hang the program.
#include <sys/types.h>

#include <string>
#include <vector>

namespace kf {

struct ChildProcess {
  pid_t pid = -1;
  int stdinFd = -1;  // our end of the pipe into the child, or -1
  bool running() const { return pid > 0; }
};

// The full path of an executable named `name` on the PATH of `environment`,
// or "" when there is none. A name with a slash is taken as it is.
std::string findOnPath(const std::vector<std::string>& environment, const std::string& name);

// Where the standard output and error of a command go: nowhere, both to the
// program's standard error, both into pipes the program reads (capture), or
// the output to the program's standard output and the errors into a pipe.
enum class ChildOutput : unsigned char { discard, toStandardError, capture, captureErrors };

// Runs `/bin/sh -c command` with `environment`, its standard input the read
// end of a new pipe whose write end (non-blocking, close-on-exec) is
// returned. SIGPIPE is default in the child. pid -1 on failure (errno set).
ChildProcess startCommand(const std::string& command, const std::vector<std::string>& environment,
                          ChildOutput output);

// A print command: its input pipe and what the program watches it by.
struct PrinterCommand {
  pid_t pid = -1;
  int inputFd = -1;   // our end of the pipe into the command (non-blocking)
  int unreadFd = -1;  // a reading end kept here: what the command has not read yet
  int pidFd = -1;     // readable once the command has ended (-1 without pidfd)
  int outputFd = -1;  // the command's standard output when captured (non-blocking)
  int errorFd = -1;   // its standard error when captured (non-blocking)
  bool running() const { return pid > 0; }
};

// Runs `/bin/sh -c command` in a process group of its own (so that it can
// be ended with what it started), its standard input a pipe of
// `pipeBytes` (rounded up by the system) whose reading end is also kept
// here, so that the pipe never breaks under the program and the bytes the
// command left unread can be counted. pid -1 on failure (errno set).
PrinterCommand startPrinterCommand(const std::string& command, const std::vector<std::string>& environment,
                                   ChildOutput output, int pipeBytes);
// Closes every descriptor of the command (not the process).
void closeDescriptors(PrinterCommand& command);

// Whether the command has ended (and is reaped); `status` then holds its
// wait status. Never waits.
bool commandEnded(pid_t pid, int& status);

// Runs a program found on the PATH of `environment` with standard input
// from /dev/null and returns what it wrote on standard output (at most
// `maxBytes`), or nothing when it could not run, failed or took longer than
// `timeoutMs`.
bool captureOutput(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   int timeoutMs, std::string& output, size_t maxBytes = 4096);

// Waits up to `timeoutMs` for the child to end; a child still running then
// is killed. Returns its exit status (0 = success), or -1 when it was killed
// or died by a signal.
int reapChild(pid_t pid, int timeoutMs);

// The waiting of write(): blocks until `fd` can take more bytes, at most
// `timeoutMs`. False on a timeout or an error.
bool waitWritable(int fd, int timeoutMs);

}  // namespace kf
