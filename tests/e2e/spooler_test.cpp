// The real spooler: a print job of two marked files, sent to the default
// printer through lp, arrives as one CUPS job holding exactly the bytes the
// print engine sent. Needs root and cupsd; skipped otherwise.
#include <unistd.h>

#include <sstream>

#include "cli/command_line_print.h"
#include "e2e/spooler_fixture.h"
#include "print/engine_fixture.h"

namespace kf::test {
namespace {

// A queue of this test process's own: several runs may share one scheduler.
std::string queueName() { return "kestrafon-test-" + std::to_string(getpid()); }

class Spooler : public SpoolerTest {
 protected:
  void SetUp() override {
    SpoolerTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(addCaptureQueue(queueName(), captured));
  }
  TemporaryFolder captured;
};

// The job: two marked files of the list page, default settings.
class TwoMarkedFiles : public PrintEngineTest {
 public:
  explicit TwoMarkedFiles(bool toSpooler) : PrintEngineTest("", spoolerEnvironment(), toSpooler) {}
  void TestBody() override {}
  static std::vector<std::string> spoolerEnvironment() {
    std::vector<std::string> env = spoolerPath;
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
    // Any key past a prompt or notice; N gives up at the fault prompt. A
    // key left over ends the stay of the destination on the strip.
    keys({asciiKey('n')});
    engine.runPrintJob(false);
    keys({asciiKey('n')});
    engine.holdJobDestination();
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
  // On the fault prompt's free row or in the box under the notice.
  bool failureShown(const std::string& text) const {
    for (const auto& shot : snapshots) {
      std::string first = shot[17].substr(22, 56);
      first.erase(first.find_last_not_of(' ') + 1);
      const std::string prompt = shot[4], notice = first + " " + shot[18].substr(22, 56);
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

  const auto jobs = capturedJobs(queueName(), captured);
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
        return captureOutput({"lpstat", "-W", "completed", "-o", queueName()}, spoolerPath, 5000, completed) &&
               completed.find(id) != std::string::npos;
      },
      60));
}

// The command line's job to the default queue: standard error says the
// request id as lp says it, and the spooler knows the job by it.
TEST_F(Spooler, TheCommandLineSaysTheRequestIdAsLpDoes) {
  TemporaryFolder files;
  files.write("a.txt", "one line\r\n");
  std::vector<std::string> env = TwoMarkedFiles::spoolerEnvironment();
  env.push_back("KESTRAFON_DRIVES=C=" + files.path().string());
  env.push_back("VIRUZORE=C:\\");
  std::ostringstream out, err;
  CommandLineContext context{env, files.path().string(), out, err};
  ASSERT_EQ(runCommandLine({"--print", "--no-header", "a.txt"}, context), 0) << err.str();
  const std::string said = err.str(), prefix = "request id is " + queueName() + "-", suffix = " (1 file(s))\n";
  ASSERT_EQ(said.rfind(prefix, 0), 0u) << said;
  ASSERT_GT(said.size(), prefix.size() + suffix.size());
  ASSERT_EQ(said.substr(said.size() - suffix.size()), suffix) << said;
  const std::string number = said.substr(prefix.size(), said.size() - prefix.size() - suffix.size());
  EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << said;
  const std::string id = queueName() + "-" + number;
  std::string completed;
  EXPECT_TRUE(waitFor(
      [&] {
        return captureOutput({"lpstat", "-W", "completed", "-o", queueName()}, spoolerPath, 5000, completed) &&
               completed.find(id + " ") != std::string::npos;
      },
      60))
      << completed;
  const auto jobs = capturedJobs(queueName(), captured);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(captured.read(jobs[0].filename().string()), "one line\r\n\f");
}

TEST_F(Spooler, ARefusedQueueShowsTheSpoolersOwnReason) {
  ASSERT_TRUE(runQuietly("cupsreject " + queueName()));
  TwoMarkedFiles toSpooler(true);
  toSpooler.print();
  EXPECT_TRUE(toSpooler.failureShown("is not accepting jobs")) << toSpooler.failureReason();
  EXPECT_TRUE(toSpooler.requestId().empty());
}

}  // namespace
}  // namespace kf::test
