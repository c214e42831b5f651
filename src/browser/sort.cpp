#include "browser/sort.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kf {

namespace {

constexpr int nameBytes = 12;

struct Keyed {
  std::array<uint8_t, nameBytes> key;
  FileEntry entry;
};

// The compared bytes of a name. Bytes past the 12 of the entry compare as
// zero, so a key longer than the name cannot read outside it.
std::array<uint8_t, nameBytes> keyOf(const FileEntry& e, int start, int length) {
  std::array<uint8_t, nameBytes> key{};
  const int n = std::min(length, nameBytes);
  for (int k = 0; k < n; ++k) {
    const int at = start + k;
    key[k] = at < nameBytes ? e.name[at] : 0;
  }
  return key;
}

}  // namespace

int extensionKeyStart(const FileEntry& entry) {
  for (int i = 0; i < nameBytes; ++i)
    if (entry.name[i] == '.') return i;
  return 9;
}

const char* sortMessage(int sortMessageRef) {
  switch (sortMessageRef) {
    case 1: return "Extension sort on";
    case 2: return "Sorting off ";
    default: return "Alpha sort on";
  }
}

void sortGroup(FileEntry* first, int count, GroupKind kind, SettingsBlock& settings) {
  settings.sortKeyStart2 = settings.sortKeyStart;
  if (settings.sortMode == 2 || count < 2) return;
  const bool byExtension = kind == GroupKind::files && settings.sortMode == 1;
  const int length = settings.sortKeyLength;

  // An exchange sort that swaps only strictly greater neighbours ends in the
  // one stable order of the keys; a stable merge sort reaches the same order
  // without the quadratic number of passes.
  std::vector<Keyed> keyed(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int start = byExtension ? extensionKeyStart(first[i]) : settings.sortKeyStart;
    keyed[i] = {keyOf(first[i], start, length), first[i]};
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
  for (int i = 0; i < count; ++i) first[i] = keyed[i].entry;

  // The pairwise sort leaves the offsets of the last pair it compared.
  if (byExtension) {
    settings.sortKeyStart = static_cast<uint16_t>(extensionKeyStart(first[count - 2]));
    settings.sortKeyStart2 = static_cast<uint16_t>(extensionKeyStart(first[count - 1]));
  }
}

}  // namespace kf
