/*
 * Takes DOS and host paths apart and puts host paths together, purely as text. splitOn does the
 * cutting for both kinds, with the separator test passed in. parseDosPath keeps "." and ".."
 * because the resolver has to check the folders they pass through, while normalizeHostPath folds
 * them away itself and rebuilds the path with joinHostPath.
 */
#include "hostfs/dos_paths.h"

namespace kf {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> splitOn(std::string_view s, bool (*separator)(char)) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the end so that the last part is closed like the others.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || separator(s[i])) {
      if (i > start) parts.emplace_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool isSlash(char c) { return c == '/'; }

}  // namespace

// "C:" gives drive 2, not absolute, no parts; "C:A\B" gives drive 2 with A and B below its current
// directory.
DosResult<DosPathSyntax> parseDosPath(std::string_view path) {
  DosPathSyntax out;
  if (path.size() >= 2 && path[1] == ':') {
    char letter = path[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return {{}, dosError::invalidDrive};
    out.drive = letter - 'A';
    path.remove_prefix(2);
  } else if (path.empty()) {
    return {{}, dosError::pathNotFound};
  }
  out.absolute = !path.empty() && isSeparator(path[0]);
  out.parts = splitOn(path, isSeparator);
  return {out, dosError::none};
}

// "C:\SUB\*.TXT" splits into "C:\SUB\" and "*.TXT", and "C:*.*" into "C:" and "*.*".
MaskSyntax splitMask(std::string_view mask) {
  size_t cut = 0;
  if (mask.size() >= 2 && mask[1] == ':') cut = 2;
  for (size_t i = cut; i < mask.size(); ++i)
    if (isSeparator(mask[i])) cut = i + 1;
  return {std::string(mask.substr(0, cut)), std::string(mask.substr(cut))};
}

std::string normalizeHostPath(std::string_view path) {
  if (path.empty() || path[0] != '/') return std::string(path);
  std::vector<std::string> kept;
  for (std::string& part : splitOn(path, isSlash)) {
    if (part == ".") continue;
    if (part == "..") {
      // At the root there is nothing to drop, so "/../a" is "/a".
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(std::move(part));
  }
  return joinHostPath("/", kept);
}

std::string joinHostPath(const std::string& root, const std::vector<std::string>& components, size_t count) {
  std::string out = root;
  for (size_t i = 0; i < count && i < components.size(); ++i) {
    if (out.empty() || out.back() != '/') out += '/';
    out += components[i];
  }
  return out;
}

std::string joinHostPath(const std::string& root, const std::vector<std::string>& components) {
  return joinHostPath(root, components, components.size());
}

std::string hostParent(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool hostComponentsBelow(const std::string& root, const std::string& path, std::vector<std::string>& components) {
  if (path.compare(0, root.size(), root) != 0) return false;
  std::string_view rest = std::string_view(path).substr(root.size());
  // Without this, root "/a/b" would claim "/a/bc". Root "/" is exempt because its slash is already
  // part of the prefix.
  if (root != "/" && !rest.empty() && rest[0] != '/') return false;
  components = splitOn(rest, isSlash);
  return true;
}

}  // namespace kf
