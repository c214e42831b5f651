// Names the user knows: where an 8.3 name is an alias, the information line
// and the header box of a printed file show the host name behind it, in
// code page 437; the list itself keeps the 8.3 names.
#include <gtest/gtest.h>

#include <string>

#include "browser/browser_test_support.h"
#include "print/printer_capture.h"

namespace kf::test {
namespace {

constexpr size_t headerNameOffset = 98;  // line 2 of the box, after "│ Filename:     │ "

struct NameCase {
  const char* label;
  std::string host;
  std::string listed;      // the 8.3 name on the list
  std::string infoName;    // columns 1 to 17 of the information line
  std::string headerName;  // the 59-column name field of the header box
};

std::string padded(std::string s, size_t width) { return s.append(width - s.size(), ' '); }

class RealNames : public ::testing::TestWithParam<NameCase> {
 protected:
  RealNames() : t({.environment = {"KESTRAFON_PRINTER=/dev/null"}}) {}
  TemporaryFolder spool;
  TestApp t;
};

TEST_P(RealNames, OnTheInformationLineAndInThePrintedHeader) {
  const NameCase& c = GetParam();
  writeOldFile(t, c.host, "text\r\n");
  t.app().printer.useTarget({PrinterTarget::Kind::file, spool.file("printer.out")});
  t.startToMainScreen();
  EXPECT_EQ(t.text(5, 1, c.listed.size()), c.listed);
  EXPECT_EQ(t.text(1, 1, 28), padded(c.infoName, 18) + "FILE SIZE:");
  EXPECT_EQ(t.text(1, 29, 8), "    0006");
  t.key(asciiKey(' '));  // marked: printed without asking for the name
  t.key(asciiKey('p'));
  t.key(asciiKey('p'));
  const std::string out = spool.read("printer.out");
  ASSERT_GT(out.size(), headerNameOffset + 60);
  EXPECT_EQ(out.substr(headerNameOffset, 60), padded(c.headerName, 59) + "\xB3");
}

const std::string longHost = "a report with a rather long name that goes on and on for ever.txt";

INSTANTIATE_TEST_SUITE_P(
    Names, RealNames,
    ::testing::Values(
        NameCase{"SpacedName", "my report.txt", "MYREPO~1.TXT", "my report.txt", "MY REPORT.TXT"},
        NameCase{"Utf8Name", "caf\xC3\xA9.txt", "CAF_~1.TXT", "caf\x82.txt", "CAF\x82.TXT"},
        NameCase{"NoAliasNeeded", "notes.txt", "NOTES.TXT", "NOTES.TXT", "NOTES.TXT"},
        NameCase{"OutsideTheCodePage", "\xE6\x97\xA5\xE6\x9C\xAC.txt", "__~1.TXT", "??.txt", "??.TXT"},
        NameCase{"NotUtf8", "bad\xFF.txt", "BAD_~1.TXT", "bad?.txt", "BAD?.TXT"},
        NameCase{"ControlCharacter", "tab\there.txt", "TAB_HE~1.TXT", "tab?here.txt", "TAB?HERE.TXT"},
        // Cut to the field: 17 columns on the line, 55 characters in the header.
        NameCase{"LongName", longHost, "AREPOR~1.TXT", longHost.substr(0, 17),
                 "A REPORT WITH A RATHER LONG NAME THAT GOES ON AND ON FO"}),
    [](const ::testing::TestParamInfo<NameCase>& tested) { return std::string(tested.param.label); });

TEST(RealNamesOfCaseTwins, EachAliasShowsItsOwnHostName) {
  TestApp t;
  for (const char* host : {"readme", "ReadMe", "README"}) writeOldFile(t, host);
  t.startToMainScreen();
  const char* expected[][2] = {{"README~1", "README"}, {"README~2", "ReadMe"}, {"README~3", "readme"}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.text(5 + i, 1, 8), expected[i][0]);
    EXPECT_EQ(t.text(1, 1, 18), padded(expected[i][1], 18)) << expected[i][0];
    t.key(keys::down);
  }
}

TEST(RealNamesOfFolders, FollowTheDirectoryNote) {
  TestApp t;
  t.makeFolder("My Documents");
  settleFolder(t, "My Documents");
  t.makeFolder("PLAIN");
  t.startToMainScreen();
  ASSERT_EQ(t.text(5, 1, 8), "MYDOCU~1");
  EXPECT_EQ(t.text(1, 1, 37), padded(" DIRECTORY \xBA My Documents", 37));
  EXPECT_EQ(t.attrAt(1, 14), 0x70);
  t.key(keys::down);
  ASSERT_EQ(t.text(6, 1, 5), "PLAIN");
  EXPECT_EQ(t.text(1, 1, 37), padded(" DIRECTORY \xBA", 37));
}

}  // namespace
}  // namespace kf::test
