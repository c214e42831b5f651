/*
 * Tests changing the folder from the file list, by sending keys and clicks to a TestApp and
 * reading text, attributes, cursor and beeps back from its screen. The fixture's start() must come
 * first, since it creates the app, builds the folder tree and goes to the main screen. From there
 * enter() presses D twice on a folder, which enters it at once, while typePath() does so on a
 * file, which opens a prompt for a path. Tables of cases cover moves upwards and typed paths, and
 * the last test calls the path normalising function directly, without a screen.
 */
#include "fileops/change_directory.h"

#include <gtest/gtest.h>

#include "../browser/browser_test_support.h"
#include "harness/test_names.h"

namespace kf::test {
namespace {

bool dirMenuOpen(const TestApp& t) { return t.text(6, 48, 14) == "[D] change Dir"; }
bool promptOpen(const TestApp& t) { return t.text(21, 1, 18) == "  Enter new path: "; }
std::string path(const TestApp& t) {
  std::string p = t.text(0, 29, 40);
  // The path ends at the first CDh, the double frame line in code page 437. Without one, find
  // gives npos and all 40 cells are returned.
  return p.substr(0, p.find('\xCD'));
}

// A tree of folders: A\B\C, SUB, X.DIR, with a file in each and at the root.
class ChangeDirectory : public ::testing::Test {
 protected:
  void start(const std::string& folder = "") {
    AppOptions options;
    options.startFolder = folder;
    // The app must exist before folders can be made through it, and the tree must be complete
    // before startToMainScreen(), as startFolder names a folder in it.
    app = std::make_unique<TestApp>(options);
    app->makeFolder("A/B/C");
    app->makeFolder("SUB");
    app->makeFolder("X.DIR");
    writeOldFile(*app, "FILE.TXT");
    writeOldFile(*app, "SUB/IN_SUB.TXT");
    for (const char* file : {"A/IN_A.TXT", "A/B/IN_B.TXT", "A/B/C/IN_C.TXT"}) writeOldFile(*app, file);
    app->startToMainScreen();
  }
  // Puts the bar on the entry named `name` of the first column and runs D, D.
  void enter(const std::string& name) {
    // Looks through the list rows 5 to 23 of the first column. The "." entry is also matched by
    // its full text, since it shows the word ROOT beside the dot.
    for (int row = 5; row <= 23; ++row)
      if (nameIn(t(), row, 1) == name || (name == "." && t().text(row, 1, 11) == ".  ROOT    ")) {
        // Row 5 is taken to have the bar already, so enter() is meant for a list in which the bar
        // has not moved yet.
        if (row != 5) t().click(row, 3);
        // The first D opens the menu, the second picks its [D] item.
        t().key(asciiKey('d'));
        ASSERT_TRUE(dirMenuOpen(t()));
        t().key(asciiKey('d'));
        return;
      }
    FAIL() << name << " is not in the first column";
  }
  void typePath(const std::string& text) {
    // The list starts on row 5, so the last of n entries is on row 5 + n - 1: with three entries,
    // row 7.
    t().click(5 + static_cast<int>(pageNames(t()).size()) - 1, 3);  // the last entry: a file
    t().key(asciiKey('d'));
    t().key(asciiKey('d'));
    ASSERT_TRUE(promptOpen(t()));
    t().type(text);
  }
  TestApp& t() { return *app; }
  std::unique_ptr<TestApp> app;
};

TEST_F(ChangeDirectory, DOnAFolderEntersItWithoutAQuestion) {
  start();
  enter("SUB");
  EXPECT_FALSE(promptOpen(t()));
  EXPECT_EQ(path(t()), "C:\\SUB");
  EXPECT_EQ(pageNames(t()), (std::vector<std::string>{".", "..", "IN_SUB.TXT"}));
  EXPECT_EQ(t().text(5, 1, 11), ".  ROOT    ");
}

// The dot in the name must not make the entry look like "." or "..".
TEST_F(ChangeDirectory, AFolderWithAnExtensionIsEnteredNotTakenForTheParent) {
  start();
  enter("X.DIR");
  EXPECT_EQ(path(t()), "C:\\X.DIR");
}

struct UpCase {
  std::string from, entry, to;
};

class ChangeDirectoryUp : public ChangeDirectory, public ::testing::WithParamInterface<UpCase> {};

TEST_P(ChangeDirectoryUp, GoesToTheParentOrTheRoot) {
  start(GetParam().from);
  enter(GetParam().entry);
  EXPECT_EQ(path(t()), GetParam().to);
}

// ".." goes up one level, from A\B\C to A\B, while "." goes straight to the root from the same
// depth.
INSTANTIATE_TEST_SUITE_P(Entries, ChangeDirectoryUp,
                         ::testing::Values(UpCase{"A/B/C", "..", "C:\\A\\B"}, UpCase{"A", "..", "C:\\"},
                                           UpCase{"A/B/C", ".", "C:\\"}),
                         namedBy([](const UpCase& c) { return (c.entry == ".." ? "up from " : "root from ") + c.from; }));

struct TypedCase {
  std::string startIn, typed, to;
  bool beep;
};

class ChangeDirectoryTyped : public ChangeDirectory, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(ChangeDirectoryTyped, TakesTheTypedPathFromTheRoot) {
  const TypedCase& c = GetParam();
  start(c.startIn);
  // Only the difference counts, so beeps from before the prompt don't matter.
  const int beeps = t().beeps();
  typePath(c.typed);
  t().key(keys::enter);
  EXPECT_FALSE(promptOpen(t()));
  EXPECT_EQ(path(t()), c.to);
  EXPECT_EQ(t().beeps() - beeps, c.beep ? 1 : 0);
}

// SUB typed in A leads to C:\SUB, not to a folder below A, and letter case is ignored. A drive
// letter is refused, because the text is taken as a path from the root. Each refusal, the empty
// line included, beeps once and stays in A.
INSTANTIATE_TEST_SUITE_P(Paths, ChangeDirectoryTyped,
                         ::testing::Values(TypedCase{"A", "SUB", "C:\\SUB", false},
                                           TypedCase{"", "\\SUB\\", "C:\\SUB", false},
                                           TypedCase{"A/B", "\\", "C:\\", false},
                                           TypedCase{"", "a\\b", "C:\\A\\B", false},
                                           TypedCase{"A", "C:\\SUB", "C:\\A", true},
                                           TypedCase{"A", "NOWHERE", "C:\\A", true},
                                           TypedCase{"A", "", "C:\\A", true}),
                         namedBy([](const TypedCase& c) {
                           std::string words = c.typed.empty() ? "nothing typed" : "typed";
                           // Backslashes become words, so that "SUB" and "\SUB\" would give
                           // different test names.
                           for (char ch : c.typed) words += ch == '\\' ? std::string(" backslash ") : std::string(1, ch);
                           return words;
                         }));

TEST_F(ChangeDirectory, EscAtThePromptChangesNothing) {
  start("A");
  const int beeps = t().beeps();
  typePath("SU");
  EXPECT_EQ(t().text(22, 1, 2), "SU");
  // Both ends of the input field, columns 1 and 70, have one attribute, and the prompt line above
  // has another.
  EXPECT_EQ(t().attrAt(22, 1), 0x07);
  EXPECT_EQ(t().attrAt(22, 70), 0x07);
  EXPECT_EQ(t().attrAt(21, 1), 0x31);
  t().key(keys::esc);
  EXPECT_FALSE(promptOpen(t()));
  EXPECT_EQ(path(t()), "C:\\A");
  // Esc on an empty line is silent too, unlike Enter on one, which beeps.
  typePath("");
  t().key(keys::esc);
  EXPECT_FALSE(promptOpen(t()));
  EXPECT_EQ(path(t()), "C:\\A");
  EXPECT_EQ(t().beeps(), beeps);
}

// 22 folders deep: a path of 198 characters, as a paste would bring it.
TEST_F(ChangeDirectory, ALongPathScrollsInsideTheFrameAndArrivesWhole) {
  start();
  std::string typed, host;
  for (int i = 1; i <= 22; ++i) {
    // The zero keeps each name at 8 characters; with its backslash that is 9, and 22 x 9 = 198.
    const std::string name = "FOLDER" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    typed += "\\" + name;
    host += (host.empty() ? "" : "/") + name;
  }
  t().makeFolder(host);
  writeOldFile(t(), host + "/DEEP.TXT");
  ASSERT_EQ(typed.size(), 198u);
  // The steps of typePath() are written out here, because the frame and the rows below must be
  // recorded after the prompt opens and before anything is typed.
  t().click(5 + static_cast<int>(pageNames(t()).size()) - 1, 3);
  t().key(asciiKey('d'));
  t().key(asciiKey('d'));
  ASSERT_TRUE(promptOpen(t()));
  const std::string frameRight = t().text(22, 71, 9), below = t().row(23), status = t().row(24);
  t().type(typed);
  // The field shows the end of the path, the cursor in its last cell.
  EXPECT_EQ(t().text(22, 1, 70), typed.substr(typed.size() - 69) + " ");
  // The field spans columns 1 to 70: the last 69 characters fill 1 to 69, and the cursor waits on
  // the blank in 70.
  EXPECT_EQ(t().cursorRow(), 22);
  EXPECT_EQ(t().cursorCol(), 70);
  EXPECT_EQ(t().text(22, 71, 9), frameRight);
  EXPECT_EQ(t().row(23), below);
  EXPECT_EQ(t().row(24), status);
  // Backspace brings back the character before the field's first one.
  t().key(keys::backspace);
  // Of the 197 characters left, the last 69 show, so the window starts at 198 - 70 = 128 instead
  // of 129.
  EXPECT_EQ(t().text(22, 1, 70), typed.substr(typed.size() - 70, 69) + " ");
  // Puts back the final 2 of FOLDER22 that the backspace took.
  t().type("2");
  t().key(keys::enter);
  EXPECT_FALSE(promptOpen(t()));
  // The list proves the arrival, since path() reads only 40 cells and could not hold this path.
  EXPECT_EQ(pageNames(t()), (std::vector<std::string>{".", "..", "DEEP.TXT"}));
}

// "ü" typed on the screen is code page 437 byte 81h; the folder's name is UTF-8.
TEST_F(ChangeDirectory, ATypedNameReachesAFolderOfThatUtf8Name) {
  start();
  t().makeFolder("M\xC3\xBCll");
  writeOldFile(t(), "M\xC3\xBCll/IN_IT.TXT");
  const int beeps = t().beeps();
  typePath("\\M\x81ll");
  t().key(keys::enter);
  EXPECT_EQ(t().beeps(), beeps);
  EXPECT_EQ(pageNames(t()), (std::vector<std::string>{".", "..", "IN_IT.TXT"}));
}

TEST_F(ChangeDirectory, EnterOnAFolderOpensTheDirMenu) {
  start();
  t().key(keys::enter);
  EXPECT_TRUE(dirMenuOpen(t()));
  EXPECT_EQ(t().text(1, 2, 11), "DIRECTORY \xBA");
  // Up wraps round: the highlight leaves row 6 for row 8, and Enter on that last item closes the
  // menu without changing the folder.
  t().key(keys::up);  // from the first item to the last
  EXPECT_EQ(t().attrAt(8, 46), 0x31);
  EXPECT_EQ(t().attrAt(6, 46), 0x1F);
  t().key(keys::enter);
  EXPECT_FALSE(dirMenuOpen(t()));
  EXPECT_EQ(path(t()), "C:\\");
}

// A lone backslash is both the first and the last character and must stay, as it is the root. A
// drive letter gets no special meaning, and an empty text stays empty instead of becoming the
// root.
TEST(NormalisedTypedPath, StartsAtTheRootAndDropsATrailingBackslash) {
  EXPECT_EQ(DirectoryChange::normalisedTypedPath("SUB"), "\\SUB");
  EXPECT_EQ(DirectoryChange::normalisedTypedPath("\\SUB\\"), "\\SUB");
  EXPECT_EQ(DirectoryChange::normalisedTypedPath("\\"), "\\");
  EXPECT_EQ(DirectoryChange::normalisedTypedPath("C:\\DOS"), "\\C:\\DOS");
  EXPECT_EQ(DirectoryChange::normalisedTypedPath(""), "");
}

}  // namespace
}  // namespace kf::test
