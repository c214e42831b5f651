// Files are handled under the names they have on the disk: names that
// differ only in case stay two files, and names DOS could never type
// (control characters, '\', ':', '*', '?') are copied, moved, renamed,
// viewed and printed all the same.
#include <gtest/gtest.h>

#include "fileops_test_support.h"
#include "harness/test_names.h"
#include "hostfs/short_names.h"
#include "print/printer_capture.h"

namespace kf::test {
namespace {

constexpr const char* question = " File Exist!  Overwrite? (y/n)";

class ExactNames : public FileOpsTest {
 protected:
  void makeIn(const std::string& folder, AppOptions options = {}) {
    options.startFolder = folder;
    make(std::move(options));
  }
  // Whether any box of the run reported a failure on its top rows.
  bool failureShown() {
    for (const char* text : {"Path not found!", "Can't find file!", "Read Error!", "WRITE", "No Access"})
      if (shown(2, text)) return true;
    return false;
  }
};

struct TwinsCase {
  std::string phrase;
  char item;  // c copy, m move
};

class CaseTwins : public ExactNames, public ::testing::WithParamInterface<TwinsCase> {};

TEST_P(CaseTwins, StayTwoFilesInAnEmptyFolder) {
  makeIn("WORK");
  writeOldFile(t(), "WORK/README.TXT", "upper case\r\n");
  writeOldFile(t(), "WORK/Readme.txt", "mixed case\r\n");
  t().makeFolder("DIR");
  run();
  // Both are listed by aliases, in sorted host order.
  mark("README~1.TXT");
  mark("README~2.TXT");
  forgetShown();
  copyTo("\\DIR", GetParam().item);
  EXPECT_FALSE(shown(6, question));
  EXPECT_FALSE(failureShown());
  EXPECT_EQ(folderNames("DIR"), (std::vector<std::string>{"README.TXT", "Readme.txt"}));
  EXPECT_EQ(content("DIR/README.TXT"), "upper case\r\n");
  EXPECT_EQ(content("DIR/Readme.txt"), "mixed case\r\n");
  EXPECT_EQ(folderNames("WORK").size(), GetParam().item == 'm' ? 0u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Runs, CaseTwins, ::testing::Values(TwinsCase{"copied", 'c'}, TwinsCase{"moved", 'm'}),
                         namedBy([](const TwinsCase& c) { return c.phrase; }));

TEST_F(ExactNames, AFileOfTheSameNameInAnotherCaseIsAnotherFile) {
  makeIn("WORK");
  writeOldFile(t(), "WORK/notes.txt", "new\n");
  t().writeFile("DIR/NOTES.TXT", "old");
  run();
  mark("NOTES.TXT");
  forgetShown();
  copyTo("\\DIR");
  EXPECT_FALSE(shown(6, question));
  EXPECT_EQ(folderNames("DIR"), (std::vector<std::string>{"NOTES.TXT", "notes.txt"}));
  EXPECT_EQ(content("DIR/NOTES.TXT"), "old");
  EXPECT_EQ(content("DIR/notes.txt"), "new\n");
}

TEST_F(ExactNames, TheSameNameIsStillAskedAboutAndReplaced) {
  makeIn("WORK");
  writeOldFile(t(), "WORK/Readme.txt", "new\n");
  t().writeFile("DIR/Readme.txt", "old");
  run();
  mark("README.TXT");
  forgetShown();
  copyTo("\\DIR");
  EXPECT_TRUE(shown(6, question));
  t().key(asciiKey('y'));
  EXPECT_EQ(folderNames("DIR"), (std::vector<std::string>{"Readme.txt"}));
  EXPECT_EQ(content("DIR/Readme.txt"), "new\n");
}

struct OddName {
  std::string phrase;
  std::string host;
};

// Names a host folder may hold that no DOS path can spell.
const OddName oddNames[] = {
    {"tab", "tab\there.txt"},       {"newline", "new\nline.txt"}, {"escape", "esc\x1B[2J.txt"},
    {"double quote", "say\"hi\".txt"}, {"control a", "ctl\x01.txt"},  {"backslash", "back\\slash.txt"},
    {"colon", "c:colon.txt"},       {"star", "star*.txt"},        {"question mark", "what?.txt"},
};

class OddNames : public ExactNames, public ::testing::WithParamInterface<OddName> {
 protected:
  // WORK holds the odd file and a plain one listed after it.
  void makeWork(AppOptions options = {}) {
    makeIn("WORK", std::move(options));
    writeOldFile(t(), "WORK/" + GetParam().host, "odd file\r\n");
    writeOldFile(t(), "WORK/ZZ.TXT", "plain file\r\n");
    t().makeFolder("DIR");
  }
  // The only alias of the folder.
  std::string listed() { return makeShortAlias(GetParam().host, 1); }
};

TEST_P(OddNames, AreCopiedAndMovedUnderTheirOwnNames) {
  makeWork();
  run();
  for (const char item : {'c', 'm'}) {
    SCOPED_TRACE(item);
    std::filesystem::remove_all(t().hostPath("DIR"));
    t().makeFolder("DIR");
    mark(listed());
    mark("ZZ.TXT");
    forgetShown();
    copyTo("\\DIR", item);
    EXPECT_FALSE(failureShown());
    // The run went on to the file after it.
    EXPECT_EQ(folderNames("DIR"), (std::vector<std::string>{"ZZ.TXT", GetParam().host}));
    EXPECT_EQ(content("DIR/" + GetParam().host), "odd file\r\n");
    EXPECT_EQ(content("DIR/ZZ.TXT"), "plain file\r\n");
  }
  EXPECT_TRUE(folderNames("WORK").empty());
}

TEST_P(OddNames, AreRenamed) {
  makeWork();
  run();
  barTo(listed());
  const int beeps = t().beeps();
  t().key(altKey('R'));
  t().type("plain.txt");
  t().key(keys::enter);
  EXPECT_EQ(t().beeps(), beeps);
  EXPECT_EQ(folderNames("WORK"), (std::vector<std::string>{"ZZ.TXT", "plain.txt"}));
  EXPECT_EQ(content("WORK/plain.txt"), "odd file\r\n");
}

TEST_P(OddNames, AreViewedAndPrinted) {
  TemporaryFolder spool;
  makeWork({.environment = {"KESTRAFON_PRINTER=/dev/null"}});
  t().app().printer.useTarget({PrinterTarget::Kind::file, spool.file("printer.out")});
  run();
  barTo(listed());
  t().key(asciiKey('v'));
  t().key(asciiKey('v'));
  EXPECT_EQ(t().text(0, 0, 8), "odd file");
  t().key(keys::esc);
  mark(listed());
  t().key(asciiKey('p'));
  t().key(asciiKey('p'));
  EXPECT_NE(spool.read("printer.out").find("odd file\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Names, OddNames, ::testing::ValuesIn(oddNames),
                         namedBy([](const OddName& c) { return c.phrase; }));

}  // namespace
}  // namespace kf::test
