#pragma once
// The 8.3 names of one host folder. A host name that is a valid 8.3 name once
// upper-cased, and unique in the folder ignoring case, shows upper-cased;
// every other one gets an alias, numbered among the names of its basis in
// sorted host order, so that no alias depends on the order the folder is
// read in. Names given when the folder was read before stay with their host
// names for as long as those are present; names that appear later never
// take one of them.
//
// Folders can hold hundreds of thousands of entries, so the names are kept
// compactly: the host names in one block, a fixed record per entry, and two
// open-addressed tables of entry numbers for the lookups.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hostfs/system_pages.h"

namespace kf {

// Host names as a directory read returns them, each with the kind of entry
// the read tells (a d_type value; DT_UNKNOWN where the file system does not
// say).
class FolderListing {
 public:
  void add(std::string_view name, uint8_t kind);
  // Room for a folder whose directory takes `folderBytes` on the disk, so
  // that the names are not copied as they grow: pages never written take no
  // memory, so room to spare costs nothing.
  void reserve(size_t folderBytes);
  size_t size() const { return names_.size(); }
  std::string_view name(size_t i) const { return std::string_view(pool_.data() + names_[i].offset, names_[i].length); }
  uint8_t kind(size_t i) const { return names_[i].kind; }

 private:
  friend class FolderNames;  // which takes the names over
  struct Name {
    uint32_t offset;
    uint8_t length;  // host names are at most 255 bytes
    uint8_t kind;
  };
  PagedVector<char> pool_;  // the names one after the other
  PagedVector<Name> names_;
};

class FolderNames {
 public:
  FolderNames() = default;
  // The names of the entries of `listing`. Host names that `previous` (the
  // same folder as read before, or null) had named keep their names.
  FolderNames(FolderListing listing, const FolderNames* previous);

  // Brings the names up to date with the host names present now (any order);
  // their kinds are unknown.
  void update(const std::vector<std::string>& hostNames);

  // Entries in sorted host order (bytewise).
  size_t size() const { return entries_.size(); }
  std::string_view hostName(size_t i) const;
  // Empty when the entry has no 8.3 name left (every alias was taken).
  std::string_view shortName(size_t i) const;
  uint8_t kind(size_t i) const { return entries_[i].kind; }
  // Whether the host name starts with a dot (a hidden entry).
  bool dotName(size_t i) const { return entries_[i].dotName; }

  // The entry of a present host name.
  std::optional<size_t> indexOf(std::string_view hostName) const;
  // The first entry whose host name sorts at or after `hostName`.
  size_t lowerBound(std::string_view hostName) const;
  // The 8.3 name of a present host name; empty when it has none.
  std::string_view shortName(std::string_view hostName) const;

  // The entry a typed name stands for: its 8.3 name ignoring case first,
  // then the host name exactly, then the host name ignoring case (the first
  // such in sorted order).
  std::optional<size_t> find(std::string_view typed) const;

 private:
  struct Entry {
    uint32_t host = 0;  // offset of the host name in pool_
    uint8_t hostLength = 0;
    uint8_t kind = 0;
    uint8_t shortLength = 0;  // 0: no 8.3 name
    bool dotName = false;     // the host name starts with a dot
    char shortName[12] = {};
  };

  // Entry numbers plus one (0 is an empty slot) in the low 24 bits of each
  // slot, found by hash; the top 8 bits hold bits of the hash, so that a
  // probe rarely has to look at an entry that is not the one sought.
  class IndexTable {
   public:
    void reset(size_t entries);
    // The slot that holds an entry for which `matches` holds, else the
    // empty slot where such an entry would go.
    static constexpr size_t maxEntries = (1u << 24) - 2;
    // Puts entry `i` in the first slot that holds no entry for which
    // `matches` holds; returns the entry found there instead, if any.
    template <class Matches>
    std::optional<size_t> insert(uint64_t hash, size_t i, Matches matches);
    template <class Matches>
    std::optional<size_t> lookup(uint64_t hash, Matches matches) const;

   private:
    PagedVector<uint32_t> slots_;
  };

  // Gives entry `i` the 8.3 name unless another entry has it; false then.
  bool takeShortName(size_t i, std::string_view shortName);

  PagedVector<char> pool_;  // the host names in the order the folder read gave them
  PagedVector<Entry> entries_;
  IndexTable byUpperHost_;  // upper-cased host name -> its first entry
  IndexTable byShort_;      // 8.3 name -> entry
};

}  // namespace kf
