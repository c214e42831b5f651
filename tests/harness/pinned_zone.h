#pragma once
// A time zone set for the life of the object, and the one before put back:
// for tests whose local times must all exist (no DST gap or overlap).
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace kf::test {

class PinnedZone {
 public:
  // A POSIX zone string ("UTC0", "EST5EDT,M3.2.0,M11.1.0") needs no zone files.
  explicit PinnedZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) before_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~PinnedZone() {
    if (before_)
      ::setenv("TZ", before_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  PinnedZone(const PinnedZone&) = delete;
  PinnedZone& operator=(const PinnedZone&) = delete;

 private:
  std::optional<std::string> before_;
};

}  // namespace kf::test
