// Copy and move of the marked files as a user sees and gets them.
#include <gtest/gtest.h>

#include <ctime>

#include "fileops/file_operations.h"
#include "fileops_test_support.h"

namespace kf::test {
namespace {

// Exactly 30 characters, compared with 30 cells of row 6, so the leading space and the double
// space count.
constexpr const char* question = " File Exist!  Overwrite? (y/n)";
constexpr const char* toItself = "Cannot copy file to itself!";

// Two files in WORK, the folder the program starts in.
class CopyFiles : public FileOpsTest {
 protected:
  void makeWork(AppOptions options = {}) {
    // Without a folder in the options the program starts in WORK. A test that names another must
    // also call setStart(), or work() builds paths to the wrong place.
    if (options.startFolder.empty()) options.startFolder = "WORK";
    make(std::move(options));
    writeOldFile(t(), work("ONE.TXT"), "first\r\n");
    writeOldFile(t(), work("TWO.TXT"), "second file\r\n");
  }
  std::string work(const std::string& name) { return start() + name; }
  // At the root the prefix is empty, so that a path never begins with a slash.
  std::string start() { return startFolder_.empty() ? "" : startFolder_ + "/"; }
  void setStart(const std::string& folder) { startFolder_ = folder; }
  void markBoth() {
    mark("ONE.TXT");
    mark("TWO.TXT");
  }
  // Both files arrived in `folder` with their contents and dates.
  void expectBothIn(const std::string& folder) {
    for (const char* name : {"ONE.TXT", "TWO.TXT"}) {
      // Compares with the sources as they are now, so it serves copies only: after a move there is
      // nothing left to compare with.
      EXPECT_EQ(content(folder + "/" + name), content(work(name))) << name;
      EXPECT_EQ(modified(folder + "/" + name), modified(work(name))) << name;
    }
  }

