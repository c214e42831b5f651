#pragma once
// A file written beside the one it is to become and put in its place only
// when complete: until then the old file (or no file) is what its name
// shows, and a run that dies leaves nothing under that name.
#include <string>

namespace kf {

class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile() { discard(); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Starts the file that is to become `folderFd`/`name` (a name in that
  // folder). The data goes to an unnamed file where the file system can
  // make one, else to a hidden temporary that a termination signal
  // removes. False with errno set when neither can be made.
  bool open(int folderFd, const std::string& name);
  bool active() const { return fd_ >= 0; }
  int fd() const { return fd_; }

  // Makes the data durable and puts it in place of the file: the new file
  // has `mode`. False with errno set when any step failed; the temporary
  // is then gone and the old file is as it was.
  bool commit(unsigned mode);
  // Gives the file up: nothing of it stays.
  void discard();

 private:
  int folderFd_ = -1;
  int fd_ = -1;
  std::string name_;
  std::string temporary_;  // empty while the file is unnamed
  int slot_ = -1;
};

}  // namespace kf
