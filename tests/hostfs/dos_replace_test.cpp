// The services a safe copy is built on: Create Temporary File, Commit File
// and the replacing rename.
#include <sys/stat.h>
#include <unistd.h>

#include "dos_test_support.h"
#include "hostfs/temporary_files.h"

namespace kf::test {
namespace {

using DosReplace = DosTest;

// The vector is a temporary: its data() may be passed to a call in the same expression, but not
// kept for a later one.
std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(DosReplace, CreateTemporaryMakesANewFileOfAUniqueNameInTheFolder) {
  tree.folder("sub");
  // The string goes in as the folder and comes back with the new file's name added. That is why
  // substr(4) below, which drops the four characters of "SUB\", leaves the bare name.
  std::string first = "SUB\\";
  DosResult<uint16_t> a = dos->createTemporary(first);
  ASSERT_TRUE(a.ok());
  std::string second = "SUB\\";
  DosResult<uint16_t> b = dos->createTemporary(second);
  ASSERT_TRUE(b.ok());
  EXPECT_NE(first, second);
  // Hidden from the list, and private until it is complete.
  EXPECT_TRUE(isTemporaryName(first.substr(4))) << first;
  struct stat st {};
  ASSERT_EQ(::stat(tree.path("sub/" + first.substr(4)).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(dos->getAttributes(first).value, dosAttr::archive | dosAttr::hidden);
  EXPECT_EQ(dos->write(a.value, bytesOf("data").data(), 4).value, 4u);
  EXPECT_TRUE(dos->close(a.value).ok());
  EXPECT_TRUE(dos->close(b.value).ok());
  EXPECT_EQ(tree.content("sub/" + first.substr(4)), "data");
  EXPECT_EQ(tree.content("sub/" + second.substr(4)), "");

  // An empty string means the current folder, which is the root of the tree here. The lookup uses
  // the returned name as it is, so its case must be that of the host file.
  std::string here;
  DosResult<uint16_t> c = dos->createTemporary(here);
  ASSERT_TRUE(c.ok());
  dos->close(c.value);
  EXPECT_TRUE(tree.exists(here));

  std::string missing = "NOWHERE\\";
  EXPECT_EQ(dos->createTemporary(missing).error, dosError::pathNotFound);
  // A failed call must leave the caller's string alone, with no half-made name added.
  EXPECT_EQ(missing, "NOWHERE\\");
}

TEST_F(DosReplace, ReplaceFilePutsTheNewFileInPlaceOfTheOld) {
  tree.file("new.tmp", "new");
  tree.file("old.txt", "old");
  // The two modes differ so that the check below can tell whose was kept: the content comes from
  // the new file, the 0750 from the old one.
  chmod(tree.path("new.tmp").c_str(), 0644);
  chmod(tree.path("old.txt").c_str(), 0750);
  ASSERT_TRUE(dos->replaceFile("NEW.TMP", "OLD.TXT").ok());
  EXPECT_EQ(tree.content("old.txt"), "new");  // the host name of the old file stays
  struct stat st {};
  ASSERT_EQ(stat(tree.path("old.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u) << "the old file's permissions";
  EXPECT_FALSE(tree.exists("new.tmp"));
  // On a host that tells case apart, the name as typed could have been created beside old.txt;
  // this makes sure it was not.
  EXPECT_FALSE(tree.exists("OLD.TXT"));

  // With no old file to replace, the call is a plain rename, and the file gets the name as typed.
  tree.file("other.tmp", "other");
  ASSERT_TRUE(dos->replaceFile("OTHER.TMP", "FRESH.TXT").ok());
  EXPECT_EQ(tree.content("FRESH.TXT"), "other");
}

struct RefusedCase {
  std::string name, target;
  uint16_t error;
};

// Each case runs as a test of its own with a fresh tree, so a file harmed by one target cannot
// affect the next.
class DosReplaceRefused : public DosTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DosReplaceRefused, LeavesBothFilesAsTheyWere) {
  tree.file("new.tmp", "new");
  tree.file("locked.txt", "locked");
  chmod(tree.path("locked.txt").c_str(), 0444);
  tree.folder("dir");
  tree.folder("sub");
  tree.file("elsewhere.txt", "elsewhere");
  // The link leads to a real file, so that the checks below would notice a replacement that
  // followed it and changed elsewhere.txt.
  symlink(tree.path("elsewhere.txt").c_str(), tree.path("link.txt").c_str());
  EXPECT_EQ(dos->replaceFile("NEW.TMP", GetParam().target).error, GetParam().error);
  EXPECT_EQ(tree.content("new.tmp"), "new");
  EXPECT_EQ(tree.content("locked.txt"), "locked");
  EXPECT_EQ(tree.content("elsewhere.txt"), "elsewhere");
  EXPECT_TRUE(tree.exists("dir"));
  EXPECT_FALSE(tree.exists("sub/X.TXT"));
}

// The name of each case becomes the end of its test name, so it must be unique and hold only
// letters, digits and underscores. "SUB\X.TXT" is refused with notSameDevice although its folder
// exists in the same tree: the replacement has to stay within one folder.
INSTANTIATE_TEST_SUITE_P(Targets, DosReplaceRefused,
                         ::testing::Values(RefusedCase{"ReadOnlyFile", "LOCKED.TXT", dosError::accessDenied},
                                           RefusedCase{"Folder", "DIR", dosError::accessDenied},
                                           RefusedCase{"SymbolicLink", "LINK.TXT", dosError::accessDenied},
                                           RefusedCase{"AnotherFolder", "SUB\\X.TXT", dosError::notSameDevice},
                                           RefusedCase{"MissingFolder", "NOPE\\X.TXT", dosError::pathNotFound}),
                         [](const auto& tested) { return tested.param.name; });

TEST_F(DosReplace, CommitWritesAnOpenFileThrough) {
  DosResult<uint16_t> h = dos->create("C.TXT", 0);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(dos->write(h.value, bytesOf("abc").data(), 3).value, 3u);
  EXPECT_TRUE(dos->commit(h.value).ok());
  EXPECT_TRUE(dos->close(h.value).ok());
  // The number in h.value outlives the handle it stood for, and after the close it must be
  // refused.
  EXPECT_EQ(dos->commit(h.value).error, dosError::invalidHandle);
  EXPECT_EQ(tree.content("C.TXT"), "abc");
}

}  // namespace
}  // namespace kf::test
