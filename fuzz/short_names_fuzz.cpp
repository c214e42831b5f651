// The 8.3 names: the alias generator always makes a valid short name, and
// the per-folder allocator gives every host name of a folder one distinct
// short name (ignoring case) that leads back to it, the same whatever order
// the folder is read in, and keeps a name for as long as its host name
// stays.
#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "fuzz_support.h"
#include "hostfs/folder_names.h"
#include "hostfs/short_names.h"

namespace {

// Host names as a folder can hold them: no '/', no NUL, not "." or "..".
std::vector<std::string> hostNamesOf(const std::string& text) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  size_t at = 0;
  while (at <= text.size() && names.size() < 80) {
    size_t end = text.find('/', at);
    if (end == std::string::npos) end = text.size();
    std::string name = text.substr(at, std::min<size_t>(end - at, 255));
    name.erase(std::remove(name.begin(), name.end(), '\0'), name.end());
    if (!name.empty() && name != "." && name != ".." && seen.insert(name).second) names.push_back(name);
    at = end + 1;
  }
  return names;
}

void checkFolder(const kf::FolderNames& folder, const std::vector<std::string>& hosts) {
  std::set<std::string> shorts;
  for (const std::string& host : hosts) {
    const std::string_view s = folder.shortName(std::string_view(host));
    KF_FUZZ_CHECK(kf::isShortName(s), "every host name has a valid short name");
    KF_FUZZ_CHECK(shorts.insert(kf::upperAscii(s)).second, "short names are distinct ignoring case");
    const std::optional<size_t> back = folder.find(s);
    KF_FUZZ_CHECK(back && folder.hostName(*back) == host, "a short name leads back to its host name");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kf::fuzz::Input in(data, size);
  const unsigned tail = 1 + in.below(1000000);
  const uint8_t order = in.byte();
  const std::vector<std::string> hosts = hostNamesOf(in.rest());

  for (const std::string& host : hosts) {
    const std::string alias = kf::makeShortAlias(host, tail);
    KF_FUZZ_CHECK(kf::isShortName(alias), "an alias is a valid short name");
    KF_FUZZ_CHECK(alias.find('~') != std::string::npos, "an alias carries its tail");
    const kf::AliasBasis basis = kf::aliasBasis(host);
    KF_FUZZ_CHECK(!basis.name.empty() && basis.name.size() <= 8 && basis.ext.size() <= 3, "a basis fits 8.3");
  }

  kf::FolderNames read;
  read.update(hosts);
  checkFolder(read, hosts);

  // Read in another order: the same names.
  std::vector<std::string> shuffled = hosts;
  std::reverse(shuffled.begin(), shuffled.end());
  if (!shuffled.empty()) std::rotate(shuffled.begin(), shuffled.begin() + order % shuffled.size(), shuffled.end());
  kf::FolderNames other;
  other.update(shuffled);
  for (const std::string& host : hosts)
    KF_FUZZ_CHECK(other.shortName(std::string_view(host)) == read.shortName(std::string_view(host)),
                  "names do not depend on the reading order");

  // Half of the names go, the rest keep their short names, and the ones
  // that come back get names again.
  std::vector<std::string> kept;
  for (size_t i = 0; i < hosts.size(); ++i)
    if ((i + order) % 2 == 0) kept.push_back(hosts[i]);
  kf::FolderNames changing;
  changing.update(hosts);
  changing.update(kept);
  checkFolder(changing, kept);
  for (const std::string& host : kept)
    KF_FUZZ_CHECK(changing.shortName(std::string_view(host)) == read.shortName(std::string_view(host)),
                  "a name stays while its host name stays");
  changing.update(hosts);
  checkFolder(changing, hosts);
  return 0;
}
