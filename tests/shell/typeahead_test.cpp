// Input that arrives faster than the program takes it: a paste into a line
// input arrives whole, and Ctrl-Z stops the program instead of being typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../browser/browser_test_support.h"
#include "print/engine_fixture.h"

namespace kf::test {
namespace {

std::vector<KeyCode> keysOf(const std::string& text) {
  std::vector<KeyCode> out;
  for (char c : text) out.push_back(asciiKey(c));
  return out;
}

// A folder 21 levels down whose DOS path, typed from the root, is exactly
// 200 characters long.
struct DeepFolder {
  explicit DeepFolder(TestApp& t) {
    std::string host;
    for (int i = 1; i <= 22; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, i < 22 ? "DIR%05d" : "LASTDIR.AB", i);
      host += (host.empty() ? "" : "/") + std::string(name);
      typed += "\\" + std::string(name);
    }
    t.makeFolder(host);
  }
  std::string typed;
};

TEST(Typeahead, APathPastedIntoTheDirPromptArrivesWhole) {
  TestApp t;
  DeepFolder deep(t);
  ASSERT_EQ(deep.typed.size(), 200u);
  writeOldFile(t, "A.TXT");
  t.startToMainScreen();
  t.key(keys::end);  // the bar on the file: D asks for a path
  t.key(asciiKey('d'));
  t.key(asciiKey('d'));
  ASSERT_EQ(t.text(21, 1, 17), "  Enter new path:");
  std::vector<KeyCode> paste = keysOf(deep.typed);
  paste.push_back(keys::enter);
  t.keysAtOnce(paste);
  EXPECT_EQ(t.beeps(), 1);  // the one of the start, no settings file: the change worked
  EXPECT_EQ("\\" + t.app().dos.getCurrentDirectory(0).value, deep.typed);
  EXPECT_EQ(t.text(5, 1, 2), ". ");  // the new folder's list
}

class TypeaheadPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    t.writeFile("C.TXT", numberedLines(300));
    t.app().printer.useTarget({PrinterTarget::Kind::file, spool.file("printer.out")});
    t.startToMainScreen();
    t.app().settings.headerOff = 1;
  }
  TemporaryFolder spool;
  TestApp t;
};

TEST_F(TypeaheadPrint, AnswersPastedIntoThePageRangeQuestionArriveWhole) {
  t.key(ctrlKey('P'));
  t.key(keys::enter);  // the name under the bar
  ASSERT_EQ(t.text(11, 27, 14), "Start at page:");
  const int beepsBefore = t.beeps();
  // 98 answers that are no number, each asked again after a beep, then the
  // pages 2 to 4: 200 characters.
  std::string paste;
  for (int i = 0; i < 98; ++i) paste += "x\r";
  paste += "2\r4\r";
  ASSERT_EQ(paste.size(), 200u);
  t.keysAtOnce(keysOf(paste));
  EXPECT_EQ(t.beeps() - beepsBefore, 98 + 1);  // and the end of the job
  std::string expected;
  for (int i = 61; i <= 240; ++i) {
    expected += "line " + std::to_string(i) + "\r\n";
    if (i % 60 == 0) expected += "\f";  // the end of each page
  }
  EXPECT_EQ(spool.read("printer.out"), expected);
}

TEST(Typeahead, CtrlZStopsTheProgramAndIsNeitherACommandNorACharacter) {
  TestApp t;
  writeOldFile(t, "A.TXT");
  t.startToMainScreen();
  const std::string screen = t.screenDump();
  t.key(ctrlKey('Z'));
  EXPECT_EQ(t.console().suspends(), 1);
  EXPECT_EQ(t.screenDump(), screen);

  t.key(keys::end);
  t.key(asciiKey('d'));
  t.key(asciiKey('d'));
  t.type("AB");
  t.key(ctrlKey('Z'));
  t.type("C");
  EXPECT_EQ(t.console().suspends(), 2);
  EXPECT_EQ(t.text(22, 1, 4), "ABC ");
}

}  // namespace
}  // namespace kf::test
