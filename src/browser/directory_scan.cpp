// Reading the current directory into the file list: directories first, then
// files, each group sorted by itself.
#include <cstring>

#include "browser/browser.h"
#include "browser/sort.h"
#include "screen/screen_state_guard.h"

namespace kf {

namespace {
constexpr uint8_t directoriesMask = dosAttr::directory;
constexpr uint8_t filesMask = 0x00;

std::string maskOf(const SettingsBlock& settings) {
  const auto* p = reinterpret_cast<const char*>(settings.fileMask);
  return std::string(p, strnlen(p, sizeof settings.fileMask));
}
}  // namespace

void Browser::showSortBox() {
  const ScreenStateGuard saved(screen_);
  screen_.setWindow(1, 29, 3, 51);
  screen_.CurrentAttr = settings_.normalAttr;
  screen_.clearWindow();
  screen_.drawFrame();
  screen_.printAt(2, 31, sortMessage(settings_.sortMessageRef));
}

void Browser::sortWithBox(int firstIndex, int count, GroupKind kind) {
  if (!suppressSortBox) showSortBox();
  sortGroup(fileList.entries.data() + firstIndex, count, kind, settings_);
}

// One pass of Find First/Next. The directory pass keeps entries whose
// attribute is exactly "directory"; the file pass keeps every other one.
// The directory pass asks for exactly those, so that the files of a big
// folder are passed over without being looked at one by one; the file pass
// asks for the names alone, which the list keeps (the screen asks for the
// rest of the entries it shows).
// Returns false when the search failed with anything but "no more files".
bool Browser::scanPass(uint8_t attrMask, bool directoriesPass) {
  search.currentName.fill(' ');
  DosStatus result = directoriesPass
                         ? dos_.findFirst(maskOf(settings_), attrMask, dosAttr::directory, search.findRecord())
                         : dos_.findNames(maskOf(settings_), attrMask, search.findRecord());
  while (result.ok()) {
    const bool isDirectory = search.attribute() == dosAttr::directory;
    if (isDirectory == directoriesPass) {
      FileEntry entry;
      std::memcpy(entry.name.data(), search.name(), listGrid::nameLength);
      fileList.entries.push_back(entry);
      ++entryCount;
      listHasEntries = true;
    }
    search.currentName.fill(' ');
    result = dos_.findNext(search.findRecord());
    scanEndMarker = static_cast<uint8_t>(result.error);
  }
  return result.error == dosError::noMoreFiles;
}

void Browser::readDirectory() {
  info.showFreeSpace();
  nextToShow = 1;
  pageFull = false;
  readFailed = false;
  listHasEntries = false;
  entryCount = 0;
  fileList.directoryCount = 0;
  fileList.entries.clear();

  const uint16_t savedKeyLength = settings_.sortKeyLength;
  const uint16_t savedKeyStart = settings_.sortKeyStart;
  settings_.sortKeyLength = 8;
  settings_.sortKeyStart = 0;
  bool ok = scanPass(directoriesMask, true);
  fileList.directoryCount = entryCount;
  sortWithBox(0, entryCount, GroupKind::directories);
  settings_.sortKeyLength = savedKeyLength;
  settings_.sortKeyStart = savedKeyStart;

  if (ok) {
    ok = scanPass(filesMask, false);
    sortWithBox(fileList.directoryCount, entryCount - fileList.directoryCount, GroupKind::files);
  }
  if (!ok) {
    screen_.beep();
    readFailed = true;
    shell_.logicalDrives = dos_.selectDisk(shell_.startDrive);
  }
}

}  // namespace kf
