#include "hostfs/folder_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kf {
namespace {

std::map<std::string, std::string> namesOf(const FolderNames& f) {
  std::map<std::string, std::string> out;
  for (size_t i = 0; i < f.size(); ++i) out[std::string(f.hostName(i))] = f.shortName(f.hostName(i));
  return out;
}

TEST(FolderNames, NumbersClashingNamesInSortedOrderWhateverTheReadOrder) {
  std::vector<std::string> hosts = {"readme.txt", "README.TXT", "notes.md", "longfilename-b.txt", "longfilename-a.txt",
                                    "Report.doc", "LONGFI~1.TXT"};
  const std::map<std::string, std::string> expected = {
      {"README.TXT", "README~1.TXT"},  // differs only in case from readme.txt: both get aliases
      {"readme.txt", "README~2.TXT"},
      {"notes.md", "NOTES.MD"},
      {"Report.doc", "REPORT.DOC"},
      {"LONGFI~1.TXT", "LONGFI~1.TXT"},  // a host name that is an 8.3 name keeps it
      {"longfilename-a.txt", "LONGFI~2.TXT"},
      {"longfilename-b.txt", "LONGFI~3.TXT"},
  };
  std::sort(hosts.begin(), hosts.end());
  do {
    FolderNames f;
    f.update(hosts);
    ASSERT_EQ(namesOf(f), expected);
  } while (std::next_permutation(hosts.begin(), hosts.begin() + 4));
}

TEST(FolderNames, KeepsNamesWhenEntriesArriveLater) {
  FolderNames f;
  f.update({"longname-m.txt", "data.txt"});
  EXPECT_EQ(f.shortName("longname-m.txt"), "LONGNA~1.TXT");
  EXPECT_EQ(f.shortName("data.txt"), "DATA.TXT");
  // Newcomers that sort first, clash in case, or carry a name already given
  // away never take a name from an entry that had it.
  f.update({"longname-m.txt", "data.txt", "longname-a.txt", "DATA.TXT", "LONGNA~1.TXT"});
  EXPECT_EQ(f.shortName("longname-m.txt"), "LONGNA~1.TXT");
  EXPECT_EQ(f.shortName("data.txt"), "DATA.TXT");
  EXPECT_EQ(f.shortName("DATA.TXT"), "DATA~1.TXT");
  EXPECT_EQ(f.shortName("LONGNA~1.TXT"), "LONGNA~2.TXT");  // sorts before longname-a.txt
  EXPECT_EQ(f.shortName("longname-a.txt"), "LONGNA~3.TXT");
  // A name whose host entry went away may be given again.
  f.update({"data.txt"});
  EXPECT_EQ(f.shortName("longname-m.txt"), "");
  f.update({"data.txt", "LONGNA~1.TXT"});
  EXPECT_EQ(f.shortName("LONGNA~1.TXT"), "LONGNA~1.TXT");
}

TEST(FolderNames, FindsTypedNamesByAliasThenHostName) {
  FolderNames f;
  f.update({"Data.txt", "data.TXT", "A Long Name.text", "plain.c", "X.TXT", "x.txt~"});
  struct Case {
    const char* typed;
    const char* host;  // null: no match
  } cases[] = {
      {"DATA~1.TXT", "Data.txt"}, {"data~2.txt", "data.TXT"},    {"data.TXT", "data.TXT"},  // exactly a host name
      {"DATA.TXT", "Data.txt"},   // ignoring case, the first in sorted order
      {"a long name.TEXT", "A Long Name.text"}, {"ALONGN~1.TEX", "A Long Name.text"},
      {"PLAIN.C", "plain.c"},     {"Plain.C", "plain.c"},       {"PLAIN.C.", "plain.c"},  // a trailing dot
      {"X.TXT", "X.TXT"},         {"nothing.txt", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<size_t> found = f.find(c.typed);
    const std::string host = found ? std::string(f.hostName(*found)) : "null";
    if (!c.host)
      EXPECT_FALSE(found) << c.typed;
    else
      EXPECT_TRUE(found && host == c.host) << c.typed << " -> " << host;
  }
}

}  // namespace
}  // namespace kf
