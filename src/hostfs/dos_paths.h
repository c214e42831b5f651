#pragma once
// The syntax of DOS paths and of host paths, without touching the disk.
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/dos.h"

namespace kf {

// A DOS path taken apart: an optional "X:" prefix, whether it starts at the
// root, and its components between '\' or '/' (empty ones dropped; "." and
// ".." kept for the resolver).
struct DosPathSyntax {
  int drive = -1;  // 0 = A; -1 when the path names none
  bool absolute = false;
  std::vector<std::string> parts;
};
// Fails with path not found for an empty path and invalid drive for a
// non-letter before the colon.
DosResult<DosPathSyntax> parseDosPath(std::string_view path);

// Splits a find mask into its folder part (up to and including the last
// separator, with any drive prefix) and the wildcard pattern after it.
struct MaskSyntax {
  std::string folder;
  std::string pattern;
};
MaskSyntax splitMask(std::string_view mask);

// An absolute host path with "." and ".." resolved and no doubled or
// trailing '/' ("/" stays "/"); a relative path is returned as given.
std::string normalizeHostPath(std::string_view path);
// The host path of `components` below `root`.
std::string joinHostPath(const std::string& root, const std::vector<std::string>& components, size_t count);
std::string joinHostPath(const std::string& root, const std::vector<std::string>& components);
// The folder part of a host path ("/" for "/x").
std::string hostParent(const std::string& path);
// The components of `path` below `root` when `root` holds it (both normalized).
bool hostComponentsBelow(const std::string& root, const std::string& path, std::vector<std::string>& components);

}  // namespace kf
