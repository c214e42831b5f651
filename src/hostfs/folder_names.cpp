#include "hostfs/folder_names.h"

#include <dirent.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "hostfs/short_names.h"

namespace kf {

namespace {

constexpr int widestTail = 7;  // "~999999" leaves one name character

char upperByte(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The ASCII letters a-z of eight bytes at once turned into capitals; bytes
// from 0x80 up are left alone.
uint64_t upperWord(uint64_t x) {
  constexpr uint64_t ones = 0x0101010101010101ull, high = 0x80 * ones;
  const uint64_t low7 = x & ~high;
  const uint64_t atLeastA = low7 + (0x80 - 'a') * ones;
  const uint64_t pastZ = low7 + (0x80 - 'z' - 1) * ones;
  const uint64_t lower = atLeastA & ~pastZ & ~x & high;
  return x - (lower >> 2);
}

// A hash of the bytes, upper-cased or as they are, eight at a time.
uint64_t hashOf(std::string_view s, bool upperCased) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ s.size();
  for (size_t at = 0; at < s.size(); at += 8) {
    uint64_t word = 0;
    std::memcpy(&word, s.data() + at, std::min<size_t>(8, s.size() - at));
    if (upperCased) word = upperWord(word);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  h *= 0xC4CEB9FE1A85EC53ull;
  return h ^ (h >> 29);
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperByte(a[i]) != upperByte(b[i])) return false;
  return true;
}

// The leading characters of an alias basis that a tail of one width
// leaves, with the extension: aliases of one key share their ~N counter.
struct AliasKey {
  char text[12];
  uint8_t length = 0;
  static AliasKey of(const AliasParts& parts, int width) {
    AliasKey key;
    const size_t keep = std::min<size_t>(parts.nameLength, static_cast<size_t>(8 - width));
    std::memcpy(key.text, parts.name, keep);
    key.text[keep] = '.';
    std::memcpy(key.text + keep + 1, parts.ext, parts.extLength);
    key.length = static_cast<uint8_t>(keep + 1 + parts.extLength);
    return key;
  }
  std::string_view view() const { return std::string_view(text, length); }
  bool operator==(const AliasKey& other) const { return view() == other.view(); }
};

// The upper-cased host name when it can be an 8.3 name as it stands.
std::optional<std::string> plainShortName(std::string_view host) {
  if (host.size() > 12) return std::nullopt;
  std::string upper = upperAscii(host);
  if (!isShortName(upper)) return std::nullopt;
  return upper;
}

// Eight bytes of `name` from `at` as one big-endian number, NUL-padded, so
// that numbers compare as the bytes do.
uint64_t wordAt(std::string_view name, size_t at) {
  if (at >= name.size()) return 0;
  uint64_t word = 0;
  std::memcpy(&word, name.data() + at, std::min<size_t>(8, name.size() - at));
  // The first byte the most significant.
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

struct SortKey {
  uint64_t word;
  uint32_t index;
};

// Sorts keys[begin, end), whose names agree in their first `depth` bytes,
// eight bytes at a time: names rarely agree for long, so most of them are
// read once or twice rather than at every comparison.
void sortFrom(const FolderListing& listing, PagedVector<SortKey>& keys, size_t begin, size_t end, size_t depth) {
  for (size_t k = begin; k < end; ++k) keys[k].word = wordAt(listing.name(keys[k].index), depth);
  std::sort(keys.begin() + static_cast<long>(begin), keys.begin() + static_cast<long>(end),
            [](const SortKey& a, const SortKey& b) { return a.word < b.word; });
  for (size_t run = begin; run < end;) {
    size_t runEnd = run + 1;
    size_t longest = listing.name(keys[run].index).size();
    for (; runEnd < end && keys[runEnd].word == keys[run].word; ++runEnd)
      longest = std::max(longest, listing.name(keys[runEnd].index).size());
    // Names that all end within these bytes are equal.
    if (runEnd - run > 1 && longest > depth + 8) sortFrom(listing, keys, run, runEnd, depth + 8);
    run = runEnd;
  }
}

// The entries of `listing` (at most `limit`) in sorted host order.
PagedVector<uint32_t> sortedOrder(const FolderListing& listing, size_t limit) {
  PagedVector<SortKey> keys(std::min(listing.size(), limit));
  for (size_t i = 0; i < keys.size(); ++i) keys[i].index = static_cast<uint32_t>(i);
  sortFrom(listing, keys, 0, keys.size(), 0);
  PagedVector<uint32_t> order(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
  return order;
}

}  // namespace

void FolderListing::add(std::string_view name, uint8_t kind) {
  // No file system gives longer names, nor folders of 4 GiB of names.
  if (name.empty() || name.size() > UINT8_MAX || pool_.size() + name.size() > UINT32_MAX) return;
  names_.push_back(Name{static_cast<uint32_t>(pool_.size()), static_cast<uint8_t>(name.size()), kind});
  pool_.insert(pool_.end(), name.begin(), name.end());
}

void FolderListing::reserve(size_t folderBytes) {
  constexpr size_t most = size_t{64} << 20;  // a bigger folder grows beyond it as needed
  pool_.reserve(std::min(folderBytes, most));
  names_.reserve(std::min(folderBytes, most) / 8);
}

void FolderNames::IndexTable::reset(size_t entries) { slots_.assign(entries + entries / 2 + 1, 0); }

namespace {
constexpr uint32_t indexBits = 0x00FFFFFF;
uint32_t tagOf(uint64_t hash) { return static_cast<uint32_t>(hash >> 56) << 24; }
// The first slot to probe: the hash's middle bits scaled to the table, with
// no division.
size_t startOf(uint64_t hash, size_t size) { return static_cast<size_t>(((hash >> 16) & 0xFFFFFFFFu) * size >> 32); }
}  // namespace

template <class Matches>
std::optional<size_t> FolderNames::IndexTable::insert(uint64_t hash, size_t i, Matches matches) {
  const uint32_t tag = tagOf(hash);
  for (size_t at = startOf(hash, slots_.size());; at = at + 1 == slots_.size() ? 0 : at + 1) {
    uint32_t& s = slots_[at];
    if (s == 0) {
      s = tag | static_cast<uint32_t>(i + 1);
      return std::nullopt;
    }
    if ((s & ~indexBits) == tag && matches((s & indexBits) - 1)) return (s & indexBits) - 1;
  }
}

template <class Matches>
std::optional<size_t> FolderNames::IndexTable::lookup(uint64_t hash, Matches matches) const {
  if (slots_.empty()) return std::nullopt;
  const uint32_t tag = tagOf(hash);
  for (size_t at = startOf(hash, slots_.size());; at = at + 1 == slots_.size() ? 0 : at + 1) {
    const uint32_t s = slots_[at];
    if (s == 0) return std::nullopt;
    if ((s & ~indexBits) == tag && matches((s & indexBits) - 1)) return (s & indexBits) - 1;
  }
}

std::string_view FolderNames::hostName(size_t i) const {
  const Entry& e = entries_[i];
  return std::string_view(pool_.data() + e.host, e.hostLength);
}

std::string_view FolderNames::shortName(size_t i) const {
  const Entry& e = entries_[i];
  return std::string_view(e.shortName, e.shortLength);
}

bool FolderNames::takeShortName(size_t i, std::string_view name) {
  const bool taken =
      byShort_.insert(hashOf(name, false), i, [&](size_t j) { return shortName(j) == name; }).has_value();
  if (taken) return false;
  Entry& e = entries_[i];
  e.shortLength = static_cast<uint8_t>(std::min(name.size(), sizeof e.shortName));
  std::memcpy(e.shortName, name.data(), e.shortLength);
  return true;
}

FolderNames::FolderNames(FolderListing listing, const FolderNames* previous) {
  // The entries in sorted host order, each name once; the names stay where
  // the folder read put them.
  PagedVector<uint32_t> order = sortedOrder(listing, IndexTable::maxEntries);
  entries_.reserve(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    if (k > 0 && listing.name(order[k]) == listing.name(order[k - 1])) continue;
    const FolderListing::Name& name = listing.names_[order[k]];
    Entry e;
    e.host = name.offset;
    e.hostLength = name.length;
    e.kind = name.kind;
    e.dotName = listing.pool_[name.offset] == '.';
    entries_.push_back(e);
  }
  PagedVector<uint32_t>().swap(order);
  pool_ = std::move(listing.pool_);
  PagedVector<FolderListing::Name>().swap(listing.names_);
  const size_t count = entries_.size();

  // Host names that differ only in case all need aliases.
  byUpperHost_.reset(count);
  byShort_.reset(count);
  std::vector<bool> caseTwin(count, false);
  for (size_t i = 0; i < count; ++i) {
    const std::string_view host = hostName(i);
    const std::optional<size_t> twin =
        byUpperHost_.insert(hashOf(host, true), i, [&](size_t j) { return equalIgnoringCase(hostName(j), host); });
    if (twin) {
      caseTwin[*twin] = true;
      caseTwin[i] = true;
    }
  }

  // Names given before stay; both lists are in sorted host order.
  if (previous) {
    for (size_t i = 0, p = 0; i < count && p < previous->size();) {
      const int side = hostName(i).compare(previous->hostName(p));
      if (side < 0) {
        ++i;
      } else if (side > 0) {
        ++p;
      } else {
        if (!previous->shortName(p).empty()) takeShortName(i, previous->shortName(p));
        ++i;
        ++p;
      }
    }
  }

  // New host names that are 8.3 names already take them first, so that an
  // alias never takes the name a host file carries itself.
  std::vector<uint32_t> needAlias;
  for (size_t i = 0; i < count; ++i) {
    if (entries_[i].shortLength != 0) continue;
    std::optional<std::string> plain = caseTwin[i] ? std::nullopt : plainShortName(hostName(i));
    if (!plain || !takeShortName(i, *plain)) needAlias.push_back(static_cast<uint32_t>(i));
  }

  // Aliases in sorted host order: each one takes the lowest free ~N above
  // those handed out for the same leading characters and tail width, which
  // is the lowest free number of its basis, found without trying the taken
  // ones again.
  // Names of one basis mostly follow each other, so the counter used last
  // for each tail width is tried before the map.
  std::unordered_map<std::string, unsigned> nextTail;
  struct LastCounter {
    AliasKey key;
    unsigned* next = nullptr;
  };
  LastCounter last[widestTail + 1];
  // A name of the same basis as the one before starts at the tail width
  // that one reached: the narrower ones are used up.
  AliasParts previousParts;
  int previousWidth = 2;
  for (uint32_t i : needAlias) {
    const AliasParts parts = aliasParts(hostName(i));
    const bool sameBasis = std::string_view(parts.name, parts.nameLength) ==
                               std::string_view(previousParts.name, previousParts.nameLength) &&
                           std::string_view(parts.ext, parts.extLength) ==
                               std::string_view(previousParts.ext, previousParts.extLength);
    const int firstWidth = sameBasis ? previousWidth : 2;
    int low = 1;
    for (int w = 2; w < firstWidth; ++w) low *= 10;
    previousParts = parts;
    bool named = false;
    for (int width = firstWidth; width <= widestTail && !named; ++width, low *= 10) {
      previousWidth = width;
      const AliasKey key = AliasKey::of(parts, width);
      LastCounter& cached = last[width];
      if (!cached.next || !(key == cached.key)) {
        cached.next = &nextTail.try_emplace(std::string(key.view()) + static_cast<char>('0' + width), low).first->second;
        cached.key = key;
      }
      unsigned& next = *cached.next;
      for (; next < static_cast<unsigned>(low) * 10; ++next) {
        char alias[16];
        const size_t length = writeShortAlias(parts, next, alias);
        if (!takeShortName(i, std::string_view(alias, length))) continue;
        ++next;
        named = true;
        break;
      }
    }
  }
}

void FolderNames::update(const std::vector<std::string>& hostNames) {
  FolderListing listing;
  for (const std::string& name : hostNames) listing.add(name, DT_UNKNOWN);
  FolderNames updated(std::move(listing), this);
  *this = std::move(updated);
}

size_t FolderNames::lowerBound(std::string_view host) const {
  size_t low = 0, high = entries_.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    if (hostName(mid) < host)
      low = mid + 1;
    else
      high = mid;
  }
  return low;
}

std::optional<size_t> FolderNames::indexOf(std::string_view host) const {
  const size_t at = lowerBound(host);
  if (at < entries_.size() && hostName(at) == host) return at;
  return std::nullopt;
}

std::string_view FolderNames::shortName(std::string_view host) const {
  const std::optional<size_t> i = indexOf(host);
  return i ? shortName(*i) : std::string_view{};
}

std::optional<size_t> FolderNames::find(std::string_view typed) const {
  std::string upper = upperAscii(typed);
  // "NAME." is NAME with an empty extension, as DOS reads it.
  if (upper.size() > 1 && upper.back() == '.') upper.pop_back();
  if (auto i = byShort_.lookup(hashOf(upper, false), [&](size_t j) { return shortName(j) == upper; })) return i;
  if (auto i = indexOf(typed)) return i;
  return byUpperHost_.lookup(hashOf(typed, true), [&](size_t j) { return equalIgnoringCase(hostName(j), typed); });
}

}  // namespace kf
