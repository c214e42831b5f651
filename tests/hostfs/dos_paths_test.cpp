/*
 * Checks how DOS paths and search masks are split, how host paths are tidied and how the drive
 * setting becomes a map of drives. The tests set up no host files: they pass strings in and
 * compare what comes back, mostly from tables of cases that print the failing input.
 */
#include "hostfs/dos_paths.h"

#include <gtest/gtest.h>

#include "hostfs/dos.h"

namespace kf {
namespace {

TEST(DosPaths, TakesPathsApart) {
  struct Case {
    const char* path;
    uint16_t error;
    // Counts from 0 for A:, so "C:" gives 2 and "d:" gives 3; -1 means that the path names no
    // drive.
    int drive;
    bool absolute;
    std::vector<std::string> parts;
  } cases[] = {
      {"FILE.TXT", 0, -1, false, {"FILE.TXT"}},
      {"\\SUB\\FILE.TXT", 0, -1, true, {"SUB", "FILE.TXT"}},
      {"d:/sub//x/", 0, 3, true, {"sub", "x"}},
      {"C:..\\A", 0, 2, false, {"..", "A"}},
      {"C:", 0, 2, false, {}},
      {"\\", 0, -1, true, {}},
      {"", dosError::pathNotFound, -1, false, {}},
      {"1:\\X", dosError::invalidDrive, -1, false, {}},
  };
  for (const Case& c : cases) {
    DosResult<DosPathSyntax> r = parseDosPath(c.path);
    EXPECT_EQ(r.error, c.error) << c.path;
    // A failed parse has no value to compare, so the other columns of such a row are not checked.
    if (!r.ok()) continue;
    EXPECT_EQ(r.value.drive, c.drive) << c.path;
    EXPECT_EQ(r.value.absolute, c.absolute) << c.path;
    EXPECT_EQ(r.value.parts, c.parts) << c.path;
  }
}

TEST(DosPaths, SplitsMasksAtTheLastSeparator) {
  struct Case {
    const char* mask;
    const char* folder;
    const char* pattern;
  } cases[] = {
      {"*.*", "", "*.*"}, {"C:*.TXT", "C:", "*.TXT"}, {"C:\\SUB\\*.*", "C:\\SUB\\", "*.*"}, {"a/b/?", "a/b/", "?"}, {"SUB\\", "SUB\\", ""},
  };
  // Folder and pattern joined give the mask back: the separator or drive colon stays with the
  // folder, as in "C:" and "*.TXT".
  for (const Case& c : cases) {
    MaskSyntax m = splitMask(c.mask);
    EXPECT_EQ(m.folder, c.folder) << c.mask;
    EXPECT_EQ(m.pattern, c.pattern) << c.mask;
  }
}

TEST(DosPaths, NormalizesHostPaths) {
  EXPECT_EQ(normalizeHostPath("/"), "/");
  EXPECT_EQ(normalizeHostPath("/mnt//usb/"), "/mnt/usb");
  EXPECT_EQ(normalizeHostPath("/a/./b/../c"), "/a/c");
  EXPECT_EQ(normalizeHostPath("/../.."), "/");
  std::vector<std::string> below;
  EXPECT_TRUE(hostComponentsBelow("/", "/home/u", below));
  EXPECT_EQ(below, (std::vector<std::string>{"home", "u"}));
  // below still holds "home" and "u" here, so the empty result also shows that the call clears it.
  EXPECT_TRUE(hostComponentsBelow("/mnt/usb", "/mnt/usb", below));
  EXPECT_TRUE(below.empty());
  // "/mnt/usb2" starts with the same letters, but a match has to end where a component ends.
  EXPECT_FALSE(hostComponentsBelow("/mnt/usb", "/mnt/usb2/x", below));
}

TEST(DosPaths, ParsesTheDriveSetting) {
  using Map = std::map<char, std::string>;
  struct Case {
    const char* value;
    Map drives;
  } cases[] = {
      {nullptr, {{'C', "/"}}},
      {"", {{'C', "/"}}},
      {"C=/;D=/mnt/usb", {{'C', "/"}, {'D', "/mnt/usb"}}},
      {" d = /mnt/usb/ ; e=/srv", {{'C', "/"}, {'D', "/mnt/usb"}, {'E', "/srv"}}},  // C: stays "/" unless mapped
      {"C=/home/u;Z=/tmp", {{'C', "/home/u"}, {'Z', "/tmp"}}},
      {"D=relative;1=/x;E=;F/x;GG=/y;H=/h", {{'C', "/"}, {'H', "/h"}}},  // malformed items skipped
  };
  for (const Case& c : cases) EXPECT_EQ(Dos::drivesFromSetting(c.value), c.drives) << (c.value ? c.value : "(unset)");
}

}  // namespace
}  // namespace kf
