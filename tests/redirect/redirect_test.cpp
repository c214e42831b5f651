// The redirect to a text file through the real program: R, the Redirect
// menu, the target typed, and the filtered copy on the disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../browser/browser_test_support.h"

namespace kf::test {
namespace {

bool redirectMenuOpen(const TestApp& t) { return t.text(8, 21, 28) == " [R]edirect to an ASCII file"; }
bool targetPromptOpen(const TestApp& t) { return t.text(9, 2, 29) == " Enter Filename to Redirect: "; }

class Redirect : public ::testing::Test {
 protected:
  explicit Redirect(AppOptions options = {}) : t(std::move(options)) {}
  // A.TXT is the first entry, so the bar is on it after every full redraw.
  void start(const std::string& source) {
    writeOldFile(t, "A.TXT", source);
    t.startToMainScreen();
  }
  // The Redirect menu, the menu keys given, R, then the target typed.
  void redirectTo(const std::string& target, std::initializer_list<KeyCode> menuKeys = {}) {
    t.key(asciiKey('r'));
    ASSERT_TRUE(redirectMenuOpen(t));
    for (KeyCode k : menuKeys) t.key(k);
    t.key(asciiKey('r'));
    ASSERT_TRUE(targetPromptOpen(t));
    t.type(target);
    t.key(keys::enter);
  }
  TestApp t;
};

struct FilterCase {
  std::string name;
  char pmode;
  std::string source, expected;
  bool boxSet = false;
};

class RedirectFilters : public Redirect, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(RedirectFilters, WritesTheFilteredCopy) {
  start(GetParam().source);
  std::initializer_list<KeyCode> withBox = {asciiKey(GetParam().pmode), asciiKey('b')};
  std::initializer_list<KeyCode> plain = {asciiKey(GetParam().pmode)};
  redirectTo("OUT.TXT", GetParam().boxSet ? withBox : plain);
  EXPECT_EQ(t.readFile("OUT.TXT"), GetParam().expected);
  EXPECT_EQ(t.readFile("A.TXT"), GetParam().source);
  // The directory is read again: the new file is on the list.
  EXPECT_EQ(pageNames(t), (std::vector<std::string>{"A.TXT", "OUT.TXT"}));
}

const std::string crLfText = "one\r\n\r\n\r\n\r\ntwo\a\tend\r\n";
const std::string lfText = "one\n\n\n\ntwo\a\tend\n";
const std::string frame = "\xDA\xC4\xBF\r\n\xB3\x82\xB3\r\n\xC0\xC4\xD9\r\n";

INSTANTIATE_TEST_SUITE_P(
    Redirect, RedirectFilters,
    ::testing::Values(FilterCase{"Mode0CrLf", '0', crLfText, crLfText},
                      FilterCase{"Mode1CrLf", '1', crLfText, "one\r\n\r\n\r\n\r\ntwo\tend\r\n"},
                      FilterCase{"Mode2CrLf", '2', crLfText, "one\r\n\r\ntwo\tend\r\n"},
                      FilterCase{"Mode3CrLf", '3', crLfText, "one\r\ntwo\tend\r\n"},
                      // The blank-line rule counts carriage returns: LF-only text keeps its lines.
                      FilterCase{"Mode0Lf", '0', lfText, lfText},
                      FilterCase{"Mode1Lf", '1', lfText, "one\n\n\n\ntwo\tend\n"},
                      FilterCase{"Mode2Lf", '2', lfText, "one\n\n\n\ntwo\tend\n"},
                      FilterCase{"Mode3Lf", '3', lfText, "one\n\n\n\ntwo\tend\n"},
                      FilterCase{"FormFeedMode0", '0', "a\r\n\fb\r\n", "a\r\n\fb\r\n"},
                      FilterCase{"FormFeedMode2", '2', "a\r\n\fb\r\n", "a\r\nb\r\n"},
                      FilterCase{"BoxTranslatedMode0", '0', frame, "+-+\r\n|#|\r\n+-+\r\n", true},
                      FilterCase{"BoxTranslatedMode3", '3', frame, "+-+\r\n|#|\r\n+-+\r\n", true},
                      FilterCase{"LongLineMode1", '1', std::string(300, 'x') + "\r\n", std::string(300, 'x') + "\r\n"}),
    [](const auto& tested) { return tested.param.name; });

// The chunks are 11,400 bytes: here the last byte of the first chunk is a
// CR that Pmode 3 drops, and the LF that belongs to it starts the second.
TEST_F(Redirect, ACrLfPairAcrossTheChunkBoundaryIsDroppedWhole) {
  const std::string before(11397, 'a');
  const std::string source = before + "\r\n" + "\r" + "\n" + "b\r\n";
  ASSERT_EQ(source[11399], '\r');
  start(source);
  redirectTo("OUT.TXT", {asciiKey('3')});
  EXPECT_EQ(t.readFile("OUT.TXT"), before + "\r\nb\r\n");
}

TEST_F(Redirect, TheMenuShowsTheModeAndTheBoxSetAndChainsToItsNeighbours) {
  start("text\r\n");
  t.key(asciiKey('r'));
  ASSERT_TRUE(redirectMenuOpen(t));
  const SettingsBlock& s = t.app().settings;
  EXPECT_EQ(t.text(4, 23, 16), "\xBC              \xC8");
  EXPECT_EQ(t.text(12, 27, 25), "IBM Box Graphics         ");
  // Pmode 1: its cells in normalAttr, the others in the dialogue colour.
  EXPECT_EQ(t.attrAt(10, 28), s.normalAttr);
  EXPECT_EQ(t.attrAt(10, 33), t.app().screen.dialogAttr);
  EXPECT_EQ(t.attrAt(8, 21), s.hiliteAttr);
  EXPECT_EQ(t.attrAt(8, 57), s.hiliteAttr);
  t.key(keys::down);
  EXPECT_EQ(t.attrAt(10, 33), s.hiliteAttr);
  EXPECT_EQ(t.attrAt(10, 28), s.normalAttr);
  EXPECT_EQ(t.attrAt(8, 21), s.markAttr);
  t.key(keys::enter);  // on the mode item: the next mode
  EXPECT_EQ(s.pmode, 2);
  EXPECT_EQ(t.text(24, 9, 3), "II ");
  t.key(keys::down);
  EXPECT_EQ(t.attrAt(12, 27), s.hiliteAttr);
  t.key(keys::enter);  // on the box item: the other box set
  EXPECT_EQ(t.text(12, 27, 25), "User Defined Box Graphics");
  EXPECT_EQ(t.text(24, 43, 25), "User Defined Box Graphics");
  t.key(asciiKey('0'));
  EXPECT_EQ(s.pmode, 0);
  t.key(keys::up);
  t.key(keys::up);
  t.key(keys::up);  // from the first item to the last
  EXPECT_EQ(t.attrAt(14, 21), s.hiliteAttr);
  t.key(keys::right);
  EXPECT_EQ(t.text(5, 33, 21), "Enter letter of Drive");
  t.key(keys::left);
  EXPECT_TRUE(redirectMenuOpen(t));
  t.key(keys::left);
  EXPECT_EQ(t.text(7, 16, 21), "  [C]opy   mark files");
  t.key(keys::esc);
  EXPECT_FALSE(redirectMenuOpen(t));
  t.click(3, 30);  // the word on the menu bar
  EXPECT_TRUE(redirectMenuOpen(t));
  t.click(14, 40);  // [Esc] Abort
  EXPECT_FALSE(redirectMenuOpen(t));
  t.key(asciiKey('r'));
  t.click(8, 40);  // the redirect item
  EXPECT_TRUE(targetPromptOpen(t));
  t.key(keys::esc);
  EXPECT_FALSE(targetPromptOpen(t));
  EXPECT_FALSE(t.exists("OUT.TXT"));
}

TEST_F(Redirect, TheTargetLineTakesTheFirstKeyAndEscOrAnEmptyLineEndIt) {
  start("text\r\n");
  t.key(asciiKey('r'));
  t.key(asciiKey('r'));
  EXPECT_EQ(t.text(9, 29, 13), ": A.TXT > to:");
  t.key(asciiKey('x'));
  EXPECT_EQ(t.text(11, 1, 1), "x");
  EXPECT_EQ(t.attrAt(11, 1), t.app().settings.todayAttr);
  t.key(keys::esc);
  EXPECT_FALSE(targetPromptOpen(t));
  t.key(asciiKey('r'));
  t.key(asciiKey('r'));
  t.key(keys::enter);
  EXPECT_FALSE(targetPromptOpen(t));
  EXPECT_EQ(pageNames(t), (std::vector<std::string>{"A.TXT"}));
}

TEST_F(Redirect, AnExistingTargetIsKeptOnNAndReplacedOnY) {
  writeOldFile(t, "OUT.TXT", "old");
  start("new\r\n");
  redirectTo("out.txt");
  EXPECT_EQ(t.text(13, 9, 30), " File Exist!  Overwrite? (y/n)");
  t.key(asciiKey('x'));  // only Y, N and Esc answer
  EXPECT_EQ(t.text(13, 9, 30), " File Exist!  Overwrite? (y/n)");
  t.key(asciiKey('n'));
  EXPECT_EQ(t.readFile("OUT.TXT"), "old");
  redirectTo("OUT.TXT");
  t.key(keys::esc);
  EXPECT_EQ(t.readFile("OUT.TXT"), "old");
  redirectTo("OUT.TXT");
  t.key(asciiKey('y'));
  EXPECT_EQ(t.readFile("OUT.TXT"), "new\r\n");
}

// The screen types code page 437 ("\x8B" is "ï"); the host's names are UTF-8.
TEST_F(Redirect, ATypedNameIsAUtf8NameOnTheDisk) {
  start("text\r\n");
  redirectTo("na\x8Bve.txt");
  EXPECT_EQ(t.readFile("na\xC3\xAFve.txt"), "text\r\n");
  EXPECT_FALSE(t.exists("na\x8Bve.txt"));
  // Typed again, the name reaches that file.
  redirectTo("na\x8Bve.txt");
  EXPECT_EQ(t.text(13, 9, 30), " File Exist!  Overwrite? (y/n)");
  t.key(asciiKey('n'));
}

// Esc while a long copy runs stops it: nothing of it is left under any
// name, and the source is as it was.
TEST_F(Redirect, EscDuringTheCopyStopsItAndLeavesNothing) {
  std::string source;
  for (int i = 0; source.size() < 2000000; ++i) source += "line " + std::to_string(i) + "\r\n";
  start(source);
  namespace fs = std::filesystem;
  const fs::path folder = t.hostPath("");
  auto copyUnderWay = [folder] {
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind(".kestrafon-", 0) == 0 && e.file_size() > 0) return true;
    return false;
  };
  t.console().feedWhen(copyUnderWay, InputEvent::ofKey(keys::esc));
  redirectTo("OUT.TXT");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"A.TXT"});
  EXPECT_EQ(t.readFile("A.TXT"), source);
  EXPECT_EQ(pageNames(t), std::vector<std::string>{"A.TXT"});
}

