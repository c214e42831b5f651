// The real spooler with a queue that has a driver, as an ordinary printer
// has: a print job of two marked files reaches it as one PDF document, while
// a raw queue still gets the printer's own bytes. Needs root and cupsd (with
// the cups-filters PDF driver); skipped otherwise.
#include <unistd.h>

#include "e2e/process_runner.h"
#include "e2e/spooler_fixture.h"
#include "print/engine_fixture.h"

namespace kf::test {
namespace {

constexpr const char* pdfDriver = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
std::string driverQueue() { return "kestrafon-pdf-" + std::to_string(getpid()); }
std::string rawQueue() { return "kestrafon-raw-" + std::to_string(getpid()); }

class PdfSpooler : public SpoolerTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(pdfDriver)) GTEST_SKIP() << "the PDF printer driver is missing (package cups-filters)";
    SpoolerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(addCaptureQueue(driverQueue(), driverCaptured, std::string("-P ") + pdfDriver));
    ASSERT_TRUE(addCaptureQueue(rawQueue(), rawCaptured));
  }
  // The one job the queue passed on.
  std::string onlyJob(const std::string& queue, const TemporaryFolder& folder) {
    const auto jobs = capturedJobs(queue, folder);
    EXPECT_EQ(jobs.size(), 1u) << "jobs at " << queue;
    return jobs.empty() ? std::string() : folder.read(jobs[0].filename().string());
  }
  TemporaryFolder driverCaptured, rawCaptured;
};

class TwoMarkedFilesTo : public PrintEngineTest {
 public:
  explicit TwoMarkedFilesTo(const std::string& queue) : PrintEngineTest("", environmentFor(queue), true) {}
  void TestBody() override {}
  static std::vector<std::string> environmentFor(const std::string& queue) {
    std::vector<std::string> env = spoolerPath;
    env.push_back("LPDEST=" + queue);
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
  TwoMarkedFilesTo toDriver(driverQueue());
  toDriver.print();
  EXPECT_TRUE(toDriver.target().pdf);
  EXPECT_EQ(toDriver.target().where, "lp");
  // The driver wraps the document in its printer language: the PDF runs
  // from %PDF- to the last %%EOF.
  const std::string job = onlyJob(driverQueue(), driverCaptured);
  const size_t begin = job.find("%PDF-");
  const size_t end = job.rfind("%%EOF");
  ASSERT_NE(begin, std::string::npos) << "not a PDF job";
  ASSERT_NE(end, std::string::npos);
  driverCaptured.write("document.pdf", job.substr(begin, end + 5 - begin));
  const std::string text =
      e2e::runProcess({"pdftotext", (driverCaptured.path() / "document.pdf").string(), "-"}).output;
  EXPECT_NE(text.find("second file"), std::string::npos) << text;
  EXPECT_NE(text.find("ONE.TXT"), std::string::npos);

  TwoMarkedFilesTo toRaw(rawQueue());
  toRaw.print();
  EXPECT_FALSE(toRaw.target().pdf);
  const std::string raw = onlyJob(rawQueue(), rawCaptured);
  EXPECT_EQ(raw.find("%PDF-"), std::string::npos);
  EXPECT_NE(raw.find("second file\r\n\xC9\xCD\xBB"), std::string::npos);
}

}  // namespace
}  // namespace kf::test