 private:
  std::string startFolder_ = "WORK";
};

struct TargetCase {
  // typed is what goes into the prompt, and folder is the host path where the files must arrive.
  std::string name, typed, folder;
};

class CopyTargets : public CopyFiles, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(CopyTargets, CopiesTheMarkedFilesIntoTheTypedFolder) {
  AppOptions options;
  // Drive A: is the host folder FLOPPY, so "a:sub" must end in FLOPPY/SUB.
  options.extraDrives = {{'A', "FLOPPY"}};
  makeWork(options);
  // BACKUP exists both at the root and in WORK, so the case that types just BACKUP shows which one
  // is meant: the one at the root.
  for (const char* folder : {"DIR", "BACKUP", "WORK/BACKUP", "FLOPPY/SUB"}) t().makeFolder(folder);
  run();
  markBoth();
  copyTo(GetParam().typed);
  expectBothIn(GetParam().folder);
  // A file that was copied loses its mark; the tests below rely on this when they mark a file
  // again.
  EXPECT_FALSE(marked("ONE.TXT"));
  EXPECT_FALSE(marked("TWO.TXT"));
  EXPECT_EQ(content("WORK/ONE.TXT"), "first\r\n");
  // Nothing else arrived there, no temporary file stayed.
  EXPECT_EQ(folderNames(GetParam().folder).size(), GetParam().folder == "FLOPPY" ? 3u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CopyTargets,
    ::testing::Values(TargetCase{"DriveAloneIsItsRoot", "A:", "FLOPPY"},
                      TargetCase{"DriveWithARelativePath", "a:sub", "FLOPPY/SUB"},
                      TargetCase{"NameWithoutDriveIsTakenFromTheRoot", "BACKUP", "BACKUP"},
                      TargetCase{"LeadingBackslash", "\\DIR", "DIR"},
                      TargetCase{"DriveAndPath", "C:\\DIR", "DIR"},
                      TargetCase{"OtherLetterCaseAndTrailingBackslash", "c:\\dir\\", "DIR"},
                      TargetCase{"ForwardSlashes", "/dir/", "DIR"}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(CopyFiles, KeepsTheSourceDatesOrTakesTheMomentOfTheCopy) {
  makeWork();
  t().makeFolder("DIR");
  run();
  markBoth();
  copyTo("\\DIR");
  expectBothIn("DIR");

  t().app().settings.newCopyDate = 1;
  // The first copy cleared the mark, and its result is still in DIR, so this second copy asks
  // before it overwrites and needs the y below.
  mark("ONE.TXT");
  const int64_t before = fileSystemNow();
  copyTo("\\DIR");
  t().key(asciiKey('y'));
  const int64_t stamp = modified("DIR/ONE.TXT");
  // Two seconds of room on either side allow for clocks and time stamps of coarse resolution.
  EXPECT_GE(stamp, before - 2);
  EXPECT_LE(stamp, fileSystemNow() + 2);
}

struct SelfCase {
  std::string name, startFolder, typed;
  // Start at the root with drive D: mapped to WORK, then enter WORK.
  bool throughDriveD = false;
};

class CopyOntoItself : public CopyFiles, public ::testing::WithParamInterface<SelfCase> {};

// The target is the source folder written in another way. The refusal must come before any file is
// touched, with one message and one beep for the whole run.
TEST_P(CopyOntoItself, IsRefusedBeforeAnyFileAndChangesNothing) {
  const SelfCase& c = GetParam();
  AppOptions options;
  options.startFolder = c.throughDriveD ? "" : c.startFolder;
  if (c.throughDriveD) options.extraDrives = {{'D', "WORK"}};
  // The files are in WORK even when the program starts at the root, so this takes the case's
  // folder and not the one in the options.
  setStart(c.startFolder);
  make(options);
  t().makeFolder("WORK/SUB");
  writeOldFile(t(), start() + "ONE.TXT", "first\r\n");
  writeOldFile(t(), start() + "TWO.TXT", "second file\r\n");
  run();
  if (c.throughDriveD) {
    barTo("WORK");
    // D twice enters the folder under the bar.
    t().key(asciiKey('d'));
    t().key(asciiKey('d'));
  }
  markBoth();
  // Taken just before the copy and compared after it, so a temporary or an extra file would show.
  const std::vector<std::string> before = folderNames(c.startFolder);
  const int beeps = t().beeps();
  copyTo(c.typed);
  EXPECT_TRUE(shown(2, toItself));
  EXPECT_EQ(t().beeps() - beeps, 1);
  EXPECT_EQ(folderNames(c.startFolder), before);
  EXPECT_EQ(content(start() + "ONE.TXT"), "first\r\n");
  EXPECT_EQ(content(start() + "TWO.TXT"), "second file\r\n");
  // The marks stay, so the user can try again with another target.
  EXPECT_TRUE(marked("ONE.TXT"));
  EXPECT_TRUE(marked("TWO.TXT"));
}

// Besides plain spellings there are paths that must be resolved first: "C:." and "C:..\WORK" start
// from the current folder, and "\WORK\SUB\.." goes through a folder that the test has to create.
// The last two cases run at the root.
INSTANTIATE_TEST_SUITE_P(
    Forms, CopyOntoItself,
    ::testing::Values(SelfCase{"FromTheRoot", "WORK", "\\WORK"}, SelfCase{"WithoutBackslash", "WORK", "WORK"},
                      SelfCase{"TrailingBackslash", "WORK", "\\WORK\\"}, SelfCase{"DriveAndPath", "WORK", "C:\\WORK"},
                      SelfCase{"LowerCase", "WORK", "c:\\work"}, SelfCase{"DriveAndDot", "WORK", "C:."},
                      SelfCase{"UpAndBackIn", "WORK", "C:..\\WORK"}, SelfCase{"DownAndUp", "WORK", "\\WORK\\SUB\\.."},
                      SelfCase{"TrailingDot", "WORK", "\\WORK\\."},
                      SelfCase{"AnotherDriveLetterForTheSameFolder", "WORK", "D:\\", true},
                      SelfCase{"LoneBackslashAtTheRoot", "", "\\"}, SelfCase{"DriveAloneAtTheRoot", "", "C:"}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(CopyFiles, AFolderWhoseNameOnlyBeginsLikeTheCurrentOneIsAccepted) {
  AppOptions options;
  // LETTERS is the beginning of LETTERS2, so a comparison of only the first characters would take
  // the target for the current folder.
  options.startFolder = "LETTERS2";
  setStart("LETTERS2");
  makeWork(options);
  t().makeFolder("LETTERS");
  run();
  markBoth();
  copyTo("\\LETTERS");
  EXPECT_FALSE(shown(2, toItself));
  expectBothIn("LETTERS");
}

struct OverwriteCase {
  std::string name;
  // The keys in the order they are pressed. Each one must find the question on the screen, so a
  // list may be longer than the number of files when some keys are ignored.
  std::vector<KeyCode> answers;
  bool oneReplaced, twoReplaced;
};

class CopyOverwrite : public CopyFiles, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(CopyOverwrite, AsksForEachExistingTarget) {
  makeWork();
  t().writeFile("DIR/ONE.TXT", "old one");
  t().writeFile("DIR/TWO.TXT", "old two");
  run();
  markBoth();
  copyTo("\\DIR");
  // The question is checked before each key: an ignored key leaves it up for the same file, an
  // answer brings it up for the next one.
  for (KeyCode answer : GetParam().answers) {
    EXPECT_EQ(t().text(6, 9, 30), question);
    EXPECT_EQ(t().text(2, 3, 17), "Copying to: \\DIR\\");
    t().key(answer);
  }
  // After the last answer no question may be left open.
  EXPECT_NE(t().text(6, 9, 30), question);
  EXPECT_EQ(content("DIR/ONE.TXT"), GetParam().oneReplaced ? "first\r\n" : "old one");
  EXPECT_EQ(content("DIR/TWO.TXT"), GetParam().twoReplaced ? "second file\r\n" : "old two");
  // The mark goes only when the file was copied, so a file the user declined stays marked.
  EXPECT_EQ(marked("ONE.TXT"), !GetParam().oneReplaced);
  EXPECT_EQ(marked("TWO.TXT"), !GetParam().twoReplaced);
  EXPECT_EQ(folderNames("DIR"), (std::vector<std::string>{"ONE.TXT", "TWO.TXT"}));
  EXPECT_EQ(content("WORK/ONE.TXT"), "first\r\n");
}

// Both letter cases are accepted. With x, N, n the first key changes nothing and the other two
// decline one file each. Esc needs a single key, as it also ends the run for the second file.
INSTANTIATE_TEST_SUITE_P(
    Answers, CopyOverwrite,
    ::testing::Values(OverwriteCase{"YesToBoth", {asciiKey('y'), asciiKey('Y')}, true, true},
                      OverwriteCase{"NoSkipsThatFileOnly", {asciiKey('n'), asciiKey('y')}, false, true},
                      OverwriteCase{"OtherKeysAreIgnored", {asciiKey('x'), asciiKey('N'), asciiKey('n')}, false, false},
                      OverwriteCase{"EscEndsTheRun", {keys::esc}, false, false}),
    [](const auto& tested) { return tested.param.name; });

TEST_F(CopyFiles, AReadOnlyTargetIsNotReplaced) {
  makeWork();
  t().writeFile("DIR/ONE.TXT", "old one");
  // Without write permission for anyone, the y to the question is not enough to replace the file.
  chmod(t().hostPath("DIR/ONE.TXT").c_str(), 0444);
  run();
  markBoth();
  copyTo("\\DIR");
  t().key(asciiKey('y'));
  EXPECT_EQ(t().text(2, 3, 9), "No Access");
  t().key(keys::enter);
  EXPECT_EQ(content("DIR/ONE.TXT"), "old one");
  EXPECT_FALSE(t().exists("DIR/TWO.TXT"));  // the run ended there
  EXPECT_TRUE(marked("ONE.TXT"));
  // No TWO.TXT and no temporary: the failed replacement left the folder as it was.
  EXPECT_EQ(folderNames("DIR"), (std::vector<std::string>{"ONE.TXT"}));
}

struct SizeCase {
  std::string name;
  size_t size;
};

class CopySizes : public CopyFiles, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(CopySizes, TheCopyHasEveryByteAndTheDate) {
  makeWork();
  // At least one byte even for the empty case, because the file has to be marked before it is
  // emptied.
  std::string data(std::max<size_t>(GetParam().size, 1), '\0');
  // i * 7 alone would repeat every 256 bytes. Adding i / 251 shifts the pattern, so byte 0 is 0
  // but byte 256 is 1, and a block written twice or in the wrong place would show.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 + i / 251);
  writeOldFile(t(), "WORK/DATA.BIN", data);
  t().makeFolder("DIR");
  run();
  mark("DATA.BIN");
  // An empty file cannot be marked: it was emptied after it was marked.
  if (GetParam().size == 0) {
    data.clear();
    t().writeFile("WORK/DATA.BIN", data);
    // Writing the file again gave it a new time, so the old date is set once more for the
    // comparison below.
    setFileTime(t(), "WORK/DATA.BIN", oldYear, oldMonth, oldDay);
  }
  copyTo("\\DIR");
  EXPECT_EQ(content("DIR/DATA.BIN"), data);
  EXPECT_EQ(modified("DIR/DATA.BIN"), modified("WORK/DATA.BIN"));
}

// The sizes lie around the edges of the transfer buffer: exactly one, one byte more, and three
// with a remainder of 5, so that a last short read is covered.
INSTANTIATE_TEST_SUITE_P(Sizes, CopySizes,
                         ::testing::Values(SizeCase{"Empty", 0}, SizeCase{"OneByte", 1}, SizeCase{"Bytes22800", 22800},
                                           SizeCase{"Bytes22801", 22801},
                                           SizeCase{"OneBuffer", FileOperations::transferSize},
                                           SizeCase{"OneBufferAndAByte", FileOperations::transferSize + 1},
                                           SizeCase{"ManyBuffers", 3 * FileOperations::transferSize + 5}),
                         [](const auto& tested) { return tested.param.name; });

TEST_F(CopyFiles, MoveRemovesTheSourcesAndReadsTheListAgain) {
  makeWork();
  writeOldFile(t(), "WORK/THREE.TXT", "third\r\n");
  t().makeFolder("DIR");
  run();
  mark("ONE.TXT");
  mark("THREE.TXT");
  // Read before the move, since the source is gone afterwards.
  const int64_t stamp = modified("WORK/ONE.TXT");
  moveTo("\\DIR");
  EXPECT_EQ(content("DIR/ONE.TXT"), "first\r\n");
  EXPECT_EQ(content("DIR/THREE.TXT"), "third\r\n");
  EXPECT_EQ(modified("DIR/ONE.TXT"), stamp);
  // The folder on the disk and the list on the screen are checked separately: the list must have
  // been read again to lose the moved names.
  EXPECT_EQ(folderNames("WORK"), (std::vector<std::string>{"TWO.TXT"}));
  EXPECT_EQ(pageNames(t()), (std::vector<std::string>{".", "..", "TWO.TXT"}));
}

// The list shows 8.3 names; copies and moves keep the names the files have.
TEST_F(CopyFiles, CopyAndMoveKeepTheHostNamesOfTheFiles) {
  makeWork();
  writeOldFile(t(), "WORK/notes.txt", "lower case\n");
  writeOldFile(t(), "WORK/a long name.text", "long\n");
  t().makeFolder("DIR");
  t().makeFolder("MOVED");
  run();
  mark("NOTES.TXT");
  // The list's short form of "a long name.text": the spaces go, six letters and ~1 remain, and the
  // extension is cut to three.
  mark("ALONGN~1.TEX");
  copyTo("\\DIR");
  EXPECT_EQ(folderNames("DIR"), (std::vector<std::string>{"a long name.text", "notes.txt"}));
  EXPECT_EQ(content("DIR/notes.txt"), "lower case\n");
  EXPECT_EQ(modified("DIR/a long name.text"), modified("WORK/a long name.text"));

  // The copy cleared the mark, so the file is marked anew for the move.
  mark("NOTES.TXT");
  moveTo("\\MOVED");
  EXPECT_EQ(folderNames("MOVED"), (std::vector<std::string>{"notes.txt"}));
  EXPECT_FALSE(t().exists("WORK/notes.txt"));
}

// An existing copy under another letter case is the same name: asked, then
// replaced in place.
TEST_F(CopyFiles, MoveKeepsASourceWhoseCopyWasRefused) {
  makeWork();
  t().writeFile("DIR/ONE.TXT", "old one");
  run();
  markBoth();
  moveTo("\\DIR");
  // The n concerns ONE.TXT only. The run goes on to TWO.TXT, which has no namesake in DIR and is
  // moved without a question.
  t().key(asciiKey('n'));
  EXPECT_EQ(content("WORK/ONE.TXT"), "first\r\n");
  EXPECT_EQ(content("DIR/ONE.TXT"), "old one");
  EXPECT_FALSE(t().exists("WORK/TWO.TXT"));
  EXPECT_EQ(content("DIR/TWO.TXT"), "second file\r\n");
}

TEST_F(CopyFiles, EscOrAnEmptyLineAtThePromptCopiesNothing) {
  makeWork();
  t().makeFolder("DIR");
  run();
  markBoth();
  t().key(asciiKey('f'));
  t().key(asciiKey('c'));
  EXPECT_EQ(t().text(15, 11, 22), "Enter path to copy to:");
  t().type("\\DIR");
  EXPECT_EQ(t().text(16, 11, 4), "\\DIR");
  t().key(keys::esc);
  t().key(asciiKey('f'));
  t().key(asciiKey('m'));
  EXPECT_EQ(t().text(15, 11, 28), "Enter path to move files to:");
  // Nothing was typed at this second prompt. If it still held the \DIR from before the Esc, Enter
  // would move both files there, and DIR would not be empty.
  t().key(keys::enter);
  EXPECT_TRUE(folderNames("DIR").empty());
  EXPECT_TRUE(marked("ONE.TXT"));
  EXPECT_TRUE(marked("TWO.TXT"));
}

TEST_F(CopyFiles, EscTypedAheadStopsTheRunBeforeTheNextFile) {
  makeWork();
  t().makeFolder("DIR");
  run();
  markBoth();
  t().key(asciiKey('f'));
  t().key(asciiKey('c'));
  t().type("\\DIR");
  // Both keys arrive together, so Esc is already waiting when the run begins. It is seen before
  // the first file, and DIR stays empty.
  t().keysAtOnce({keys::enter, keys::esc});
  EXPECT_TRUE(folderNames("DIR").empty());
  EXPECT_TRUE(marked("ONE.TXT"));
}

TEST_F(CopyFiles, AMissingSourceOffersTheNextFileOrTheEnd) {
  makeWork();
  writeOldFile(t(), "WORK/THREE.TXT", "third\r\n");
  t().makeFolder("DIR");
  run();
  mark("ONE.TXT");
  mark("TWO.TXT");
  mark("THREE.TXT");
  // In list order: ONE.TXT, THREE.TXT, TWO.TXT.
  std::filesystem::remove(t().hostPath("WORK/ONE.TXT"));
  // Removed after marking, so the list and the marks still include files that the disk no longer
  // has.
  std::filesystem::remove(t().hostPath("WORK/TWO.TXT"));
  copyTo("\\DIR");
  const std::string box = "Can't find file! [N]ext file     [Q]uit";
  EXPECT_EQ(t().text(2, 3, static_cast<int>(box.size())), box);
  t().key(asciiKey('x'));  // ignored
  // Goes on to THREE.TXT, which is copied, and then to TWO.TXT, which is missing too and brings
  // the box back. The q there ends the run with one file copied.
  t().key(asciiKey('n'));
  EXPECT_EQ(t().text(2, 3, static_cast<int>(box.size())), box);
  t().key(asciiKey('q'));
  EXPECT_EQ(folderNames("DIR"), (std::vector<std::string>{"THREE.TXT"}));
  EXPECT_FALSE(marked("THREE.TXT"));
}

TEST_F(CopyFiles, AMissingTargetFolderEndsTheRunWithTheErrorBox) {
  makeWork();
  run();
  markBoth();
  copyTo("\\NOWHERE");
  EXPECT_EQ(t().text(2, 3, 15), "Path not found!");
  // Closes the error box. No file was tried after it, and the marks are kept.
  t().key(keys::enter);
  EXPECT_TRUE(marked("ONE.TXT"));
  EXPECT_TRUE(marked("TWO.TXT"));
}

// The menu itself: the File word of the menu bar, its items, and the walk
// along the menu bar.
class FileMenu : public FileOpsTest {
 protected:
  void SetUp() override {
    make();
    writeOldFile(t(), "ONE.TXT");
    run();
  }
  // The menu counts as open when its first item stands on row 7 from column 16; the string fills
  // exactly the 21 cells read.
  bool open() { return t().text(7, 16, 21) == "  [C]opy   mark files"; }
};

TEST_F(FileMenu, AClickOnTheFileWordOpensItAndLeftWalksToPrint) {
  t().click(3, 19);
  ASSERT_TRUE(open());
  // The bytes are the code page 437 corners ╝ and ╚: the frame is open for six cells below the
  // word in the menu bar.
  EXPECT_EQ(t().text(4, 16, 8), "\xBC      \xC8");
  EXPECT_EQ(t().attrAt(7, 16), 0x31);
  EXPECT_EQ(t().text(13, 16, 16), "  [Esc]    Abort");
  // Up on the first item wraps to the last, from row 7 to row 13, and row 7 takes the plain dialog
  // colour again.
  t().key(keys::up);
  EXPECT_EQ(t().attrAt(13, 16), 0x31);
  EXPECT_EQ(t().attrAt(7, 16), t().app().screen.dialogAttr);
  // Left and right close this menu and open its neighbour, so File lies between the Print menu and
  // the one with Redirect. Coming back from either side opens File again, and Esc closes it.
  t().key(keys::left);
  EXPECT_FALSE(open());
  EXPECT_NE(t().row(8).find("[P]rint"), std::string::npos);
  t().key(keys::right);
  EXPECT_TRUE(open());
  t().key(keys::right);
  EXPECT_FALSE(open());
  EXPECT_NE(t().row(8).find("[R]edirect to an ASCII file"), std::string::npos);
  t().key(keys::left);
  EXPECT_TRUE(open());
  t().key(keys::esc);
  EXPECT_FALSE(open());
}

}  // namespace
}  // namespace kf::test
