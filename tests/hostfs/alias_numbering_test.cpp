// The numbering of aliases in a big folder against the plain rule it must
// follow: host names in sorted order, each alias the lowest ~N of its basis
// that no other name holds, names that are 8.3 names already first.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "hostfs/folder_names.h"
#include "hostfs/short_names.h"

namespace kf {
namespace {

// The rule as written, one candidate after the other.
std::map<std::string, std::string> namedByTheRule(std::vector<std::string> hosts) {
  std::sort(hosts.begin(), hosts.end());
  std::map<std::string, int> sameUpper;
  for (const std::string& h : hosts) ++sameUpper[upperAscii(h)];
  std::map<std::string, std::string> out;
  std::set<std::string> taken;
  std::vector<std::string> needAlias;
  for (const std::string& h : hosts) {
    const std::string upper = upperAscii(h);
    if (sameUpper[upper] == 1 && isShortName(upper) && !taken.count(upper)) {
      out[h] = upper;
      taken.insert(upper);
    } else {
      needAlias.push_back(h);
    }
  }
  std::map<std::string, unsigned> next;
  for (const std::string& h : needAlias) {
    const AliasBasis basis = aliasBasis(h);
    unsigned& n = next[basis.name + "." + basis.ext];
    for (n = std::max(n, 1u); n <= 999999; ++n) {
      const std::string alias = makeShortAlias(h, n);
      if (taken.count(alias)) continue;
      out[h] = alias;
      taken.insert(alias);
      ++n;
      break;
    }
  }
  return out;
}

TEST(AliasNumbering, FollowsTheRuleAcrossTailWidthsAndSharedLeadingCharacters) {
  std::vector<std::string> hosts;
  // Bases that share their first five or six characters, with more than 9
  // and more than 99 members, so that the tails grow to ~NN and ~NNN.
  for (int i = 0; i < 1200; ++i) hosts.push_back("report-" + std::to_string(i) + ".tar.gz");
  for (int i = 0; i < 150; ++i) hosts.push_back("reporter " + std::to_string(i) + ".gz");
  for (int i = 0; i < 40; ++i) hosts.push_back("Case" + std::to_string(i) + ".c");
  for (int i = 0; i < 40; ++i) hosts.push_back("Case" + std::to_string(i) + ".C");
  // Host names that are the aliases the others would take.
  for (const char* h : {"REPORT~3.GZ", "REPOR~12.GZ", "repo~105.gz", "CASE1~1.C", "R~1.GZ"}) hosts.push_back(h);
  for (int i = 0; i < 30; ++i) hosts.push_back(".hidden" + std::to_string(i));
  std::reverse(hosts.begin(), hosts.end());  // any read order

  FolderNames names;
  names.update(hosts);
  const std::map<std::string, std::string> expected = namedByTheRule(hosts);
  ASSERT_EQ(names.size(), expected.size());
  std::set<std::string> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string host(names.hostName(i));
    const std::string shortName(names.shortName(i));
    EXPECT_EQ(shortName, expected.at(host)) << host;
    EXPECT_TRUE(seen.insert(shortName).second) << shortName << " given twice";
    ASSERT_TRUE(names.find(shortName).has_value()) << shortName;
    EXPECT_EQ(names.hostName(*names.find(shortName)), host);
  }
}

}  // namespace
}  // namespace kf
