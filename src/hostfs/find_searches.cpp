/*
 * Stores a search's state in the find record and reads it back, fills in the entry found, and
 * keeps the table of live searches. The record carries only an id and a position; the search
 * itself stays in FindSearches, where the id from start leads get back to it.
 */
#include "hostfs/find_searches.h"

#include <algorithm>
#include <cstring>

namespace kf {

namespace {

constexpr int driveOffset = 0, maskOffset = 1, attrMaskOffset = 12, idOffset = 13, nextOffset = 17;
// Twelve characters of an 8.3 name with its dot, plus the terminator.
constexpr int nameFieldSize = 13;

void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* p, uint32_t v) {
  // Written byte by byte because the offsets 13 and 17 are unaligned and the order must not depend
  // on the host.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get32(const uint8_t* p) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

}  // namespace

bool attributesSelected(uint8_t attr, uint8_t attrMask) {
  if (attrMask == dosAttr::volume) return false;
  uint8_t special = attr & (dosAttr::hidden | dosAttr::system | dosAttr::directory);
  // Read-only and archive bits never exclude an entry. A hidden directory (12h) against mask 10h
  // leaves 02h, so it is not reported.
  return (special & ~attrMask) == 0;
}

void writeSearchState(FindRecord dta, const SearchState& state) {
  dta.bytes[driveOffset] = state.drive;
  std::memcpy(dta.bytes + maskOffset, state.mask.data(), state.mask.size());
  dta.bytes[attrMaskOffset] = state.attrMask;
  put32(dta.bytes + idOffset, state.id);
  put32(dta.bytes + nextOffset, state.next);
}

SearchState readSearchState(FindRecord dta) {
  SearchState state;
  state.drive = dta.bytes[driveOffset];
  std::memcpy(state.mask.data(), dta.bytes + maskOffset, state.mask.size());
  state.attrMask = dta.bytes[attrMaskOffset];
  state.id = get32(dta.bytes + idOffset);
  state.next = get32(dta.bytes + nextOffset);
  return state;
}

void writeFoundEntry(FindRecord dta, const FoundEntry& entry) {
  dta.bytes[FindRecord::attrOffset] = entry.attr;
  put16(dta.bytes + FindRecord::timeOffset, entry.stamp.time);
  put16(dta.bytes + FindRecord::dateOffset, entry.stamp.date);
  // Clamped before the cast, which would otherwise show a file of exactly 4 GiB as empty.
  put32(dta.bytes + FindRecord::sizeOffset, static_cast<uint32_t>(std::min<uint64_t>(entry.size, 0xFFFFFFFFu)));
  // Only the name and its terminator: whatever the caller left after them
  // (blanks, by the directory scan's habit) stays.
  size_t length = std::min<size_t>(entry.name.size(), nameFieldSize - 1);
  std::memcpy(dta.bytes + FindRecord::nameOffset, entry.name.data(), length);
  dta.bytes[FindRecord::nameOffset + length] = 0;
}

uint32_t FindSearches::start(FindSearch search) {
  uint32_t id = nextId_++;
  // Zero is skipped when the counter wraps, so no search gets the id that a default SearchState
  // holds.
  if (nextId_ == 0) nextId_ = 1;
  searches_.emplace(id, std::move(search));
  while (searches_.size() > liveLimit) searches_.erase(searches_.begin());
  return id;
}

// The pointer survives the adding of other searches, as map nodes do not move, but not the removal
// of its own search by finish or by the limit in start.
FindSearch* FindSearches::get(uint32_t id) {
  auto it = searches_.find(id);
  return it == searches_.end() ? nullptr : &it->second;
}

// An id that is already gone is ignored.
void FindSearches::finish(uint32_t id) { searches_.erase(id); }

}  // namespace kf
