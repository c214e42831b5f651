// kf::Dos: construction, the environment block and the drive services.
#include "platform/dos/dos.h"

#include "platform/dos/dos_impl.h"

namespace kf {

Dos::Dos(Machine& machine, std::map<char, std::string> drives, std::vector<std::string> environment)
    : impl_(std::make_unique<Impl>(machine, drives, std::move(environment))) {}

Dos::Dos(Machine& machine, std::map<char, std::string> drives, std::vector<std::string> environment,
         const std::string& hostStartDirectory)
    : Dos(machine, std::move(drives), std::move(environment)) {
  enterHostDirectory(hostStartDirectory);
}

Dos::~Dos() = default;

std::map<char, std::string> Dos::drivesFromSetting(const char* value) { return DriveMap::parseSetting(value); }

DosStatus Dos::enterHostDirectory(const std::string& hostDirectory) {
  impl_->machine.fileActivity();
  std::optional<DriveMap::Place> place = impl_->drives.placeOf(hostDirectory);
  if (!place) return impl_->note(DosStatus{false, dosError::pathNotFound});
  impl_->drives.setCurrent(place->drive);
  impl_->drives.setDirectory(place->drive, std::move(place->components));
  return {true};
}

std::string Dos::environmentBlock() const {
  impl_->machine.fileActivity();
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
  impl_->machine.fileActivity();
  return static_cast<uint8_t>(impl_->drives.current());
}

uint8_t Dos::selectDisk(uint8_t drive) {
  impl_->machine.fileActivity();
  // As DOS: a letter past the last drive is not selected, and there is no
  // error; an unmapped letter below it is, and fails when it is used.
  if (impl_->drives.exists(drive)) impl_->drives.setCurrent(drive);
  return static_cast<uint8_t>(impl_->drives.count());
}

uint8_t Dos::driveCount() const {
  impl_->machine.fileActivity();
  return static_cast<uint8_t>(impl_->drives.count());
}

uint16_t Dos::extendedError() const {
  impl_->machine.fileActivity();
  return impl_->lastError;
}

}  // namespace kf
