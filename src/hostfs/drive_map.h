#pragma once
// Drive letters mapped to host folders, the current drive and one current
// directory per drive (kept as host names below the drive's folder).
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kf {

class DriveMap {
 public:
  static constexpr int letters = 26;

  // `roots` maps 'A'..'Z' to host folders; other keys are ignored. The
  // current drive starts as C: when mapped, else the lowest mapped drive;
  // every current directory starts at its drive's root.
  explicit DriveMap(const std::map<char, std::string>& roots);

  static std::map<char, std::string> parseSetting(const char* value);

  // The highest mapped letter as a count of drives (C: gives 3), at least 3.
  int count() const;
  bool exists(int drive) const { return drive >= 0 && drive < count(); }
  bool mapped(int drive) const { return drive >= 0 && drive < letters && roots_[drive].has_value(); }
  const std::string& root(int drive) const { return *roots_[drive]; }

  int current() const { return current_; }
  void setCurrent(int drive) { current_ = drive; }
  const std::vector<std::string>& directory(int drive) const { return directories_[drive]; }
  void setDirectory(int drive, std::vector<std::string> components) { directories_[drive] = std::move(components); }

  // The mapped drive whose folder is the longest prefix of `hostDirectory`
  // and the host names below it; nullopt when none holds it.
  struct Place {
    int drive;
    std::vector<std::string> components;
  };
  std::optional<Place> placeOf(const std::string& hostDirectory) const;

 private:
  std::array<std::optional<std::string>, letters> roots_;
  std::array<std::vector<std::string>, letters> directories_;
  int current_ = 2;
};

}  // namespace kf
