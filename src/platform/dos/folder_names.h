#pragma once
// The 8.3 names of one host folder. A host name that is a valid 8.3 name once
// upper-cased, and unique in the folder ignoring case, shows upper-cased;
// every other one gets an alias, numbered among the names of its basis in
// sorted host order, so that no alias depends on the order the folder is
// read in. A name, once given, stays with its host name for as long as that
// host name is present; names that appear later never take one of them.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kf {

class FolderNames {
 public:
  // Brings the names up to date with the host names present now (any order).
  void update(std::vector<std::string> hostNames);

  // The present host names, sorted bytewise.
  const std::vector<std::string>& hostNames() const { return hosts_; }

  // The 8.3 names in the order of hostNames() (empty where none is left).
  const std::vector<std::string>& shortNames() const { return shorts_; }

  // The 8.3 name of a present host name; empty when it has none.
  const std::string& shortName(const std::string& hostName) const;

  // The host name a typed name stands for: its 8.3 name ignoring case first,
  // then the host name exactly, then the host name ignoring case. Null when
  // nothing matches.
  const std::string* find(std::string_view typed) const;

 private:
  std::vector<std::string> hosts_;
  std::vector<std::string> shorts_;
  std::unordered_map<std::string, std::string> shortOf_;      // host -> 8.3
  std::unordered_map<std::string, std::string> hostOfShort_;  // 8.3 -> host
  struct UpperEntry {
    std::string host;  // the first in sorted order
    unsigned count = 0;
  };
  std::unordered_map<std::string, UpperEntry> hostOfUpper_;  // upper-cased host name
  std::unordered_map<std::string, unsigned> nextTail_;        // alias basis -> next ~N to try
  std::string noName_;
};

}  // namespace kf
