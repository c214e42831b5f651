#include "browser/sort.h"

#include <algorithm>
#include <cstring>

namespace kf {

namespace {

constexpr int nameBytes = 12;

// The byte `k` of the compared bytes of a name that starts at `start`.
// Bytes past the 12 of the entry compare as zero, so a key longer than the
// name cannot read outside it.
uint8_t keyByte(const FileEntry& e, int start, int k) {
  const int at = start + k;
  return at < nameBytes ? e.name[static_cast<size_t>(at)] : 0;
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

  // An exchange sort that swaps only strictly greater neighbours ends in the
  // one stable order of the keys; a stable merge sort reaches the same order
  // without the quadratic number of passes. The keys are taken from the
  // names as they are compared, so a folder of any size needs no more room
  // than the merge buffer of its names.
  const int length = std::min<int>(settings.sortKeyLength, nameBytes);
  const int fixedStart = settings.sortKeyStart;
  auto before = [&](const FileEntry& a, const FileEntry& b) {
    const int startA = byExtension ? extensionKeyStart(a) : fixedStart;
    const int startB = byExtension ? extensionKeyStart(b) : fixedStart;
    for (int k = 0; k < length; ++k) {
      const uint8_t x = keyByte(a, startA, k), y = keyByte(b, startB, k);
      if (x != y) return x < y;
    }
    return false;
  };
  std::stable_sort(first, first + count, before);

  // The pairwise sort leaves the offsets of the last pair it compared.
  if (byExtension) {
    settings.sortKeyStart = static_cast<uint16_t>(extensionKeyStart(first[count - 2]));
    settings.sortKeyStart2 = static_cast<uint16_t>(extensionKeyStart(first[count - 1]));
  }
}

}  // namespace kf
