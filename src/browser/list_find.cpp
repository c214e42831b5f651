// Finding an entry of the list by the start of its name: the 8.3 name the
// list shows or the name the entry has on the disk.
#include <algorithm>
#include <string_view>

#include "browser/browser.h"
#include "codepage/cp437_glyphs.h"
#include "hostfs/folder_names.h"

namespace kf {

namespace {

uint8_t upperAscii(uint8_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c; }

bool startsWithIgnoringCase(std::string_view name, std::string_view prefix) {
  if (prefix.size() > name.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (upperAscii(static_cast<uint8_t>(name[i])) != upperAscii(static_cast<uint8_t>(prefix[i]))) return false;
  return true;
}

// Typed code page 437 bytes as the UTF-8 of their glyphs, the form the
// host names of the disk take.
std::string asUtf8(const std::string& typed) {
  std::string out;
  for (unsigned char c : typed) {
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    const char32_t u = cp437ToUnicode(c);
    if (u < 0x800) {
      out += static_cast<char>(0xC0 | (u >> 6));
    } else {
      out += static_cast<char>(0xE0 | (u >> 12));
      out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

std::string_view shortNameOf(const FileEntry& entry) {
  const auto* p = reinterpret_cast<const char*>(entry.name.data());
  size_t n = 0;
  while (n < entry.name.size() && entry.name[n] != 0 && entry.name[n] != ' ') ++n;
  return std::string_view(p, n);
}

}  // namespace

int Browser::findByName(const std::string& typed, int from) {
  if (typed.empty()) return 0;
  // The names of the folder once for the whole walk, not a call per entry.
  DosResult<std::shared_ptr<const FolderNames>> names = dos_.currentFolderNames();
  const FolderNames* folder = names.ok() ? names.value.get() : nullptr;
  const std::string hostTyped = asUtf8(typed);
  for (int i = std::max(from, 1); i <= entryCount; ++i) {
    const std::string_view shortName = shortNameOf(fileList.entry(i));
    if (startsWithIgnoringCase(shortName, typed)) return i;
    if (!folder) continue;
    const std::optional<size_t> host = folder->find(shortName);
    if (host && startsWithIgnoringCase(folder->hostName(*host), hostTyped)) return i;
  }
  return 0;
}

}  // namespace kf
