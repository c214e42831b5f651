// kf::Dos: construction, the environment block and the drive services.
#include "hostfs/dos.h"

#include <string_view>

#include "hostfs/dos_impl.h"

namespace kf {

Dos::Dos(std::map<char, std::string> drives, std::vector<std::string> environment, FileActivity onActivity)
    : impl_(std::make_unique<Impl>(drives, std::move(environment), std::move(onActivity))) {}

Dos::Dos(std::map<char, std::string> drives, std::vector<std::string> environment,
         const std::string& hostStartDirectory, FileActivity onActivity)
    : Dos(std::move(drives), std::move(environment), std::move(onActivity)) {
  enterHostDirectory(hostStartDirectory);
}

Dos::~Dos() = default;

std::map<char, std::string> Dos::drivesFromSetting(const char* value) { return DriveMap::parseSetting(value); }

std::map<char, std::string> Dos::drivesFromEnvironment(const std::vector<std::string>& environment) {
  constexpr std::string_view prefix = "KESTRAFON_DRIVES=";
  for (const std::string& entry : environment)
    if (entry.starts_with(prefix)) return drivesFromSetting(entry.c_str() + prefix.size());
  return drivesFromSetting(nullptr);
}

DosStatus Dos::enterHostDirectory(const std::string& hostDirectory) {
  impl_->fileActivity();
  std::optional<DriveMap::Place> place = impl_->drives.placeOf(hostDirectory);
  if (!place) return impl_->note(DosStatus{false, dosError::pathNotFound});
  impl_->drives.setCurrent(place->drive);
  impl_->drives.setDirectory(place->drive, std::move(place->components));
  return {true};
}

std::string Dos::environmentBlock() const {
  impl_->fileActivity();
  std::string block;
  for (const std::string& entry : impl_->environment) {
    if (entry.empty()) continue;  // an empty entry would end the block early
    block += entry;
    block += '\0';
  }
  block += '\0';
  return block;
}

uint8_t Dos::currentDisk() const {
  impl_->fileActivity();
  return static_cast<uint8_t>(impl_->drives.current());
}

uint8_t Dos::selectDisk(uint8_t drive) {
  impl_->fileActivity();
  // As DOS: a letter past the last drive is not selected, and there is no
  // error; an unmapped letter below it is, and fails when it is used.
  if (impl_->drives.exists(drive)) impl_->drives.setCurrent(drive);
  return static_cast<uint8_t>(impl_->drives.count());
}

uint8_t Dos::driveCount() const {
  impl_->fileActivity();
  return static_cast<uint8_t>(impl_->drives.count());
}

uint16_t Dos::extendedError() const {
  impl_->fileActivity();
  return impl_->lastError;
}

}  // namespace kf
