/*
 * Turns a list of waits into one poll call and reports whether it found something.
 */
#include "platform/device_wait.h"

#include <cerrno>
#include <vector>

namespace kf {

bool pollDevices(std::span<const DeviceWait> waits, int timeoutMs) {
  std::vector<pollfd> fds;
  fds.reserve(waits.size());
  for (const DeviceWait& w : waits)
    if (w.fd >= 0) fds.push_back({w.fd, w.events, 0});
  // A negative timeout would make poll block without end, so it becomes 0.
  const int n = ::poll(fds.data(), fds.size(), timeoutMs < 0 ? 0 : timeoutMs);
  return n > 0;
}

}  // namespace kf
