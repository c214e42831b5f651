#include "settings/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

#include "hostfs/atomic_file.h"
#include "hostfs/dos.h"
#include "hostfs/host_location.h"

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

namespace {

// The value of NAME in the environment block, when an entry starts with NAME=.
std::optional<std::string> environmentValue(const std::string& block, const std::string& name) {
  for (size_t at = 0; at < block.size() && block[at] != '\0';) {
    const size_t end = block.find('\0', at);
    const std::string_view entry(block.data() + at, (end == std::string::npos ? block.size() : end) - at);
    if (entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 && entry[name.size()] == '=')
      return std::string(entry.substr(name.size() + 1));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace

std::string settingsHomeFolder(const std::string& environmentBlock) {
  // Only an absolute folder counts; a relative value is ignored as the
  // base directory rules ask.
  const std::optional<std::string> config = environmentValue(environmentBlock, "XDG_CONFIG_HOME");
  if (config && !config->empty() && config->front() == '/') return *config + "/kestrafon";
  const std::optional<std::string> home = environmentValue(environmentBlock, "HOME");
  if (home && !home->empty() && home->front() == '/') return *home + "/.config/kestrafon";
  return {};
}

SettingsPlace chooseSettingsPlace(Dos& dos, bool monochrome) {
  const std::string block = dos.environmentBlock();
  SettingsPlace place{buildSettingsPath(block, monochrome), {}};
  if (block.find(variableName) != std::string::npos) return place;
  const DosResult<uint8_t> here = dos.getAttributes(place.path);
  const DosResult<std::string> hereHost = dos.hostPath(place.path);
  if (here.ok() && !(here.value & dosAttr::directory)) {
    if (hereHost.ok() && isUsersOwnFile(hereHost.value)) return place;
    place.startFileIgnored = true;
  }
  // Nowhere else to keep it: a file passed over is not used at all.
  auto noOtherPlace = [&] { return place.startFileIgnored ? SettingsPlace{{}, {}, true} : place; };
  const std::string home = settingsHomeFolder(block);
  if (home.empty()) return noOtherPlace();
  const DosResult<std::string> folder = dos.dosPathOf(home);
  if (!folder.ok()) return noOtherPlace();
  return SettingsPlace{folder.value + "\\" + place.path, home, place.startFileIgnored};
}

bool isUsersOwnFile(const std::string& hostPath) {
  struct stat st {};
  if (hostLstat(hostPath, st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    if (st.st_uid != ::geteuid()) return false;
    // The user's own link to a file not made yet: the save makes it.
    if (hostStat(hostPath, st) != 0) return errno == ENOENT;
  }
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

SettingsBlock loadSettingsFromEnvironment(const std::vector<std::string>& environment, const std::string& startFolder,
                                          bool monochrome) {
  SettingsBlock settings = SettingsBlock::defaults();
  Dos dos(Dos::drivesFromEnvironment(environment), environment, startFolder);
  loadSettings(dos, settings, chooseSettingsPlace(dos, monochrome).path);
  return settings;
}

bool makeSettingsFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') return false;
  // Each missing folder on the way, from the top down.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    struct stat st {};
    if (!part.empty() && stat(part.c_str(), &st) != 0 && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool loadSettings(Dos& dos, SettingsBlock& settings, const std::string& path) {
  DosResult<uint16_t> file = path.empty() ? DosResult<uint16_t>{0, dosError::fileNotFound} : dos.open(path, OpenMode::read);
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

namespace {

// A DOS error of a path that names no host file, as the system would say it.
std::string dosPathCause(uint16_t error) {
  switch (error) {
    case dosError::fileNotFound:
    case dosError::pathNotFound:
      return std::strerror(ENOENT);
    case dosError::accessDenied:
      return std::strerror(EACCES);
    case dosError::invalidDrive:
    case dosError::driveNotReady:
      return "no such drive";
    default:
      return "DOS error " + std::to_string(error);
  }
}

// The host path a DOS path would have, for a message: the folders on the way
// that exist as the host names them, the rest as typed.
std::string hostPathForMessage(Dos& dos, const std::string& path) {
  for (size_t cut = path.size(); cut != std::string::npos && cut > 0; cut = path.rfind('\\', cut - 1)) {
    std::string head = path.substr(0, cut);
    if (!head.empty() && head.back() == ':') head += '\\';  // the drive's root
    DosResult<std::string> host = dos.hostPath(head);
    if (host.ok()) {
      std::string tail = path.substr(cut);
      for (char& c : tail)
        if (c == '\\') c = '/';
      if (!host.value.empty() && host.value.back() == '/' && !tail.empty() && tail.front() == '/') tail.erase(0, 1);
      return host.value + tail;
    }
  }
  return path;
}

// Why replaceFile left the file alone.
std::string refusalCause(const std::string& hostPath) {
  struct stat st {};
  if (hostStat(hostPath, st) != 0) return std::strerror(errno);  // a loop of links, say
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  return std::strerror(EACCES);
}

}  // namespace

SettingsSave saveSettings(Dos& dos, const SettingsBlock& settings, const std::string& path) {
  // No place to keep them (no start folder of the user's and no home).
  if (path.empty()) return {false, path, "no settings folder"};
  DosResult<std::string> host = dos.hostPath(path);
  if (!host.ok()) return {false, hostPathForMessage(dos, path), dosPathCause(host.error)};
  errno = 0;
  const ReplaceResult result = replaceFile(host.value, settings.bytes(), sizeof(SettingsBlock));
  const int error = errno;
  switch (result) {
    case ReplaceResult::written:
      return {true, host.value, {}};
    case ReplaceResult::refused:
      return {false, host.value, refusalCause(host.value)};
    case ReplaceResult::failed:
      break;
  }
  return {false, host.value, std::strerror(error != 0 ? error : EIO)};
}

}  // namespace kf
