/*
 * Searches host folders with Find First/Next and checks the 8.3 names, attributes, sizes and dates
 * that come back. The `list` and `names` helpers run a whole search; tests that look at the record
 * itself call findFirst with a FindRecord over their own buffer and pass the same buffer to
 * findNext, which continues the search belonging to it. Several tests then open or resolve a
 * reported name, to show that listing and lookup agree on which host file it means.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dos_test_support.h"

namespace kf::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

using DosFind = DosTest;

TEST_F(DosFind, ShowsEveryHostNameAsAn83NameAndOpensItByThatName) {
  // A name that does not fit loses its spaces, is cut to six characters and gets a number, with
  // the extension cut to three: "a long file name.text" gives ALONGF~1.TEX. Only the last dot
  // starts an extension. Each accented letter is two bytes in UTF-8 but becomes one underscore, so
  // R_SUM_ is exactly six characters. "Data.txt" sorts before "data.TXT" because capitals have the
  // lower codes.
  struct Case {
    const char* host;
    const char* shown;
  } cases[] = {
      {"readme.txt", "README.TXT"},                 // lower case
      {"Notes.Md", "NOTES.MD"},                     // mixed case
      {"MAKEFILE", "MAKEFILE"},
      {"a long file name.text", "ALONGF~1.TEX"},    // long and spaced
      {"archive.tar.gz", "ARCHIV~1.GZ"},            // several dots
      {"r\xC3\xA9sum\xC3\xA9.doc", "R_SUM_~1.DOC"},  // not ASCII
      {"Data.txt", "DATA~1.TXT"},                   // two names that differ only in case,
      {"data.TXT", "DATA~2.TXT"},                   // numbered in sorted order
  };
  // Each file holds its own host name, so the size and content checked below tell which file a
  // short name really reached.
  for (const Case& c : cases) tree.file(c.host, c.host);
  std::vector<Listed> listing = list("*.*", 0);
  ASSERT_EQ(listing.size(), std::size(cases));
  for (const Case& c : cases) {
    const Listed* e = find(listing, c.shown);
    ASSERT_NE(e, nullptr) << c.shown;
    EXPECT_EQ(e->attr, dosAttr::archive) << c.shown;
    EXPECT_EQ(e->size, std::string(c.host).size()) << c.shown;
    EXPECT_EQ(readAll(c.shown), c.host) << c.shown;  // the 8.3 name opens its own host file
  }
  // Host names work too, in any case.
  EXPECT_EQ(readAll("a long file name.text"), "a long file name.text");
  EXPECT_EQ(readAll("A LONG FILE NAME.TEXT"), "a long file name.text");
  // An exact host name wins over a match that ignores case; otherwise this could open "Data.txt".
  EXPECT_EQ(readAll("data.TXT"), "data.TXT");
}

TEST_F(DosFind, KeepsAliasesForTheWholeRun) {
  tree.file("longname-m.txt");
  // This first listing hands out the alias. Had both files been there from the start, numbering in
  // sorted order would have given ~1 to longname-a.
  EXPECT_THAT(names("*.*", 0), ElementsAre("LONGNA~1.TXT"));
  tree.file("longname-a.txt");  // sorts first, arrives later
  EXPECT_THAT(names("*.*", 0), UnorderedElementsAre("LONGNA~1.TXT", "LONGNA~2.TXT"));
  // Both files are empty, so reading cannot tell them apart; hostPath below names the file behind
  // each alias.
  EXPECT_EQ(readAll("LONGNA~1.TXT"), "");
  ASSERT_TRUE(dos->hostPath("LONGNA~1.TXT").ok());
  EXPECT_EQ(dos->hostPath("LONGNA~1.TXT").value, tree.path("longname-m.txt"));
  EXPECT_EQ(dos->hostPath("LONGNA~2.TXT").value, tree.path("longname-a.txt"));
}

TEST_F(DosFind, SelectsEntriesByTheAttributeMask) {
  tree.file("plain.txt");
  tree.file(".hidden");
  tree.folder("sub");
  tree.folder(".git");
  mkfifo(tree.path("pipe").c_str(), 0644);
  // Plain files need no bit in the mask. Hidden (0x02), system (0x04) and directory (0x10) entries
  // appear only when the mask has all of their bits, so .git, hidden and a directory, is missing
  // from the 0x10 and 0x02 rows and shows up with 0x12.
  struct Case {
    uint8_t mask;
    std::vector<std::string> shown;
  } cases[] = {
      {0x00, {"PLAIN.TXT"}},
      {0x10, {"PLAIN.TXT", "SUB"}},  // a dot folder is hidden as well
      {0x02, {"PLAIN.TXT", "HIDDEN~1"}},
      {0x12, {"PLAIN.TXT", "HIDDEN~1", "SUB", "GIT~1"}},
      {0x04, {"PLAIN.TXT", "PIPE"}},
      {0x16, {"PLAIN.TXT", "HIDDEN~1", "SUB", "GIT~1", "PIPE"}},
      {0x08, {}},  // the volume label alone: there is none
  };
  for (const Case& c : cases) {
    uint16_t end = 0;
    std::vector<std::string> shown;
    for (const Listed& e : list("*.*", c.mask, &end)) shown.push_back(e.name);
    EXPECT_THAT(shown, ::testing::UnorderedElementsAreArray(c.shown)) << "mask " << int(c.mask);
    EXPECT_EQ(end, dosError::noMoreFiles);
  }
  std::vector<Listed> all = list("*.*", 0x16);
  EXPECT_EQ(find(all, "HIDDEN~1")->attr, dosAttr::archive | dosAttr::hidden);
  EXPECT_EQ(find(all, "GIT~1")->attr, dosAttr::directory | dosAttr::hidden);
  EXPECT_EQ(find(all, "SUB")->attr, dosAttr::directory);
  EXPECT_EQ(find(all, "PIPE")->attr, dosAttr::system);
}

TEST_F(DosFind, MatchesMasksOnThe83Name) {
  for (const char* host : {"a.txt", "b.TXT", "c.doc", "d", "ee", "long name.txt"}) tree.file(host);
  EXPECT_THAT(names("*.*", 0), UnorderedElementsAre("A.TXT", "B.TXT", "C.DOC", "D", "EE", "LONGNA~1.TXT"));
  EXPECT_THAT(names("*.TXT", 0), UnorderedElementsAre("A.TXT", "B.TXT", "LONGNA~1.TXT"));
  EXPECT_THAT(names("*.txt", 0), UnorderedElementsAre("A.TXT", "B.TXT", "LONGNA~1.TXT"));
  // A mask without a dot asks for an empty extension: "?" takes D but not EE, and "*" takes both
  // but no name with an extension. "*.*" above matches names without one as well.
  EXPECT_THAT(names("?", 0), ElementsAre("D"));
  EXPECT_THAT(names("*", 0), UnorderedElementsAre("D", "EE"));
  uint16_t end = 0;
  EXPECT_TRUE(list("*.XYZ", 0, &end).empty());
  // A search with no match at all ends like an exhausted one, with no more files instead of file
  // not found.
  EXPECT_EQ(end, dosError::noMoreFiles);
  EXPECT_EQ(dos->extendedError(), dosError::noMoreFiles);
}

TEST_F(DosFind, ListsDotEntriesInSubfoldersOnly) {
  tree.folder("sub/inner");
  tree.file("sub/x.txt");
  EXPECT_THAT(names("*.*", 0x10), ElementsAre("SUB"));  // the root has no "." and ".."
  std::vector<Listed> sub = list("SUB\\*.*", 0x10);
  ASSERT_EQ(sub.size(), 4u);
  EXPECT_EQ(sub[0].name, ".");
  EXPECT_EQ(sub[1].name, "..");
  EXPECT_EQ(sub[0].attr, dosAttr::directory);
  EXPECT_EQ(sub[1].attr, dosAttr::directory);
  // Forward slashes and lower case are accepted in the path. With mask 0 the folder INNER drops
  // out, and so do "." and "..", which are directories too.
  EXPECT_THAT(names("C:/sub/*.*", 0), ElementsAre("X.TXT"));
  ASSERT_TRUE(dos->changeDirectory("SUB").ok());
  EXPECT_THAT(names("*.*", 0x10), ElementsAre(".", "..", "INNER", "X.TXT"));
}

TEST_F(DosFind, ShowsAReadOnlyFolderAsExactly10h) {
  tree.folder("locked");
  tree.file("locked/inside.txt");
  chmod(tree.path("locked").c_str(), 0555);
  std::vector<Listed> listing = list("*.*", 0x10);
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing[0].attr, dosAttr::directory);
  // On a file a missing write bit adds 0x01. On a folder it must not, and the search and
  // getAttributes have to agree on a plain 0x10.
  EXPECT_EQ(dos->getAttributes("LOCKED").value, dosAttr::directory);
  EXPECT_THAT(names("LOCKED\\*.*", 0), ElementsAre("INSIDE.TXT"));
}

TEST_F(DosFind, NeitherListingNorOpeningBlocksOnAFifo) {
  ASSERT_EQ(mkfifo(tree.path("pipe").c_str(), 0666), 0);
  tree.file("after.txt");
  EXPECT_THAT(names("*.*", 0x16), UnorderedElementsAre("AFTER.TXT", "PIPE"));
  // A blocking open of a FIFO for reading or writing waits until the other end is opened. Nobody
  // does that here, so such an open would hang the test instead of failing it.
  for (OpenMode mode : {OpenMode::read, OpenMode::write, OpenMode::readWrite}) {
    DosResult<uint16_t> h = dos->open("PIPE", mode);
    EXPECT_EQ(h.error, dosError::accessDenied);
  }
  EXPECT_EQ(dos->create("PIPE", 0).error, dosError::accessDenied);
  EXPECT_EQ(dos->deleteFile("PIPE").error, dosError::accessDenied);
  EXPECT_EQ(dos->getAttributes("PIPE").value, dosAttr::system);
  EXPECT_TRUE(tree.exists("pipe"));
}

TEST_F(DosFind, ClampsDatesIntoTheDosRange) {
  tree.file("old.txt");
  tree.file("future.txt");
  ASSERT_TRUE(tree.setTime("old.txt", localEpoch(1975, 3, 14, 15, 9, 26)));
  if (!tree.setTime("future.txt", localEpoch(2150, 7, 1, 12, 0, 0))) GTEST_SKIP() << "file system cannot store 2150";
  std::vector<Listed> listing = list("*.*", 0);
  const Listed* old = find(listing, "OLD.TXT");
  const Listed* future = find(listing, "FUTURE.TXT");
  ASSERT_TRUE(old && future);
  EXPECT_EQ(old->date, dosDate(1980, 1, 1));
  EXPECT_EQ(old->time, dosTime(0, 0, 0));
  EXPECT_EQ(future->date, dosDate(2107, 12, 31));
  EXPECT_EQ(future->time, dosTime(23, 59, 58));
  // The date read through an open handle must be clamped in the same way as the one in the
  // listing.
  DosResult<uint16_t> h = dos->open("FUTURE.TXT", OpenMode::read);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(dos->getFileDateTime(h.value).value.date, dosDate(2107, 12, 31));
  dos->close(h.value);
}

TEST_F(DosFind, ReportsLargeSizesClampedInTheRecordAndWholeBesideIt) {
  // 5 GB + 7 is 5368709127, above the 32-bit limit of 4294967295. Simply dropping the high bits
  // would give 1073741831, a believable but wrong size.
  const uint64_t big = (5ull << 30) + 7;
  int fd = ::open(tree.path("big.bin").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, static_cast<off_t>(big)), 0);  // sparse: no disk space used
  ::close(fd);
  tree.file("small.bin", "12345");
  uint8_t record[FindRecord::size] = {};
  ASSERT_TRUE(dos->findFirst("BIG.BIN", 0, FindRecord{record}).ok());
  // Bytes 26 to 29 hold the size, lowest byte first. The top byte is cast before its shift by 24,
  // which could otherwise run into the sign bit of int.
  EXPECT_EQ(record[26] | record[27] << 8 | record[28] << 16 | static_cast<uint32_t>(record[29]) << 24, 0xFFFFFFFFu);
  EXPECT_EQ(dos->lastFoundSize(), big);
  ASSERT_TRUE(dos->findFirst("SMALL.BIN", 0, FindRecord{record}).ok());
  EXPECT_EQ(dos->lastFoundSize(), 5u);
}

TEST_F(DosFind, WritesOnlyTheNameAndItsTerminatorIntoTheRecord) {
  tree.file("ab.c");
  uint8_t record[FindRecord::size];
  // Filling with spaces makes any byte written after the terminator visible.
  std::fill(std::begin(record), std::end(record), ' ');
  ASSERT_TRUE(dos->findFirst("*.*", 0, FindRecord{record}).ok());
  // The name field starts at 30 and has 13 bytes: 8 + dot + 3 + terminator. AB.C and its zero take
  // five, so eight spaces must survive. The explicit length keeps std::string from stopping at the
  // zero inside the literal.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(record + 30), 13), std::string("AB.C\0        ", 13));
}

TEST_F(DosFind, KeepsTwoSearchesApart) {
  for (const char* host : {"a.txt", "b.txt", "c.doc"}) tree.file(host);
  uint8_t first[FindRecord::size] = {}, second[FindRecord::size] = {};
  ASSERT_TRUE(dos->findFirst("*.TXT", 0, FindRecord{first}).ok());
  // The second search starts while the first still has B.TXT to give. It runs to its end before
  // the first goes on, so a position shared between searches would lose B.TXT.
  ASSERT_TRUE(dos->findFirst("*.DOC", 0, FindRecord{second}).ok());
  EXPECT_STREQ(reinterpret_cast<char*>(second + 30), "C.DOC");
  EXPECT_EQ(dos->findNext(FindRecord{second}).error, dosError::noMoreFiles);
  ASSERT_TRUE(dos->findNext(FindRecord{first}).ok());
  EXPECT_STREQ(reinterpret_cast<char*>(first + 30), "B.TXT");
  EXPECT_EQ(dos->findNext(FindRecord{first}).error, dosError::noMoreFiles);
}

TEST_F(DosFind, FailsOnAMissingFolder) {
  // The temporary array lives until the end of the full expression, long enough for the call to
  // write into it.
  EXPECT_EQ(dos->findFirst("NOPE\\*.*", 0, FindRecord{std::array<uint8_t, 43>{}.data()}).error, dosError::pathNotFound);
  EXPECT_EQ(dos->extendedError(), dosError::pathNotFound);
}

}  // namespace
}  // namespace kf::test
