#pragma once
// The find record of Find First/Next with the shared name buffer behind it.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "hostfs/dos.h"

namespace kf {

// The find record with the shared name buffer behind it: the name field of
// the record is the start of currentName, the name of the file being handled.
struct SearchArea {
  std::array<uint8_t, 30> head{};         // search state, attribute, time, date, size
  std::array<uint8_t, 65> currentName{};  // 13-byte name field, then room for a path
  uint8_t* record() { return head.data(); }
  uint8_t* name() { return currentName.data(); }
  FindRecord findRecord() { return FindRecord{head.data()}; }

  uint8_t attribute() const { return head[FindRecord::attrOffset]; }
  void setDateTime(DosDateTime when) {
    std::memcpy(&head[FindRecord::timeOffset], &when.time, 2);
    std::memcpy(&head[FindRecord::dateOffset], &when.date, 2);
  }
  DosDateTime dateTime() const {
    DosDateTime when;
    std::memcpy(&when.time, &head[FindRecord::timeOffset], 2);
    std::memcpy(&when.date, &head[FindRecord::dateOffset], 2);
    return when;
  }
  // currentName as a path for the file services (up to its first NUL).
  std::string nameString() const {
    const auto* p = reinterpret_cast<const char*>(currentName.data());
    return std::string(p, strnlen(p, currentName.size()));
  }
};
static_assert(sizeof(SearchArea) == 95);

}  // namespace kf