TEST_F(Redirect, AnEmptySourceIsNotRedirectedAndNothingIsShown) {
  start("");
  const std::string list = t.screenDump();
  const int beeps = t.beeps();
  t.key(asciiKey('r'));
  t.key(asciiKey('r'));
  EXPECT_FALSE(targetPromptOpen(t));
  EXPECT_EQ(t.beeps(), beeps);
  EXPECT_EQ(pageNames(t), (std::vector<std::string>{"A.TXT"}));
}

TEST_F(Redirect, AFolderUnderTheBarIsNotAValidTextFile) {
  t.makeFolder("SUB");
  start("text\r\n");
  const int beeps = t.beeps();
  t.key(asciiKey('r'));
  const uint64_t before = t.console().monotonicMs();
  t.key(asciiKey('r'));
  // The notice stays for eleven short delays and asks nothing.
  EXPECT_EQ(t.beeps(), beeps + 1);
  EXPECT_EQ(t.console().monotonicMs() - before, 440u);
  EXPECT_FALSE(targetPromptOpen(t));
  EXPECT_EQ(pageNames(t), (std::vector<std::string>{"SUB", "A.TXT"}));
}

TEST_F(Redirect, ASourceGoneBeforeTheCopyIsReported) {
  start("text\r\n");
  t.key(asciiKey('r'));
  t.key(asciiKey('r'));
  t.type("OUT.TXT");
  std::filesystem::remove(t.hostPath("A.TXT"));
  t.key(keys::enter);
  EXPECT_EQ(t.text(24, 0, 28), "File not found!  Press a key");
  EXPECT_EQ(t.attrAt(24, 0), 0x40);
  EXPECT_EQ(t.attrAt(23, 79), 0x40);
  t.key(keys::space);
  // Nothing half made is left, under its name or another.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.root()), {}), 0);
}

