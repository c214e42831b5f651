// Where the settings file is read from and written to: a file in the start
// folder and VIRUZORE as ever, otherwise the user's configuration folder,
// made when the settings are first saved.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/test_app.h"

namespace kf::test {
namespace {

constexpr char marker = 0x1E;  // normalAttr of a settings file the test wrote

struct PlaceCase {
  const char* name;
  std::vector<std::string> environment;
  std::vector<std::string> existingFiles;  // settings files there before the start, with the marker
  bool monochrome;
  const char* written;                     // where the quit writes the file; "" for nowhere
  std::vector<std::string> absent;         // what must not exist after the quit
};

std::string settingsWithMarker() {
  SettingsBlock s = SettingsBlock::defaults();
  s.normalAttr = static_cast<uint8_t>(marker);
  return std::string(reinterpret_cast<const char*>(s.bytes()), sizeof(SettingsBlock));
}

class SettingsPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SettingsPlace, ReadAtStartAndWrittenAtQuit) {
  const PlaceCase& c = GetParam();
  TestApp t({.environment = c.environment, .monochrome = c.monochrome});
  for (const std::string& file : c.existingFiles) t.writeFile(file, settingsWithMarker());
  t.startToMainScreen();
  EXPECT_EQ(t.app().settings.normalAttr == static_cast<uint8_t>(marker), !c.existingFiles.empty());
  EXPECT_EQ(t.beeps(), c.existingFiles.empty() ? 1 : 0);  // a missing file beeps once
  t.key(asciiKey('q'));
  t.key(asciiKey('y'));
  ASSERT_TRUE(t.exited());
  if (*c.written) {
    ASSERT_TRUE(t.exists(c.written)) << c.written;
    EXPECT_EQ(t.readFile(c.written).size(), sizeof(SettingsBlock));
  }
  for (const std::string& path : c.absent) EXPECT_FALSE(t.exists(path)) << path;
}

TEST(SettingsPlaceFolder, IsMadeForTheUserAlone) {
  TestApp t({.environment = {"XDG_CONFIG_HOME={root}/config/home"}});
  t.startToMainScreen();
  t.key(asciiKey('q'));
  t.key(asciiKey('y'));
  ASSERT_TRUE(t.exited());
  for (const char* folder : {"config", "config/home", "config/home/kestrafon"}) {
    struct stat st {};
    ASSERT_EQ(stat(t.hostPath(folder).c_str(), &st), 0) << folder;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
  }
  EXPECT_TRUE(t.exists("config/home/kestrafon/vorn56.dat"));
}

const PlaceCase placeCases[] = {
    {"StartFolderFileIsKept", {"XDG_CONFIG_HOME={root}/xdg", "HOME={root}/home"}, {"vorn56.dat"}, false,
     "vorn56.dat", {"xdg", "home/.config"}},
    {"ViruzoreNamesTheFolder", {"VIRUZORE=C:\\cfg", "XDG_CONFIG_HOME={root}/xdg"}, {"cfg/vorn56.dat"}, false,
     "cfg/vorn56.dat", {"xdg", "vorn56.dat"}},
    {"ViruzoreFolderMissingIsNotMade", {"VIRUZORE=C:\\nothere", "XDG_CONFIG_HOME={root}/xdg"}, {}, false, "",
     {"nothere", "xdg", "vorn56.dat"}},
    {"EmptyViruzoreMeansTheStartFolder", {"VIRUZORE=", "XDG_CONFIG_HOME={root}/xdg"}, {}, false, "vorn56.dat", {"xdg"}},
    {"XdgFolderMadeOnSave", {"XDG_CONFIG_HOME={root}/xdg", "HOME={root}/home"}, {}, false,
     "xdg/kestrafon/vorn56.dat", {"vorn56.dat", "home"}},
    {"XdgFileReadAtStart", {"XDG_CONFIG_HOME={root}/xdg"}, {"xdg/kestrafon/vorn56.dat"}, false,
     "xdg/kestrafon/vorn56.dat", {"vorn56.dat"}},
    {"MonochromeFileInXdgFolder", {"XDG_CONFIG_HOME={root}/xdg"}, {}, true, "xdg/kestrafon/vorn56.mon",
     {"xdg/kestrafon/vorn56.dat", "vorn56.mon"}},
    {"HomeConfigWhenXdgUnset", {"HOME={root}/home"}, {}, false, "home/.config/kestrafon/vorn56.dat", {"vorn56.dat"}},
    {"RelativeXdgIsIgnored", {"XDG_CONFIG_HOME=xdg", "HOME={root}/home"}, {}, false,
     "home/.config/kestrafon/vorn56.dat", {"xdg", "vorn56.dat"}},
    {"NoHomeMeansTheStartFolder", {"PATH=/bin"}, {}, false, "vorn56.dat", {}},
};

INSTANTIATE_TEST_SUITE_P(Places, SettingsPlace, ::testing::ValuesIn(placeCases),
                         [](const ::testing::TestParamInfo<PlaceCase>& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

// A save that fails at the quit is told after the screen is given back: the
// file and the cause, with the beep as before and the exit status unchanged.
struct NotSavedCase {
  const char* name;
  std::vector<std::string> environment;
  std::function<void(TestApp&)> prepare;
  const char* file;   // the settings file below the root; "" when it is a DOS path
  const char* notice;  // after "settings not saved: FILE: "; "" when the save worked
};

class SettingsNotSaved : public ::testing::TestWithParam<NotSavedCase> {};

TEST_P(SettingsNotSaved, SaysWhichFileAndWhy) {
  const NotSavedCase& c = GetParam();
  TestApp t({.environment = c.environment});
  if (c.prepare) c.prepare(t);
  t.startToMainScreen();
  const int beeps = t.beeps();
  t.key(asciiKey('q'));
  t.key(asciiKey('y'));
  ASSERT_TRUE(t.exited());
  EXPECT_EQ(t.exitCode(), 0);
  if (!*c.notice) {
    EXPECT_EQ(t.app().exitNotice, "");
    EXPECT_EQ(t.beeps(), beeps);
    return;
  }
  const std::string file = *c.file ? t.hostPath(c.file).string() : std::string("Q:\\cfg\\vorn56.dat");
  EXPECT_EQ(t.app().exitNotice, "settings not saved: " + file + ": " + c.notice);
  EXPECT_EQ(t.beeps(), beeps + 1);
}

const NotSavedCase notSavedCases[] = {
    {"Saved", {"VIRUZORE=C:\\cfg"}, [](TestApp& t) { t.makeFolder("cfg"); }, "cfg/vorn56.dat", ""},
    {"MissingFolder", {"VIRUZORE=C:\\nothere"}, nullptr, "nothere/vorn56.dat", "No such file or directory"},
    {"ReadOnlyFile", {"VIRUZORE=C:\\cfg"},
     [](TestApp& t) {
       t.writeFile("cfg/vorn56.dat", settingsWithMarker());
       chmod(t.hostPath("cfg/vorn56.dat").c_str(), 0444);
     },
     "cfg/vorn56.dat", "Permission denied"},
    {"AFolderInItsPlace", {"VIRUZORE=C:\\cfg"}, [](TestApp& t) { t.makeFolder("cfg/vorn56.dat"); },
     "cfg/vorn56.dat", "not a regular file"},
    {"NoSuchDrive", {"VIRUZORE=Q:\\cfg"}, nullptr, "", "no such drive"},
};

INSTANTIATE_TEST_SUITE_P(Causes, SettingsNotSaved, ::testing::ValuesIn(notSavedCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace kf::test
