// The cache of folder names: bounded, and a folder dropped from it gets the
// same 8.3 names when it is read again unchanged.
#include "hostfs/folder_cache.h"

#include "dos_test_support.h"

namespace kf::test {
namespace {

// Keeps the index order of the folder, so comparing two results compares the order of entries as
// well as their names.
std::vector<std::string> shortNamesOf(const FolderNames& names) {
  std::vector<std::string> out;
  for (size_t i = 0; i < names.size(); ++i) out.emplace_back(names.shortName(i));
  return out;
}

TEST(FolderCache, KeepsFewFoldersAndNamesADroppedOneAsBefore) {
  TempTree tree;
  for (const char* folder : {"a", "b", "c", "d"}) {
    tree.folder(folder);
    for (int i = 0; i < 5; ++i) tree.file(std::string(folder) + "/a long name " + std::to_string(i) + ".text");
    tree.file(std::string(folder) + "/Plain.txt");
  }
  // Each folder has six entries, so two of them reach both limits exactly and a third has to push
  // one out.
  FolderCache cache(/*folderLimit=*/2, /*entryLimit=*/12);
  DosResult<FolderNamesRef> first = cache.names(tree.path("a"));
  ASSERT_TRUE(first.ok() && first.value);
  const std::vector<std::string> before = shortNamesOf(*first.value);
  // "Plain.txt" comes first because capitals sort before small letters.
  EXPECT_EQ(before, (std::vector<std::string>{"PLAIN.TXT", "ALONGN~1.TEX", "ALONGN~2.TEX", "ALONGN~3.TEX",
                                              "ALONGN~4.TEX", "ALONGN~5.TEX"}));
  // A weak reference shows whether the names are still in memory without keeping them there. The
  // test's own reference has to go as well, or the names would live on after the cache dropped
  // them.
  const std::weak_ptr<const FolderNames> held = first.value;
  first.value.reset();

  for (const char* folder : {"b", "c", "d"}) {
    ASSERT_TRUE(cache.names(tree.path(folder)).ok());
    EXPECT_LE(cache.foldersKept(), 2u) << folder;
  }
  EXPECT_TRUE(held.expired());  // dropped, memory and all
  // This reads the folder afresh, as the old names are gone.
  DosResult<FolderNamesRef> again = cache.names(tree.path("a"));
  ASSERT_TRUE(again.ok() && again.value);
  EXPECT_EQ(shortNamesOf(*again.value), before);
}

TEST(FolderCache, KeepsTheFolderReadLastWhateverItsSize) {
  TempTree tree;
  tree.folder("big");
  for (int i = 0; i < 30; ++i) tree.file("big/f" + std::to_string(i));
  tree.folder("small");
  // The 30 files alone exceed the limit of 10 entries, yet the folder just asked for must stay;
  // only the other one may go.
  FolderCache cache(8, 10);
  ASSERT_TRUE(cache.names(tree.path("small")).ok());
  DosResult<FolderNamesRef> big = cache.names(tree.path("big"));
  ASSERT_TRUE(big.ok() && big.value);
  EXPECT_EQ(big.value->size(), 30u);
  EXPECT_EQ(cache.foldersKept(), 1u);  // the small one made room
}

}  // namespace
}  // namespace kf::test
