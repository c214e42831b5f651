// The real spooler with a queue that has a driver, as an ordinary printer
// has: a print job of two marked files reaches it as one PDF document, while
// a raw queue still gets the printer's own bytes. Needs root and cupsd (with
// the cups-filters PDF driver); skipped otherwise.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/printer/child_process.h"
#include "e2e/process_runner.h"
#include "print/engine_fixture.h"

namespace kf::test {
namespace {

constexpr const char* driverQueue = "kestrafon-pdf-test";
constexpr const char* rawQueue = "kestrafon-raw-test";
constexpr const char* backendPath = "/usr/lib/cups/backend/capture";
constexpr const char* pdfDriver = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
const std::vector<std::string> systemPath{"PATH=/usr/sbin:/usr/bin:/sbin:/bin"};

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

bool schedulerRunning() {
  std::string answer;
  return captureOutput({"lpstat", "-r"}, systemPath, 5000, answer) && answer.find("is running") != std::string::npos;
}

template <class Ready>
bool waitFor(Ready ready, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return ready();
}

std::vector<std::filesystem::path> jobsIn(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".prn") found.push_back(entry.path());
  return found;
}

class PdfSpooler : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the spooler test runs cupsd and lpadmin, which need root";
    if (findOnPath(systemPath, "cupsd").empty() || findOnPath(systemPath, "lp").empty())
      GTEST_SKIP() << "cupsd or lp is not installed (packages cups, cups-client)";
    if (!std::filesystem::exists(pdfDriver)) GTEST_SKIP() << "the PDF printer driver is missing (package cups-filters)";
    // One spooler test at a time: they share the scheduler.
    lock_ = ::open("/tmp/kestrafon-spooler-test.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(lock_, 0);
    ASSERT_EQ(::flock(lock_, LOCK_EX), 0);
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
    chmod(driverCaptured.path().c_str(), 0777);
    chmod(rawCaptured.path().c_str(), 0777);
    ASSERT_TRUE(run(std::string("lpadmin -p ") + driverQueue + " -E -v capture:" + driverCaptured.path().string() +
                    " -P " + pdfDriver));
    ASSERT_TRUE(run(std::string("lpadmin -p ") + rawQueue + " -E -v capture:" + rawCaptured.path().string()));
  }

  void TearDown() override {
    if (lock_ < 0) return;
    run(std::string("lpadmin -x ") + driverQueue);
    run(std::string("lpadmin -x ") + rawQueue);
    if (scheduler_.running()) {
      kill(scheduler_.pid, SIGTERM);
      reapChild(scheduler_.pid, 10000);
    }
    if (installedBackend_) std::filesystem::remove(backendPath);
    ::close(lock_);
  }

  // The one job the queue passed on, once it has.
  std::string capturedJob(const char* queue, const TemporaryFolder& folder) {
    EXPECT_TRUE(waitFor(
        [&] {
          std::string pending;
          return captureOutput({"lpstat", "-o", queue}, systemPath, 5000, pending) && pending.empty() &&
                 !jobsIn(folder.path()).empty();
        },
        60))
        << "no job arrived at " << queue;
    const auto jobs = jobsIn(folder.path());
    EXPECT_EQ(jobs.size(), 1u);
    return jobs.empty() ? std::string() : folder.read(jobs[0].filename().string());
  }

  TemporaryFolder driverCaptured, rawCaptured;

 private:
  int lock_ = -1;
  ChildProcess scheduler_;
  bool installedBackend_ = false;
};

class TwoMarkedFilesTo : public PrintEngineTest {
 public:
  explicit TwoMarkedFilesTo(const char* queue) : PrintEngineTest("", environmentFor(queue), true) {}
  void TestBody() override {}
  static std::vector<std::string> environmentFor(const char* queue) {
    std::vector<std::string> env = systemPath;
    env.push_back(std::string("LPDEST=") + queue);
    return env;
  }
  void print() {
    drive.write("ONE.TXT", numberedLines(150));
    drive.write("TWO.TXT", "second file\r\n\xC9\xCD\xBB\r\n");
    showList({"ONE.TXT", "SKIP.TXT", "TWO.TXT"});
    mark(0);
    mark(2);
    engine.runPrintJob(false);
  }
  const PrinterTarget& target() const { return printer.target(); }
};

TEST_F(PdfSpooler, AQueueWithADriverGetsOnePdfAndARawQueueTheBytes) {
  TwoMarkedFilesTo toDriver(driverQueue);
  toDriver.print();
  EXPECT_TRUE(toDriver.target().pdf);
  EXPECT_EQ(toDriver.target().where, "lp");
  // The driver wraps the document in its printer language: the PDF runs
  // from %PDF- to the last %%EOF.
  const std::string job = capturedJob(driverQueue, driverCaptured);
  const size_t begin = job.find("%PDF-");
  const size_t end = job.rfind("%%EOF");
  ASSERT_NE(begin, std::string::npos) << "not a PDF job";
  ASSERT_NE(end, std::string::npos);
  const std::filesystem::path pdf = driverCaptured.path() / "document.pdf";
  driverCaptured.write("document.pdf", job.substr(begin, end + 5 - begin));
  const std::string text = e2e::runProcess({"pdftotext", pdf.string(), "-"}).output;
  EXPECT_NE(text.find("second file"), std::string::npos) << text;
  EXPECT_NE(text.find("ONE.TXT"), std::string::npos);

  TwoMarkedFilesTo toRaw(rawQueue);
  toRaw.print();
  EXPECT_FALSE(toRaw.target().pdf);
  const std::string raw = capturedJob(rawQueue, rawCaptured);
  EXPECT_EQ(raw.find("%PDF-"), std::string::npos);
  EXPECT_NE(raw.find("second file\r\n\xC9\xCD\xBB"), std::string::npos);
}

}  // namespace
}  // namespace kf::test
