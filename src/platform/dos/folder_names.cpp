/*
 * Gives the files of one folder their 8.3 names and finds a file from a typed name. Each update
 * takes the whole listing, keeps the names of files still present, and gives new files either
 * their own name or a numbered alias. The lookups rely on the tables it builds, including the
 * sorted order of the host names.
 */
#include "platform/dos/folder_names.h"

#include <algorithm>
#include <unordered_set>

#include "platform/dos/short_names.h"

namespace kf {

namespace {
constexpr unsigned maxAliasTail = 999999;  // "~999999" leaves one name character
}

void FolderNames::update(std::vector<std::string> hostNames) {
  std::sort(hostNames.begin(), hostNames.end());
  hostNames.erase(std::unique(hostNames.begin(), hostNames.end()), hostNames.end());
  if (hostNames == hosts_) return;  // unchanged: every name stands
  hosts_ = std::move(hostNames);

  std::vector<std::string> uppers;
  uppers.reserve(hosts_.size());
  hostOfUpper_.clear();
  hostOfUpper_.reserve(hosts_.size());
  for (const std::string& host : hosts_) {
    uppers.push_back(upperAscii(host));
    // Counts host names that differ only in case and remembers the first in byte order: README and
    // Readme share one entry with a count of 2, so neither takes README as its short name when
    // new.
    auto [it, first] = hostOfUpper_.try_emplace(uppers.back(), UpperEntry{host, 0});
    ++it->second.count;
  }

  // Keep the names of host names still present; forget the others.
  std::unordered_map<std::string, std::string> kept;
  kept.reserve(hosts_.size());
  for (const std::string& host : hosts_) {
    auto it = shortOf_.find(host);
    if (it != shortOf_.end()) kept.emplace(host, std::move(it->second));
  }
  shortOf_ = std::move(kept);
  hostOfShort_.clear();
  hostOfShort_.reserve(hosts_.size());
  for (const auto& [host, shortName] : shortOf_) hostOfShort_.emplace(shortName, host);

  // New host names that are 8.3 names already take them first, so that an
  // alias never takes the name a host file carries itself.
  std::vector<const std::string*> needAlias;
  for (size_t i = 0; i < hosts_.size(); ++i) {
    const std::string& host = hosts_[i];
    if (shortOf_.count(host)) continue;
    std::string& upper = uppers[i];
    bool unique = hostOfUpper_.find(upper)->second.count == 1;
    // A short name kept from an earlier update wins over a new file that is really called that;
    // the new file then gets an alias.
    if (unique && isShortName(upper) && !hostOfShort_.count(upper)) {
      // This copy must come before the next line moves `upper` away.
      hostOfShort_.emplace(upper, host);
      shortOf_.emplace(host, std::move(upper));
    } else {
      needAlias.push_back(&host);
    }
  }
  for (const std::string* host : needAlias) {
    AliasBasis basis = aliasBasis(*host);
    // The counter outlasts the update, so the number of a deleted file is not given to another
    // file of the same basis. If tail 1 is taken by a real file, the loop gives 2 and leaves 3 for
    // the next. Past the limit the file stays without an alias.
    unsigned& next = nextTail_[basis.name + "." + basis.ext];
    if (next == 0) next = 1;
    for (; next <= maxAliasTail; ++next) {
      std::string alias = makeShortAlias(*host, next);
      if (hostOfShort_.count(alias)) continue;
      hostOfShort_.emplace(alias, *host);
      shortOf_.emplace(*host, std::move(alias));
      ++next;
      break;
    }
  }
  // Kept in the order of `hosts_`, so one index serves both lists.
  shorts_.clear();
  shorts_.reserve(hosts_.size());
  for (const std::string& host : hosts_) shorts_.push_back(shortName(host));
}

const std::string& FolderNames::shortName(const std::string& hostName) const {
  auto it = shortOf_.find(hostName);
  return it == shortOf_.end() ? noName_ : it->second;
}

// Tries the 8.3 name first, then the exact host name, then the host name without regard to case.
// The pointer refers to the tables and must not be held across an update that changes them.
const std::string* FolderNames::find(std::string_view typed) const {
  std::string upper = upperAscii(typed);
  // "NAME." is NAME with an empty extension, as DOS reads it.
  if (upper.size() > 1 && upper.back() == '.') upper.pop_back();
  if (auto it = hostOfShort_.find(upper); it != hostOfShort_.end()) return &it->second;
  auto pos = std::lower_bound(hosts_.begin(), hosts_.end(), typed);
  if (pos != hosts_.end() && *pos == typed) return &*pos;
  // Uses the text as typed, final dot included; among names differing only in case, the first in
  // byte order is returned.
  if (auto it = hostOfUpper_.find(upperAscii(typed)); it != hostOfUpper_.end()) return &it->second.host;
  return nullptr;
}

}  // namespace kf