// Every name of the source file itself: the copy would empty it.
struct SameFileCase {
  std::string name, target;
};

class RedirectToItself : public Redirect, public ::testing::WithParamInterface<SameFileCase> {
 protected:
  static AppOptions options() {
    AppOptions o;
    o.extraDrives = {{'D', ""}};  // D: is the same folder as C:
    return o;
  }
  RedirectToItself() : Redirect(options()) {}
};

TEST_P(RedirectToItself, IsRefusedAndTheSourceIsKept) {
  const std::string source = "keep me\r\n";
  writeOldFile(t, "A.TXT", source);
  std::filesystem::create_symlink("A.TXT", t.hostPath("LINK.TXT"));
  std::filesystem::create_hard_link(t.hostPath("A.TXT"), t.hostPath("HARD.TXT"));
  t.startToMainScreen();
  redirectTo(GetParam().target);
  EXPECT_EQ(t.text(13, 10, 27), "Cannot copy file to itself!");
  EXPECT_EQ(t.attrAt(13, 10), 0x4E);
  t.key(keys::space);
  EXPECT_EQ(t.readFile("A.TXT"), source);
  EXPECT_FALSE(targetPromptOpen(t));
}

INSTANTIATE_TEST_SUITE_P(Redirect, RedirectToItself,
                         ::testing::Values(SameFileCase{"OtherCase", "a.txt"},
                                           SameFileCase{"FullPath", "C:\\A.TXT"},
                                           SameFileCase{"RootPath", "\\a.Txt"},
                                           SameFileCase{"ForwardSlashes", "c:/a.txt"},
                                           SameFileCase{"DotFolder", ".\\A.TXT"},
                                           SameFileCase{"OtherDriveLetterSameFolder", "D:\\A.TXT"},
                                           SameFileCase{"SymbolicLink", "LINK.TXT"},
                                           SameFileCase{"HardLink", "hard.txt"}),
                         [](const auto& tested) { return tested.param.name; });

}  // namespace
}  // namespace kf::test
