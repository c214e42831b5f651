/*
 * Runs the whole program against a settings file in a test folder: write a file or leave it out,
 * start, look at the settings in memory, quit, and read back what was saved. The file is an image
 * of the first 502 bytes of the settings block, so the tests address settings by byte offset.
 * Saving happens on the way out, so a test must quit before it looks at the file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "harness/test_app.h"

namespace kf::test {
namespace {

std::string defaultsBytes() {
  const SettingsBlock d = SettingsBlock::defaults();
  return std::string(reinterpret_cast<const char*>(d.bytes()), 502);
}

void quit(TestApp& t) {
  // Esc asks whether to leave and y confirms.
  t.key(keys::esc);
  t.key(asciiKey('y'));
  ASSERT_TRUE(t.exited());
}

TEST(SettingsFile, MissingFileBeepsOnceAndKeepsTheDefaults) {
  TestApp t;
  t.startToMainScreen();
  EXPECT_EQ(t.beeps(), 1);
  quit(t);
  EXPECT_EQ(t.readFile("vorn56.dat"), defaultsBytes());
  EXPECT_FALSE(t.exists("vorn56.mon"));
}

TEST(SettingsFile, AShortFileSetsOnlyItsLeadingBytes) {
  TestApp t;
  // Covers offsets 0 to 99, so the border falls inside initCode, between its elements 2 and 3.
  std::string hundred(100, '\x5A');
  t.writeFile("vorn56.dat", hundred);
  t.startToMainScreen();
  EXPECT_EQ(t.beeps(), 0);
  EXPECT_EQ(t.app().settings.initCode[2], 0x5A);  // offset 99
  EXPECT_EQ(t.app().settings.initCode[3], 0xFF);  // offset 100 keeps its default
  EXPECT_EQ(t.app().settings.listAttr, 0x5A);     // follows normalAttr
  quit(t);
  const std::string saved = t.readFile("vorn56.dat");
  ASSERT_EQ(saved.size(), 502u);
  EXPECT_EQ(saved.substr(0, 100), hundred);
  // The save writes the full length, with defaults where the short file had nothing.
  EXPECT_EQ(saved.substr(100), defaultsBytes().substr(100));
}

TEST(SettingsFile, ALongerFileIsReadForItsFirst502Bytes) {
  TestApp t;
  std::string stored = defaultsBytes();
  stored[7] = 3;  // pmode
  // The extra 100 bytes are neither read nor written back.
  t.writeFile("vorn56.dat", stored + std::string(100, 'x'));
  t.startToMainScreen();
  EXPECT_EQ(t.app().settings.pmode, 3);
  quit(t);
  EXPECT_EQ(t.readFile("vorn56.dat"), stored);
}

TEST(SettingsFile, AStoredSortModeAboveTwoReadsAsAlphabetical) {
  TestApp t;
  std::string stored = defaultsBytes();
  // Offset 205 is the sort mode. The values 0 to 2 are valid, so 7 falls back to 0.
  stored[205] = 7;
  t.writeFile("vorn56.dat", stored);
  t.startToMainScreen();
  EXPECT_EQ(t.app().settings.sortMode, 0);
}

TEST(SettingsFile, MonochromeUsesItsOwnFile) {
  TestApp t({.monochrome = true});
  std::string colour = defaultsBytes();
  colour[0] = 0x1E;
  t.writeFile("vorn56.dat", colour);
  t.startToMainScreen();
  EXPECT_EQ(t.beeps(), 1);  // the colour file is not read
  EXPECT_EQ(t.app().settings.normalAttr, 0x07);
  quit(t);
  EXPECT_EQ(t.readFile("vorn56.mon").size(), 502u);
  // The save leaves the colour file untouched too.
  EXPECT_EQ(t.readFile("vorn56.dat"), colour);
}

TEST(SettingsFile, TheVariableNamesTheFolderWhereverItStands) {
  // The variable stands second on purpose, and its DOS path leads to the folder conf under the
  // test's root.
  TestApp t({.environment = {"PATH=/bin", "MYVIRUZORE=C:\\conf"}});
  t.makeFolder("conf");
  t.startToMainScreen();
  quit(t);
  EXPECT_EQ(t.readFile("conf/vorn56.dat").size(), 502u);
  EXPECT_FALSE(t.exists("vorn56.dat"));
}

TEST(SettingsFile, AFailedSaveBeepsAndKeepsWhatWasThere) {
  // A folder standing where the file should be: the new file cannot be put
  // in place, and what was there must survive.
  TestApp t;
  // The keep folder inside makes vorn56.dat a folder that is not empty, so a rename cannot replace
  // it.
  t.makeFolder("vorn56.dat/keep");
  t.startToMainScreen();
  // Counted after the start, so a beep from loading does not mix with the one from saving.
  const int beepsBefore = t.beeps();
  quit(t);
  EXPECT_EQ(t.exitCode(), 0);
  EXPECT_EQ(t.beeps(), beepsBefore + 1);
  EXPECT_TRUE(std::filesystem::is_directory(t.hostPath("vorn56.dat/keep")));
  // A failed save must not leave a partly written file with a longer name beside the old one.
  for (const auto& e : std::filesystem::directory_iterator(t.root()))
    EXPECT_EQ(e.path().filename().string().find("vorn56.dat."), std::string::npos) << e.path();
}

TEST(SettingsFile, TheSaveReplacesTheOldFileWhole) {
  TestApp t;
  t.writeFile("vorn56.dat", std::string(600, '\x01'));
  t.startToMainScreen();
  t.app().settings.pmode = 2;
  quit(t);
  const std::string saved = t.readFile("vorn56.dat");
  // The old file had 600 bytes; writing over it in place would have left its last 98 behind.
  ASSERT_EQ(saved.size(), 502u);
  EXPECT_EQ(saved[7], 2);
  // The byte after pmode still holds what was loaded, so the change touched one setting only.
  EXPECT_EQ(saved[8], '\x01');
}

}  // namespace
}  // namespace kf::test
