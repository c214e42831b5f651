// Deleting the marked files, and deleting or renaming the entry under the
// bar, as a user sees and gets them.
#include <gtest/gtest.h>

#include "fileops_test_support.h"

namespace kf::test {
namespace {

// Drives the program by keys on a temporary drive and compares what the screen shows, how often it
// beeps and what is left on the disk. The tests write their files after make and before run, so
// that the list has them when it first appears. Marks or the bar then choose the entries, F and D,
// Alt-D or Alt-R opens a question, and the next keys answer it. A question still open is read from
// the current screen with text, while a result box that has closed again is searched for with
// shown among the recorded screens.
constexpr const char* deleteAllQuestion = "DELETE ALL OF THE MARK FILES !!!   (y/n)";

class DeleteFiles : public FileOpsTest {
 protected:
  // Makes the program too, so run must come after it and make must not be called beside it. Mode
  // 0444 does not stop a POSIX unlink, which goes by the permissions of the folder, so LOCKED.TXT
  // can survive only if the program itself refuses it.
  void makeFiles(AppOptions options = {}) {
    make(std::move(options));
    for (const char* name : {"ONE.TXT", "TWO.TXT", "THREE.TXT", "LOCKED.TXT"}) writeOldFile(t(), name);
    chmod(t().hostPath("LOCKED.TXT").c_str(), 0444);
    t().makeFolder("EMPTY");
    writeOldFile(t(), "FULL/IN.TXT");
  }
};

struct DeleteAllCase {
  std::string name;
  std::vector<std::string> marks;
  // Three columns wide and right-aligned, as the box prints it, so a count of 2 is "  2".
  std::string count;
  // The marked files that really go: a read-only file may stand in marks but not here.
  std::vector<std::string> gone;
};

class DeleteAll : public DeleteFiles, public ::testing::WithParamInterface<DeleteAllCase> {};

TEST_P(DeleteAll, DeletesTheMarkedFilesAndCountsThem) {
  makeFiles();
  run();
  for (const std::string& name : GetParam().marks) mark(name);
  t().key(asciiKey('f'));
  t().key(asciiKey('d'));
  EXPECT_EQ(t().text(3, 3, 40), deleteAllQuestion);
  t().key(asciiKey('y'));
  // The count is of files deleted, not of files marked: with LOCKED.TXT and TWO.TXT marked it is "
  // 1".
  EXPECT_TRUE(shown(3, GetParam().count + " File(s) Deleted."));
  for (const char* name : {"ONE.TXT", "TWO.TXT", "THREE.TXT", "LOCKED.TXT"}) {
    // Compares by content, since the vector holds std::string, and gives 0 or 1 because no case
    // lists a name twice.
    const bool gone = std::count(GetParam().gone.begin(), GetParam().gone.end(), name) == 1;
    EXPECT_EQ(t().exists(name), !gone) << name;
    // The list shows what is left, without marks.
    if (!gone) {
      // Looking up the mark also fails the test when the file has dropped off the list, so this
      // checks that the survivor is still shown.
      EXPECT_FALSE(marked(name)) << name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Marks, DeleteAll,
    ::testing::Values(DeleteAllCase{"NoneMarked", {}, "  0", {}},
                      DeleteAllCase{"TwoMarked", {"ONE.TXT", "THREE.TXT"}, "  2", {"ONE.TXT", "THREE.TXT"}},
                      DeleteAllCase{"AReadOnlyFileSurvivesUncounted", {"LOCKED.TXT", "TWO.TXT"}, "  1", {"TWO.TXT"}},
                      DeleteAllCase{"OnlyAReadOnlyFileLosesItsMark", {"LOCKED.TXT"}, "  0", {}}),
    [](const auto& tested) { return tested.param.name; });

// The file is marked once, before the loop, so the second round with Esc also relies on the mark
// having outlived the first refusal.
TEST_F(DeleteFiles, NoOrEscAtTheQuestionDeletesNothing) {
  makeFiles();
  run();
  mark("ONE.TXT");
  for (KeyCode answer : {asciiKey('n'), keys::esc}) {
    t().key(asciiKey('f'));
    t().key(asciiKey('d'));
    t().key(asciiKey('x'));  // ignored
    EXPECT_EQ(t().text(3, 3, 40), deleteAllQuestion);
    t().key(answer);
    EXPECT_TRUE(t().exists("ONE.TXT"));
    EXPECT_TRUE(marked("ONE.TXT"));
  }
  // The record is never cleared in this test, so this covers both rounds.
  EXPECT_FALSE(shown(3, "File(s) Deleted."));
}

// The page has 114 cells, numbered from 0, so of 120 files the one at index 113 fills the last
// cell. Marking the first and last cells shows that the run covers the page from end to end; 120
// less 2 leaves 118 files.
TEST_F(DeleteFiles, OnAFullPageEndsAfterItsLastCell) {
  make();
  const std::vector<std::string> names = writeNumberedFiles(t(), "F", 120);
  settleFolder(t(), "");
  run();
  const std::string last = nameOfEntry(t(), 113);
  // Stops the test here if the list order differs from the order of names, as the marks and disk
  // checks below would then mean different files.
  ASSERT_EQ(last, names[113]);
  mark(names[0]);
  mark(last);
  t().key(asciiKey('f'));
  t().key(asciiKey('d'));
  t().key(asciiKey('y'));
  EXPECT_TRUE(shown(3, "  2 File(s) Deleted."));
  EXPECT_FALSE(t().exists(names[0]));
  EXPECT_FALSE(t().exists(last));
  EXPECT_EQ(folderNames("").size(), 118u);
}

struct EntryCase {
  std::string name, entry;
  bool deleted;
  // For FULL this is the file inside it, so a refusal must leave the contents too, not just the
  // folder.
  std::string onDisk;  // what to look for on the disk
};

class DeleteUnderBar : public DeleteFiles, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(DeleteUnderBar, DeletesAfterYesAndLeavesTheEntryMarkedDeleted) {
  makeFiles();
  run();
  barTo(GetParam().entry);
  // Cell, glyph and beep count are taken before the question, as the checks after the answer
  // compare against them.
  const CellPos cell = cellOf(GetParam().entry);
  const uint8_t glyph = glyphIn(t(), cell.row, cell.col);
  const int beeps = t().beeps();
  t().key(altKey('D'));
  EXPECT_EQ(t().text(1, 8, 26), " DELETE this FILE?  (y/n) ");
  EXPECT_EQ(nameIn(t(), 1, 51), GetParam().entry);
  EXPECT_EQ(t().attrAt(1, 1), 0x4E);
  t().key(asciiKey('y'));
  EXPECT_EQ(t().exists(GetParam().onDisk), !GetParam().deleted);
  EXPECT_EQ(shown(1, "File NOT Deleted.  "), !GetParam().deleted);
  // One beep goes with a deletion and six with a refusal, counted from before Alt-D.
  EXPECT_EQ(t().beeps() - beeps, GetParam().deleted ? 1 : 6);
  // The list is not read again: the entry stays, marked deleted once gone.
  EXPECT_EQ(cellOf(GetParam().entry), cell);
  EXPECT_EQ(glyphIn(t(), cell.row, cell.col), GetParam().deleted ? 0xB1 : glyph);
  EXPECT_NE(t().text(1, 8, 26), " DELETE this FILE?  (y/n) ");
  // Once the bar leaves it the cell takes the colour of deleted entries.
  t().key(cell == CellPos{5, 1} ? keys::end : keys::home);
  if (GetParam().deleted) {
    EXPECT_TRUE(cellColoured(t(), cell.row, cell.col, 0x4E));
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, DeleteUnderBar,
                         ::testing::Values(EntryCase{"AFile", "TWO.TXT", true, "TWO.TXT"},
                                           EntryCase{"AnEmptyFolder", "EMPTY", true, "EMPTY"},
                                           EntryCase{"AFolderWithFiles", "FULL", false, "FULL/IN.TXT"},
                                           EntryCase{"AReadOnlyFile", "LOCKED.TXT", false, "LOCKED.TXT"}),
                         [](const auto& tested) { return tested.param.name; });

// Started inside FULL, the parent entry stands for the root, so both the folder's own file and one
// beside the folder are checked.
TEST_F(DeleteFiles, AltDOnTheParentEntryDeletesNothing) {
  makeFiles(startingIn("FULL"));
  run();
  barTo("..");
  t().key(altKey('D'));
  t().key(asciiKey('y'));
  EXPECT_TRUE(shown(1, "File NOT Deleted.  "));
  EXPECT_TRUE(t().exists("FULL/IN.TXT"));
  EXPECT_TRUE(t().exists("ONE.TXT"));
}

TEST_F(DeleteFiles, AltDAnsweredNoDeletesNothing) {
  makeFiles();
  run();
  barTo("ONE.TXT");
  t().key(altKey('D'));
  t().key(asciiKey('n'));
  EXPECT_TRUE(t().exists("ONE.TXT"));
  // The cell keeps its plain glyph 0xB3 instead of the 0xB1 of a deleted entry.
  EXPECT_EQ(glyphIn(t(), cellOf("ONE.TXT").row, cellOf("ONE.TXT").col), 0xB3);
}

struct RenameCase {
  std::string name, typed;
  bool renamed;
  // Names ONE.TXT itself when the rename is refused.
  std::string result;  // where ONE.TXT's content is afterwards
};

class RenameUnderBar : public DeleteFiles, public ::testing::WithParamInterface<RenameCase> {};

// The two files hold different text, so reading the content tells a real rename from an overwrite.
// Typing "two.txt" must be refused though the file is TWO.TXT: one beep, and both files keep their
// content.
TEST_P(RenameUnderBar, RenamesOrBeepsAndChangesNothing) {
  AppOptions options;
  // Drive D exists here, so the refusal of D:\NEW.TXT is not for want of a drive.
  options.extraDrives = {{'D', "OTHER"}};
  make(options);
  t().writeFile("ONE.TXT", "one");
  t().writeFile("TWO.TXT", "two");
  t().makeFolder("SUB");
  run();
  barTo("ONE.TXT");
  const int beeps = t().beeps();
  t().key(altKey('R'));
  EXPECT_EQ(t().text(9, 2, 8), " RENAME ");
  EXPECT_EQ(t().text(10, 2, 13), "ONE.TXT > to:");
  t().type(GetParam().typed);
  t().key(keys::enter);
  EXPECT_EQ(t().beeps() - beeps, GetParam().renamed ? 0 : 1);
  EXPECT_EQ(content(GetParam().result), "one");
  EXPECT_EQ(t().exists("ONE.TXT"), !GetParam().renamed);
  EXPECT_EQ(content("TWO.TXT"), "two");
  // A result with a slash has left the folder on the list, and cellOf would fail the test looking
  // for it.
  if (GetParam().renamed && GetParam().result.find('/') == std::string::npos) {
    EXPECT_EQ(nameIn(t(), cellOf(GetParam().result).row, cellOf(GetParam().result).col), GetParam().result);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, RenameUnderBar,
                         ::testing::Values(RenameCase{"ToANewName", "NEW.TXT", true, "NEW.TXT"},
                                           RenameCase{"OntoAnExistingName", "two.txt", false, "ONE.TXT"},
                                           RenameCase{"IntoAFolderOfTheSameDrive", "SUB\\MOVED.TXT", true, "SUB/MOVED.TXT"},
                                           RenameCase{"ToAnotherDrive", "D:\\NEW.TXT", false, "ONE.TXT"},
                                           RenameCase{"ToNothing", "", false, "ONE.TXT"}),
                         [](const auto& tested) { return tested.param.name; });

// Each Esc beeps once, and the count is taken only at the start, so the second cancel brings the
// difference to 2. The second one comes after part of a name is typed, which must not be used.
TEST_F(DeleteFiles, AltROnAFolderAndEscCancel) {
  makeFiles();
  run();
  barTo("EMPTY");
  int beeps = t().beeps();
  t().key(altKey('R'));
  EXPECT_EQ(t().text(10, 2, 17), "<DIR> EMPTY > to:");
  EXPECT_EQ(t().text(11, 2, 6), "<DIR> ");
  t().key(keys::esc);
  EXPECT_EQ(t().beeps() - beeps, 1);
  barTo("ONE.TXT");
  t().key(altKey('R'));
  t().type("NE");
  t().key(keys::esc);
  EXPECT_EQ(t().beeps() - beeps, 2);
  EXPECT_TRUE(t().exists("EMPTY"));
  EXPECT_TRUE(t().exists("ONE.TXT"));
}

// The questions of Alt-D and Alt-R name the entry as the user knows it: an
// alias shows as the host name behind it, in code page 437, cut to its field;
// and the answer acts on that entry.
struct RealNameCase {
  std::string label, host;
  bool folder;
  std::string listed;          // the 8.3 name on the list
  std::string deleteField;     // row 1, columns 51 to 78
  std::string renameRow;       // row 10 from column 2
};

// Needs s no longer than width: the subtraction is unsigned and would wrap to a huge count.
std::string padded(std::string s, size_t width) { return s.append(width - s.size(), ' '); }

// At 81 characters it overflows both questions. The delete field keeps 28; the rename row keeps
// 69, or 63 after the six characters of "<DIR> ", so the text before " > to:" is 69 wide either
// way. It must stay above the case table, which is initialised from it in order of definition.
const std::string longHost = "a report with a rather long name that goes on and on and on for ever and ever.txt";

class RealNameQuestions : public DeleteFiles, public ::testing::WithParamInterface<RealNameCase> {};

// Rename is asked first and cancelled, so the entry is still there for the deletion, which then
// has to remove the host name and not the alias.
TEST_P(RealNameQuestions, ShowTheHostNameAndActOnIt) {
  const RealNameCase& c = GetParam();
  make();
  if (c.folder)
    t().makeFolder(c.host);
  else
    writeOldFile(t(), c.host);
  run();
  barTo(c.listed);
  t().key(altKey('R'));
  EXPECT_EQ(t().text(10, 2, static_cast<int>(c.renameRow.size())), c.renameRow);
  t().key(keys::esc);
  t().key(altKey('D'));
  // Padding to the full 28 columns also checks that nothing else stands after a short name.
  EXPECT_EQ(t().text(1, 51, 28), padded(c.deleteField, 28));
  t().key(asciiKey('y'));
  EXPECT_FALSE(t().exists(c.host));
}

INSTANTIATE_TEST_SUITE_P(
    Names, RealNameQuestions,
    ::testing::Values(
        RealNameCase{"SpacedName", "coffee shop.txt", false, "COFFEE~1.TXT", "coffee shop.txt",
                     "coffee shop.txt > to:"},
        RealNameCase{"NoAliasNeeded", "notes.txt", false, "NOTES.TXT", "NOTES.TXT", "NOTES.TXT > to:"},
        RealNameCase{"Utf8Name", "caf\xC3\xA9.txt", false, "CAF_~1.TXT", "caf\x82.txt", "caf\x82.txt > to:"},
        RealNameCase{"LongName", longHost, false, "AREPOR~1.TXT", longHost.substr(0, 28),
                     longHost.substr(0, 69) + " > to:"},
        RealNameCase{"LongFolderName", longHost, true, "AREPOR~1.TXT", longHost.substr(0, 28),
                     "<DIR> " + longHost.substr(0, 63) + " > to:"}),
    [](const auto& test) { return test.param.label; });

}  // namespace
}  // namespace kf::test
