// Find First/Next over folders whose entries are told apart by the kind the
// folder read gives: the exact-attribute search, what every reported entry
// carries, and a search that outlives its folder's names in the cache.
#include <sys/stat.h>
#include <unistd.h>

#include "dos_test_support.h"
#include "harness/pinned_zone.h"

namespace kf::test {
namespace {

using ::testing::ElementsAre;

using DosFindKinds = DosTest;

std::vector<std::string> exactNames(Dos& dos, const std::string& mask, uint8_t attrMask, uint8_t exact) {
  std::vector<std::string> out;
  uint8_t record[FindRecord::size] = {};
  for (DosStatus s = dos.findFirst(mask, attrMask, exact, FindRecord{record}); s.ok(); s = dos.findNext(FindRecord{record})) {
    out.emplace_back(reinterpret_cast<const char*>(record + FindRecord::nameOffset));
    EXPECT_EQ(record[FindRecord::attrOffset], exact) << out.back();
  }
  return out;
}

TEST_F(DosFindKinds, AnExactAttributeSearchReportsOnlyThatAttribute) {
  tree.folder("top/sub");
  tree.folder("top/.git");
  tree.file("top/plain.txt");
  tree.file("top/locked.txt");
  chmod(tree.path("top/locked.txt").c_str(), 0444);
  ASSERT_EQ(symlink("sub", tree.path("top/linked").c_str()), 0);
  ASSERT_EQ(symlink("plain.txt", tree.path("top/alias.txt").c_str()), 0);
  ASSERT_EQ(symlink("gone", tree.path("top/dangling").c_str()), 0);
  ASSERT_EQ(mkfifo(tree.path("top/pipe").c_str(), 0644), 0);
  ASSERT_TRUE(dos->changeDirectory("TOP").ok());
  EXPECT_THAT(exactNames(*dos, "*.*", 0x10, dosAttr::directory), ElementsAre(".", "..", "LINKED", "SUB"));
  EXPECT_THAT(exactNames(*dos, "*.*", 0x00, dosAttr::archive), ElementsAre("ALIAS.TXT", "PLAIN.TXT"));
  // Without its owner's write bit a file is read-only for everyone.
  EXPECT_THAT(exactNames(*dos, "*.*", 0x00, dosAttr::archive | dosAttr::readOnly), ElementsAre("LOCKED.TXT"));
  EXPECT_THAT(exactNames(*dos, "*.*", 0x16, dosAttr::system), ElementsAre("DANGLING", "PIPE"));
  EXPECT_THAT(exactNames(*dos, "S*.*", 0x10, dosAttr::directory), ElementsAre("SUB"));
  EXPECT_THAT(exactNames(*dos, "*.*", 0x12, dosAttr::directory | dosAttr::hidden), ElementsAre("GIT~1"));
}

// The names-only search keeps the same entries as a plain one: files and
// read-only files by their kind, links looked at (a link to a folder is a
// folder, one to nothing a system file), hidden and system entries left out.
TEST_F(DosFindKinds, ANamesOnlySearchKeepsTheEntriesOfAPlainOne) {
  tree.folder("top/sub");
  tree.file("top/plain.txt");
  tree.file("top/locked.txt");
  tree.file("top/.hidden");
  chmod(tree.path("top/locked.txt").c_str(), 0444);
  ASSERT_EQ(symlink("sub", tree.path("top/linked").c_str()), 0);
  ASSERT_EQ(symlink("plain.txt", tree.path("top/alias.txt").c_str()), 0);
  ASSERT_EQ(symlink("gone", tree.path("top/dangling").c_str()), 0);
  ASSERT_EQ(mkfifo(tree.path("top/pipe").c_str(), 0644), 0);
  ASSERT_TRUE(dos->changeDirectory("TOP").ok());
  auto names = [&](bool namesOnly) {
    std::vector<std::string> out;
    uint8_t record[FindRecord::size] = {};
    DosStatus s = namesOnly ? dos->findNames("*.*", 0x00, FindRecord{record}) : dos->findFirst("*.*", 0x00, FindRecord{record});
    for (; s.ok(); s = dos->findNext(FindRecord{record}))
      out.push_back(std::string(reinterpret_cast<const char*>(record + FindRecord::nameOffset)) + " " +
                    std::to_string(record[FindRecord::attrOffset] & ~dosAttr::readOnly));
    return out;
  };
  EXPECT_THAT(names(true), ElementsAre("ALIAS.TXT 32", "LOCKED.TXT 32", "PLAIN.TXT 32"));
  EXPECT_EQ(names(true), names(false));
}

TEST_F(DosFindKinds, EveryReportedEntryCarriesItsOwnSizeAndDate) {
  // Every hour of the day on many dates: a zone without DST, so that each
  // of those local times exists exactly once.
  const PinnedZone zone("UTC0");
  constexpr int count = 600;
  for (int i = 0; i < count; ++i) {
    const std::string name = "file" + std::to_string(1000 + i) + ".dat";
    tree.file(name, std::string(static_cast<size_t>(i), 'z'));
    ASSERT_TRUE(tree.setTime(name, localEpoch(2000 + i % 20, 1 + i % 12, 1 + i % 28, i % 24, i % 60, 2 * (i % 30))));
  }
  std::vector<Listed> listing = list("*.*", 0x10);
  ASSERT_EQ(listing.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const Listed& e = listing[static_cast<size_t>(i)];
    ASSERT_EQ(e.name, "FILE" + std::to_string(1000 + i) + ".DAT");
    EXPECT_EQ(e.size, static_cast<uint32_t>(i)) << e.name;
    EXPECT_EQ(e.date, dosDate(2000 + i % 20, 1 + i % 12, 1 + i % 28)) << e.name;
    EXPECT_EQ(e.time, dosTime(i % 24, i % 60, 2 * (i % 30))) << e.name;
    EXPECT_EQ(e.attr, dosAttr::archive) << e.name;
  }
}

TEST_F(DosFindKinds, ASearchGoesOnWhenItsFolderNamesWereDroppedMeanwhile) {
  tree.folder("list");
  for (int i = 0; i < 6; ++i) tree.file("list/n" + std::to_string(i) + ".txt");
  // More folders looked into than the cache keeps.
  for (int i = 0; i < 40; ++i) {
    tree.folder("other" + std::to_string(i));
    tree.file("other" + std::to_string(i) + "/x.txt");
  }
  uint8_t record[FindRecord::size] = {};
  ASSERT_TRUE(dos->findFirst("LIST\\*.*", 0, FindRecord{record}).ok());
  std::vector<std::string> seen = {reinterpret_cast<const char*>(record + FindRecord::nameOffset)};
  ASSERT_TRUE(dos->findNext(FindRecord{record}).ok());
  seen.emplace_back(reinterpret_cast<const char*>(record + FindRecord::nameOffset));
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(dos->getAttributes("OTHER" + std::to_string(i) + "\\X.TXT").ok());
  while (dos->findNext(FindRecord{record}).ok()) seen.emplace_back(reinterpret_cast<const char*>(record + FindRecord::nameOffset));
  EXPECT_THAT(seen, ElementsAre("N0.TXT", "N1.TXT", "N2.TXT", "N3.TXT", "N4.TXT", "N5.TXT"));
}

}  // namespace
}  // namespace kf::test
