/*
 * Reads the drive setting into a map from letters to host folders, builds the drive table from
 * such a map and finds the drive that holds a given host folder. The constructor turns letters
 * into indexes from 0 for A, and count and placeOf then work on that table through mapped, so a
 * letter that was skipped there simply does not exist for them.
 */
#include "hostfs/drive_map.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "hostfs/dos_paths.h"

namespace kf {

namespace {

constexpr int driveC = 2;

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int driveOfLetter(char c) {
  if (c >= 'a' && c <= 'z') return c - 'a';
  if (c >= 'A' && c <= 'Z') return c - 'A';
  return -1;
}

std::string canonical(const std::string& path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

}  // namespace

DriveMap::DriveMap(const std::map<char, std::string>& roots) {
  for (const auto& [letter, folder] : roots) {
    int drive = driveOfLetter(letter);
    if (drive < 0 || folder.empty()) continue;
    roots_[drive] = normalizeHostPath(folder);
  }
  current_ = driveC;
  // With C: unmapped the scan goes upwards from A:, so the lowest mapped drive wins; with none
  // mapped, C: stays current.
  if (!mapped(driveC))
    for (int d = 0; d < letters; ++d)
      if (mapped(d)) {
        current_ = d;
        break;
      }
}

std::map<char, std::string> DriveMap::parseSetting(const char* value) {
  std::map<char, std::string> out;
  std::string_view rest = value ? std::string_view(value) : std::string_view();
  while (!rest.empty()) {
    size_t semicolon = rest.find(';');
    std::string_view item = trim(rest.substr(0, semicolon));
    // The rest moves on before the item is checked, so every continue below skips just that item.
    rest = semicolon == std::string_view::npos ? std::string_view() : rest.substr(semicolon + 1);
    // Splits at the first equals sign, so a folder name may itself contain one.
    size_t equals = item.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view letter = trim(item.substr(0, equals));
    if (letter.size() != 1) continue;
    int drive = driveOfLetter(letter[0]);
    std::string_view folder = trim(item.substr(equals + 1));
    if (drive < 0 || folder.empty() || folder[0] != '/') continue;
    // Letters are stored as capitals and a later item replaces an earlier one: "c=/a;C=/b" leaves
    // C: at /b.
    out[static_cast<char>('A' + drive)] = normalizeHostPath(folder);
  }
  // emplace adds C: only when the setting did not give it, so a null or empty setting yields C:
  // alone, at the host's root.
  out.emplace('C', "/");
  return out;
}

int DriveMap::count() const {
  // Unmapped letters below the highest one count too: with only E: mapped (index 4) the result is
  // 5.
  int highest = driveC;
  for (int d = 0; d < letters; ++d)
    if (mapped(d)) highest = std::max(highest, d);
  return highest + 1;
}

std::optional<DriveMap::Place> DriveMap::placeOf(const std::string& hostDirectory) const {
  // First as the names stand (a start folder reached through a link keeps the
  // names the user knows it by), then with every link resolved.
  for (bool resolved : {false, true}) {
    std::string target = resolved ? canonical(hostDirectory) : normalizeHostPath(hostDirectory);
    if (target.empty() || target[0] != '/') continue;
    std::optional<Place> best;
    size_t bestLength = 0;
    for (int d = 0; d < letters; ++d) {
      if (!mapped(d)) continue;
      // The root is resolved in the same pass as the target, since a resolved path would not match
      // a root still spelled through a link.
      std::string root = resolved ? canonical(*roots_[d]) : *roots_[d];
      if (root.empty()) continue;
      std::vector<std::string> components;
      if (!hostComponentsBelow(root, target, components)) continue;
      // With C: at / and D: at /home/u, the folder /home/u/x is found on D: as x. Of equal roots
      // the lowest letter wins, as only a longer one replaces it.
      if (!best || root.size() > bestLength) {
        best = Place{d, std::move(components)};
        bestLength = root.size();
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

}  // namespace kf
