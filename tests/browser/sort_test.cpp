#include "browser/sort.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "browser_test_support.h"

namespace kf::test {
namespace {

// A name as Find First/Next leaves it: NUL after a short name, then blanks.
FileEntry entryOf(const std::string& name) {
  FileEntry e;
  e.name.fill(' ');
  std::memcpy(e.name.data(), name.data(), std::min<size_t>(name.size(), 12));
  if (name.size() < 12) e.name[name.size()] = 0;
  return e;
}

std::string nameOf(const FileEntry& e) {
  const auto* p = reinterpret_cast<const char*>(e.name.data());
  return std::string(p, strnlen(p, 12));
}

std::vector<std::string> sorted(const std::vector<std::string>& names, GroupKind kind, uint8_t mode, uint16_t length,
                                uint16_t start = 0) {
  std::vector<FileEntry> entries;
  for (const auto& n : names) entries.push_back(entryOf(n));
  SettingsBlock s = SettingsBlock::defaults();
  s.sortMode = mode;
  s.sortKeyLength = length;
  s.sortKeyStart = start;
  sortGroup(entries.data(), static_cast<int>(entries.size()), kind, s);
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(nameOf(e));
  return out;
}

using Names = std::vector<std::string>;

TEST(SortGroup, FollowsTheKeyRulesOfEachMode) {
  // Extension keys are the dot and two characters; no extension keys a blank.
  EXPECT_EQ(sorted({"B.TXT", "A.TXU", "C"}, GroupKind::files, 1, 3), (Names{"C", "B.TXT", "A.TXU"}));
  EXPECT_EQ(sorted({"ZETA.DOC", "ALPHA.DOC"}, GroupKind::files, 0, 12), (Names{"ALPHA.DOC", "ZETA.DOC"}));
  // Eight compared bytes cannot tell these apart: directory order stays.
  EXPECT_EQ(sorted({"LONGNAME.TXT", "LONGNAME.DOC"}, GroupKind::files, 0, 8), (Names{"LONGNAME.TXT", "LONGNAME.DOC"}));
  EXPECT_EQ(sorted({"LONGNAME.TXT", "LONGNAME.DOC"}, GroupKind::files, 0, 12), (Names{"LONGNAME.DOC", "LONGNAME.TXT"}));
  // The terminator sorts lowest: shorter names first, AB.C before ABC.
  EXPECT_EQ(sorted({"ABC", "AB.C", "AB"}, GroupKind::files, 0, 12), (Names{"AB", "AB.C", "ABC"}));
  EXPECT_EQ(sorted({"SUB", "..", "."}, GroupKind::directories, 0, 8), (Names{".", "..", "SUB"}));
  // Directories ignore extension mode (the scan keys them on 8 bytes at 0).
  EXPECT_EQ(sorted({"B.X", "A.Y"}, GroupKind::directories, 1, 8), (Names{"A.Y", "B.X"}));
  // Mode 2 keeps the order of the directory.
  EXPECT_EQ(sorted({"Z", "A", "M"}, GroupKind::files, 2, 12), (Names{"Z", "A", "M"}));
}

TEST(SortGroup, LeavesTheKeyOffsetsOfTheLastPairInExtensionMode) {
  std::vector<FileEntry> entries{entryOf("ABCDEF.TXT"), entryOf("NOEXT"), entryOf("AB.DOC")};
  SettingsBlock s = SettingsBlock::defaults();
  s.sortMode = 1;
  s.sortKeyLength = 3;
  s.sortKeyStart = 10;
  sortGroup(entries.data(), 3, GroupKind::files, s);
  // Sorted: NOEXT (key at 9), AB.DOC (dot at 2), ABCDEF.TXT (dot at 6).
  EXPECT_EQ(nameOf(entries[2]), "ABCDEF.TXT");
  // Packed 16-bit fields are compared as values: a reference to one would be misaligned.
  EXPECT_EQ(int{s.sortKeyStart}, 2);
  EXPECT_EQ(int{s.sortKeyStart2}, 6);
}

// The exchange sort exactly as it is described: passes over every adjacent
// pair until one exchanges nothing.
void exchangeSort(std::vector<FileEntry>& v, GroupKind kind, SettingsBlock& s) {
  s.sortKeyStart2 = s.sortKeyStart;
  if (s.sortMode == 2 || v.size() < 2) return;
  auto byteAt = [](const FileEntry& e, int at) -> uint8_t { return at < 12 ? e.name[at] : 0; };
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
      if (kind == GroupKind::files && s.sortMode == 1) {
        s.sortKeyStart = static_cast<uint16_t>(extensionKeyStart(v[i]));
        s.sortKeyStart2 = static_cast<uint16_t>(extensionKeyStart(v[i + 1]));
      }
      int order = 0;
      for (int k = 0; k < std::min<int>(s.sortKeyLength, 12) && order == 0; ++k)
        order = byteAt(v[i], s.sortKeyStart + k) - byteAt(v[i + 1], s.sortKeyStart2 + k);
      if (order > 0) {
        std::swap(v[i], v[i + 1]);
        exchanged = true;
      }
    }
  }
}

