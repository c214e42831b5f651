#pragma once
// Sorting one group of the file list by the compared bytes of the names.
#include "browser/file_list.h"
#include "settings/settings_block.h"

namespace kf {

// Sorts `count` entries from `first` in place, in the order of the exchange
// sort over adjacent pairs: stable, by `sortKeyLength` bytes compared as
// unsigned values. Files in extension mode are keyed from their first dot
// (position 9 without one); everything else from `sortKeyStart`. Mode 2
// leaves the group as it is. Updates the work fields `sortKeyStart2` and, in
// extension mode, `sortKeyStart` as the pairwise sort leaves them.
void sortGroup(FileEntry* first, int count, GroupKind kind, SettingsBlock& settings);

// Where the extension key of a name starts: its first dot, else 9.
int extensionKeyStart(const FileEntry& entry);

// The text naming a sort mode (`sortMessageRef`).
const char* sortMessage(int sortMessageRef);

}  // namespace kf
