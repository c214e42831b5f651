#pragma once
// What the file services take as a path: a DOS path as a user types it, or
// one entry of a folder named by its own host name.
#include <string>
#include <utility>

namespace kf {

class DosPath {
 public:
  // A typed path ("C:\DIR\NOTES.TXT", "..\X"): each component is matched
  // against the 8.3 names and the host names of its folder, ignoring case,
  // and one that matches nothing is taken as typed.
  DosPath(std::string typed) : text_(std::move(typed)) {}
  DosPath(const char* typed) : text_(typed) {}

  // The entry `hostName` of the folder that the typed path `folder` names
  // (empty: the current directory of the current drive). The name is taken
  // exactly as the folder holds it: never matched against aliases or other
  // letter cases and never read as path syntax, so that every name a folder
  // can hold (control characters, '\', ':', '*', '?' included) is reached,
  // and a name that differs from an existing one only in case is another
  // entry where the file system tells case apart.
  static DosPath entry(std::string folder, std::string hostName) {
    DosPath path(std::move(folder));
    path.hostName_ = std::move(hostName);
    path.isEntry_ = true;
    return path;
  }

  // The typed path, or the folder of an entry.
  const std::string& text() const { return text_; }
  bool isEntry() const { return isEntry_; }
  const std::string& hostName() const { return hostName_; }

 private:
  std::string text_;
  std::string hostName_;
  bool isEntry_ = false;
};

}  // namespace kf