TEST(SortGroup, GivesTheOrderOfTheExchangeSortForRandomNames) {
  std::mt19937 random(7);
  const char letters[] = "AB.CZ_";
  for (int round = 0; round < 300; ++round) {
    std::vector<FileEntry> entries;
    const int count = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) {
      std::string base, ext;
      for (int n = 1 + random() % 8; n > 0; --n) base += letters[random() % 5 == 2 ? 0 : random() % 6 % 5];
      for (int n = random() % 4; n > 0; --n) ext += letters[random() % 2];
      std::replace(base.begin(), base.end(), '.', 'C');
      entries.push_back(entryOf(ext.empty() ? base : base + "." + ext));
    }
    SettingsBlock a = SettingsBlock::defaults();
    a.sortMode = static_cast<uint8_t>(random() % 3);
    a.sortKeyLength = static_cast<uint16_t>(std::vector<int>{3, 8, 12, 20}[random() % 4]);
    a.sortKeyStart = static_cast<uint16_t>(std::vector<int>{0, 2, 10}[random() % 3]);
    SettingsBlock b = a;
    const GroupKind kind = random() % 2 ? GroupKind::files : GroupKind::directories;
    std::vector<FileEntry> expected = entries;
    exchangeSort(expected, kind, b);
    sortGroup(entries.data(), count, kind, a);
    for (int i = 0; i < count; ++i) ASSERT_EQ(nameOf(entries[i]), nameOf(expected[i])) << "round " << round;
    EXPECT_EQ(int{a.sortKeyStart}, int{b.sortKeyStart}) << "round " << round;
    EXPECT_EQ(int{a.sortKeyStart2}, int{b.sortKeyStart2}) << "round " << round;
  }
}

// Files whose host (directory) order is neither alphabetical nor by
// extension: upper-case host names sort before lower-case ones.
class SortToggle : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"ZED.C", "MID.TXT", "alpha.txt", "beta.c", "gamma"}) writeOldFile(t, name);
    t.makeFolder("ZDIR");
    t.makeFolder("adir");
    t.startToMainScreen();
  }
  TestApp t;
};

TEST_F(SortToggle, CtrlXCyclesExtensionNoneAndAlphabetical) {
  EXPECT_EQ(pageNames(t), (Names{"ADIR", "ZDIR", "ALPHA.TXT", "BETA.C", "GAMMA", "MID.TXT", "ZED.C"}));
  t.key(ctrlKey('X'));
  EXPECT_EQ(pageNames(t), (Names{"ADIR", "ZDIR", "GAMMA", "ZED.C", "BETA.C", "MID.TXT", "ALPHA.TXT"}));
  EXPECT_STREQ(sortMessage(t.app().settings.sortMessageRef), "Extension sort on");
  t.key(ctrlKey('X'));
  EXPECT_EQ(pageNames(t), (Names{"ZDIR", "ADIR", "MID.TXT", "ZED.C", "ALPHA.TXT", "BETA.C", "GAMMA"}));
  EXPECT_STREQ(sortMessage(t.app().settings.sortMessageRef), "Sorting off ");
  t.key(ctrlKey('X'));
  EXPECT_EQ(pageNames(t), (Names{"ADIR", "ZDIR", "ALPHA.TXT", "BETA.C", "GAMMA", "MID.TXT", "ZED.C"}));
  EXPECT_STREQ(sortMessage(t.app().settings.sortMessageRef), "Alpha sort on");
  EXPECT_EQ(int{t.app().settings.sortKeyLength}, 12);
  EXPECT_EQ(int{t.app().settings.sortKeyStart}, 0);
}

}  // namespace
}  // namespace kf::test

namespace kf::test {
namespace {

TEST(SortBox, NamesTheModeInAFramedBoxOverTheHeader) {
  TestApp t;
  t.startToMainScreen();
  t.app().settings.sortMessageRef = 2;
  t.app().browser.showSortBox();
  EXPECT_EQ(t.text(2, 31, 12), "Sorting off ");
  EXPECT_EQ(t.charAt(1, 29), 0xC9);
  EXPECT_EQ(t.charAt(3, 51), 0xBC);
  EXPECT_EQ(t.text(2, 43, 8), std::string(8, ' '));
}

}  // namespace
}  // namespace kf::test
