#include "settings/settings_file.h"

#include "platform/atomic_file.h"
#include "platform/dos/dos.h"

namespace kf {

namespace {
constexpr size_t maxDirectoryChars = 65;
constexpr const char* variableName = "VIRUZORE";
}  // namespace

std::string buildSettingsPath(const std::string& environmentBlock, bool monochrome) {
  std::string path;
  // The search runs over the whole block as one string, so a longer name
  // that merely contains the eight characters is found as well.
  const size_t at = environmentBlock.find(variableName);
  if (at != std::string::npos) {
    for (size_t i = at + 9; i < environmentBlock.size() && path.size() < maxDirectoryChars; ++i) {
      const char c = environmentBlock[i];
      if (c == '\0' || c == '\r' || c == '\n') break;
      path.push_back(c);
    }
    if (!path.empty() && path.back() != '\\') {
      if (static_cast<unsigned char>(path.back()) < 0x20)
        path.back() = '\\';
      else
        path.push_back('\\');
    }
  }
  path += monochrome ? "vorn56.mon" : "vorn56.dat";
  return path;
}

bool loadSettings(Dos& dos, SettingsBlock& settings, const std::string& path) {
  DosResult<uint16_t> file = dos.open(path, OpenMode::read);
  if (file.ok()) {
    // A shorter file overwrites only the leading part of the record.
    dos.read(file.value, settings.bytes(), sizeof(SettingsBlock));
    dos.close(file.value);
    settings.listAttr = settings.normalAttr;
  }
  if (settings.sortMode > 2) settings.sortMode = 0;
  settings.sortMessageRef = settings.sortMode;
  return file.ok();
}

bool saveSettings(Dos& dos, const SettingsBlock& settings, const std::string& path) {
  DosResult<std::string> host = dos.hostPath(path);
  return host.ok() && replaceFile(host.value, settings.bytes(), sizeof(SettingsBlock)) == ReplaceResult::written;
}

}  // namespace kf
