#pragma once
// A descriptor the program waits on together with the keyboard: the printer
// taking more bytes, its command ending, the command's output arriving.
#include <poll.h>

#include <span>

namespace kf {

struct DeviceWait {
  int fd = -1;
  short events = 0;  // poll events: POLLOUT, POLLIN
};

// Waits up to `timeoutMs` for one of `waits` (no input looked at). True when
// one is ready (or reports an error or hang-up).
bool pollDevices(std::span<const DeviceWait> waits, int timeoutMs);

}  // namespace kf
