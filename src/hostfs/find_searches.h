#pragma once
// Find First/Next: a search takes its folder's names once and walks them;
// the find record carries the search's id and position in its reserved
// bytes, so Find Next goes on with that search.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "hostfs/dos.h"
#include "hostfs/entry_info.h"
#include "hostfs/folder_names.h"
#include "hostfs/short_names.h"

namespace kf {

struct FoundEntry {
  std::string name;  // 8.3 name, or "." / ".."
  uint8_t attr = 0;
  DosDateTime stamp;
  uint64_t size = 0;
};

// Whether find with `attrMask` reports an entry with `attr`: entries without
// hidden, system or directory bits always; those bits only when the mask
// holds every one of them. A mask of exactly 08h asks for the volume label
// alone, which no host drive has.
bool attributesSelected(uint8_t attr, uint8_t attrMask);

// The reserved bytes of the find record: drive (1 = A) at 0, the mask in FCB
// form at 1, the attribute mask at 12, the search id at 13 and the index of
// the next entry at 17 (both 32-bit little-endian).
struct SearchState {
  uint8_t drive = 0;
  FcbName mask{};
  uint8_t attrMask = 0;
  uint32_t id = 0;
  uint32_t next = 0;
};
void writeSearchState(FindRecord dta, const SearchState& state);
SearchState readSearchState(FindRecord dta);
// Attribute, time, date, size (clamped to 32 bits) and the ASCIIZ name.
void writeFoundEntry(FindRecord dta, const FoundEntry& entry);

// One search between Find First and its end. It walks the folder's names in
// sorted host order and looks at the host entry only for names that match
// and whose kind, as the folder read gave it, does not rule them out.
struct FindSearch {
  std::weak_ptr<const FolderNames> names;  // dropped with the folder cache's copy
  std::string hostFolder;                  // to read the names again then
  FcbName mask{};
  uint8_t attrMask = 0;
  std::optional<uint8_t> exactAttr;        // report only this attribute byte
  bool namesOnly = false;                  // no look at an entry its kind tells
  WriteRules rules;
  int dotsLeft = 0;                        // "." and ".." still to report
  size_t next = 0;                         // the entry to look at next
  std::string lastHost;                    // the host name reported last
};

class FindSearches {
 public:
  // Keeps a new search; the oldest is dropped past the limit.
  uint32_t start(FindSearch search);
  // The search `id`; null for an unknown (finished or dropped) one.
  FindSearch* get(uint32_t id);
  void finish(uint32_t id);

 private:
  static constexpr size_t liveLimit = 16;
  std::map<uint32_t, FindSearch> searches_;
  uint32_t nextId_ = 1;
};

}  // namespace kf
