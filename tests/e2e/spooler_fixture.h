#pragma once
// The real spooler for a test: cupsd (started when none is running, ended
// after the test), the capture backend of tests/e2e/capture_backend.sh, and
// capture queues made with lpadmin and removed after the test. Spooler
// tests take a lock for their whole run, because they share one scheduler
// that a test may start and stop. Needs root and CUPS; a test is skipped
// with the reason otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "printer/child_process.h"
#include "print/printer_capture.h"

namespace kf::test {

inline const std::vector<std::string> spoolerPath{"PATH=/usr/sbin:/usr/bin:/sbin:/bin"};

inline bool runQuietly(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Polls until `ready` holds, for at most `seconds` (a real process, not the
// headless clock).
template <class Ready>
bool waitFor(Ready ready, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return ready();
}

inline std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder, const std::string& extension) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == extension) found.push_back(entry.path());
  return found;
}

class SpoolerTest : public ::testing::Test {
 protected:
  static constexpr const char* backendPath = "/usr/lib/cups/backend/capture";

  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the spooler test runs cupsd and lpadmin, which need root";
    if (findOnPath(spoolerPath, "cupsd").empty() || findOnPath(spoolerPath, "lp").empty())
      GTEST_SKIP() << "cupsd or lp is not installed (packages cups, cups-client)";
    lock_ = ::open("/tmp/kestrafon-spooler-test.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock_, 0);
    ASSERT_EQ(::flock(lock_, LOCK_EX), 0);
    if (!std::filesystem::exists(backendPath)) {
      std::filesystem::copy_file(KESTRAFON_SOURCE_DIR "/tests/e2e/capture_backend.sh", backendPath);
      chmod(backendPath, 0755);
      installedBackend_ = true;
    }
    if (!schedulerRunning()) {
      scheduler_ = startCommand("exec cupsd -f", spoolerPath, ChildOutput::discard);
      ASSERT_TRUE(scheduler_.running());
      ::close(scheduler_.stdinFd);
      ASSERT_TRUE(waitFor(schedulerRunning, 30)) << "cupsd did not start";
    }
  }

  void TearDown() override {
    if (lock_ < 0) return;
    for (const std::string& queue : queues_) runQuietly("lpadmin -x " + queue);
    if (scheduler_.running()) {
      kill(scheduler_.pid, SIGTERM);
      reapChild(scheduler_.pid, 10000);
    }
    if (installedBackend_) std::filesystem::remove(backendPath);
    ::close(lock_);
  }

  // A queue whose jobs the backend copies into `folder`; `lpadminOptions`
  // adds a driver (-P PPD) for a queue that takes documents.
  bool addCaptureQueue(const std::string& name, const TemporaryFolder& folder, const std::string& lpadminOptions = "") {
    // The backend runs as the spooler's own user.
    chmod(folder.path().c_str(), 0777);
    queues_.push_back(name);
    return runQuietly("lpadmin -p " + name + " -E -v capture:" + folder.path().string() +
                      (lpadminOptions.empty() ? "" : " " + lpadminOptions));
  }

  // The jobs the queue passed on, once it holds no more and one has come.
  std::vector<std::filesystem::path> capturedJobs(const std::string& queue, const TemporaryFolder& folder) {
    waitFor(
        [&] {
          std::string pending;
          return captureOutput({"lpstat", "-o", queue}, spoolerPath, 5000, pending) && pending.empty() &&
                 !filesIn(folder.path(), ".prn").empty();
        },
        60);
    return filesIn(folder.path(), ".prn");
  }

 private:
  static bool schedulerRunning() {
    std::string answer;
    return captureOutput({"lpstat", "-r"}, spoolerPath, 5000, answer) && answer.find("is running") != std::string::npos;
  }

  int lock_ = -1;
  ChildProcess scheduler_;
  bool installedBackend_ = false;
  std::vector<std::string> queues_;
};

}  // namespace kf::test
