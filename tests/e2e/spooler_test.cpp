// The real spooler: a print job of two marked files, sent to the default
// printer through lp, arrives as one CUPS job holding exactly the bytes the
// print engine sent. Needs root and cupsd; skipped otherwise.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/printer/child_process.h"
#include "print/engine_fixture.h"

namespace kf::test {
namespace {

// A queue of this test process's own: several runs may share one scheduler.
std::string queueName() { return "kestrafon-test-" + std::to_string(getpid()); }
constexpr const char* backendPath = "/usr/lib/cups/backend/capture";
const std::vector<std::string> systemPath{"PATH=/usr/sbin:/usr/bin:/sbin:/bin"};

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

bool schedulerRunning() {
  std::string answer;
  return captureOutput({"lpstat", "-r"}, systemPath, 5000, answer) && answer.find("is running") != std::string::npos;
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

std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder, const std::string& extension) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == extension) found.push_back(entry.path());
  return found;
}

// The scheduler, a capture queue, and the backend, set up for one test and
// taken down after it.
class Spooler : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the spooler test runs cupsd and lpadmin, which need root";
    if (findOnPath(systemPath, "cupsd").empty() || findOnPath(systemPath, "lp").empty())
      GTEST_SKIP() << "cupsd or lp is not installed (packages cups, cups-client)";
    if (!std::filesystem::exists(backendPath)) {
      std::filesystem::copy_file(KESTRAFON_SOURCE_DIR "/tests/e2e/capture_backend.sh", backendPath);
      chmod(backendPath, 0755);
      installedBackend_ = true;
    }
    if (!schedulerRunning()) {
      scheduler_ = startCommand("exec cupsd -f", systemPath, ChildOutput::discard);
      ASSERT_TRUE(scheduler_.running());
      ::close(scheduler_.stdinFd);
      ASSERT_TRUE(waitFor(schedulerRunning, 30)) << "cupsd did not start";
    }
    // The backend runs as the spooler's own user.
    chmod(captured.path().c_str(), 0777);
    ASSERT_TRUE(run("lpadmin -p " + queueName() + " -E -v capture:" + captured.path().string()));
  }

  void TearDown() override {
    if (geteuid() != 0) return;
    run("lpadmin -x " + queueName());
    if (scheduler_.running()) {
      kill(scheduler_.pid, SIGTERM);
      reapChild(scheduler_.pid, 10000);
    }
    if (installedBackend_) std::filesystem::remove(backendPath);
  }

  TemporaryFolder captured;

 private:
  ChildProcess scheduler_;
  bool installedBackend_ = false;
};

// The job: two marked files of the list page, default settings.
class TwoMarkedFiles : public PrintEngineTest {
 public:
  explicit TwoMarkedFiles(bool toSpooler) : PrintEngineTest("", spoolerEnvironment(), toSpooler) {}
  void TestBody() override {}
  static std::vector<std::string> spoolerEnvironment() {
    std::vector<std::string> env = systemPath;
    env.push_back("LPDEST=" + queueName());
    return env;
  }
  std::string print() {
    drive.write("ONE.TXT", numberedLines(150));
    drive.write("TWO.TXT", "second file\r\n\xC9\xCD\xBB\r\n");
    setFileTime(drive.file("ONE.TXT"));
    setFileTime(drive.file("TWO.TXT"));
    showList({"ONE.TXT", "SKIP.TXT", "TWO.TXT"});
    mark(0);
    mark(2);
    // Any key past a prompt or notice; N gives up at the fault prompt.
    keys({asciiKey('n')});
    engine.runPrintJob(false);
    return printerFolder.read("printer.out");
  }
  const PrinterTarget& target() const { return printer.target(); }
  const std::string& requestId() const { return printer.requestId(); }
  const std::string& failureReason() const { return printer.failureReason(); }
  bool shownOnTheStrip(const std::string& text) const {
    for (const auto& shown : console.presented)
      if (shown[3].find(text) != std::string::npos) return true;
    return false;
  }
  // On the fault prompt (its free row and the one below it) or the notice.
  bool failureShown(const std::string& text) const {
    for (const auto& shot : snapshots) {
      const std::string prompt = shot[4] + " " + shot[6], notice = shot[15].substr(21, 39) + " " + shot[16].substr(21);
      if (prompt.find(text) != std::string::npos || notice.find(text) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(Spooler, TwoMarkedFilesArriveAsOneJobWithTheBytesSent) {
  TwoMarkedFiles toFile(false);  // the same job into a file, for the bytes sent
  const std::string sent = toFile.print();
  ASSERT_GT(sent.size(), 2000u);

  TwoMarkedFiles toSpooler(true);  // no printer setting: the spooler's default
  toSpooler.print();
  EXPECT_EQ(toSpooler.target().kind, PrinterTarget::Kind::command);
  EXPECT_EQ(toSpooler.target().where, "lp -o raw");

  // Done when the queue holds nothing more and a job has been captured.
  ASSERT_TRUE(waitFor(
      [&] {
        std::string pending;
        return captureOutput({"lpstat", "-o", queueName()}, systemPath, 5000, pending) && pending.empty() &&
               !filesIn(captured.path(), ".prn").empty();
      },
      60))
      << "no job arrived";
  const auto jobs = filesIn(captured.path(), ".prn");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(sameBytes(captured.read(jobs[0].filename().string()), sent));
}

TEST_F(Spooler, TheQueueAndRequestIdOfTheJobAreShown) {
  TwoMarkedFiles toSpooler(true);
  toSpooler.print();
  const std::string id = toSpooler.requestId();
  ASSERT_EQ(id.rfind(queueName() + "-", 0), 0u) << id;
  EXPECT_TRUE(toSpooler.shownOnTheStrip("Queue " + queueName() + ", request id " + id));
  // The spooler knows the job by that id.
  std::string completed;
  ASSERT_TRUE(waitFor(
      [&] {
        return captureOutput({"lpstat", "-W", "completed", "-o", queueName()}, systemPath, 5000, completed) &&
               completed.find(id) != std::string::npos;
      },
      60));
}

TEST_F(Spooler, ARefusedQueueShowsTheSpoolersOwnReason) {
  ASSERT_TRUE(run("cupsreject " + queueName()));
  TwoMarkedFiles toSpooler(true);
  toSpooler.print();
  EXPECT_TRUE(toSpooler.failureShown("is not accepting jobs")) << toSpooler.failureReason();
  EXPECT_TRUE(toSpooler.requestId().empty());
}

}  // namespace
}  // namespace kf::test
