#pragma once
// Find First/Next: a search reads its folder once into a list of the
// matching entries; the find record carries the search's id and position in
// its reserved bytes, so Find Next walks that list.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/short_names.h"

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

class FindSearches {
 public:
  // Keeps the entries of a new search; the oldest is dropped past the limit.
  uint32_t start(std::vector<FoundEntry> entries);
  // The entry at `index` of search `id`; null past the end or for an unknown
  // search (a finished search is dropped).
  const FoundEntry* entry(uint32_t id, uint32_t index);

 private:
  static constexpr size_t liveLimit = 16;
  std::map<uint32_t, std::vector<FoundEntry>> searches_;
  uint32_t nextId_ = 1;
};

}  // namespace kf
