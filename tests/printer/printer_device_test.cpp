// The printer device: where a job goes, one connection per job, buffered
// bytes, and failures that stick until the next job.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "printer/printer_device.h"
#include "print/printer_capture.h"

namespace kf::test {
namespace {


// Drops the result of each put; callers learn of a failure from close.
void writeAll(PrinterDevice& d, const std::string& s) {
  for (char c : s) d.put(static_cast<uint8_t>(c));
}

TEST(PrinterDevice, AFileTargetGetsEachJobAppended) {
  TemporaryFolder folder;
  PrinterDevice d({"KESTRAFON_PRINTER=" + folder.file("out.prn")}, folder.path().string());
  for (const char* job : {"first ", "second"}) {
    ASSERT_TRUE(d.open());
    writeAll(d, job);
    EXPECT_TRUE(d.close());
  }
  EXPECT_EQ(folder.read("out.prn"), "first second");
}

// The three bytes wait in the buffer. The big write cannot fit, so it goes straight to the file,
// after the waiting bytes to keep the order; the size is read before close to show that.
TEST(PrinterDevice, BytesStayBufferedUntilTheJobEnds) {
  TemporaryFolder folder;
  PrinterDevice d({"KESTRAFON_PRINTER=out.prn"}, folder.path().string());
  ASSERT_TRUE(d.open());
  writeAll(d, "abc");
  EXPECT_EQ(folder.read("out.prn"), "");
  const std::string big(PrinterDevice::bufferSize + 10, 'x');
  EXPECT_TRUE(d.write(reinterpret_cast<const uint8_t*>(big.data()), big.size()));
  EXPECT_EQ(folder.read("out.prn").size(), big.size() + 3);  // too big to keep
  EXPECT_TRUE(d.close());
}

// After a failed open, every further call must return false without a target to write to, and the
// reason must name the path.
TEST(PrinterDevice, AMissingFolderFailsAndStaysFailed) {
  TemporaryFolder folder;
  PrinterDevice d({"KESTRAFON_PRINTER=/nonexistent-folder/lp0"}, folder.path().string());
  EXPECT_FALSE(d.open());
  EXPECT_TRUE(d.failed());
  EXPECT_FALSE(d.put('x'));
  EXPECT_FALSE(d.flush());
  EXPECT_NE(d.failureReason().find("/nonexistent-folder/lp0"), std::string::npos);
  EXPECT_FALSE(d.close());
}

// A plain open of a FIFO for writing waits until someone reads it, so a blocking open would hang
// the test here and not just fail it.
TEST(PrinterDevice, AFifoWithoutReaderFailsAtOnce) {
  TemporaryFolder folder;
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);
  PrinterDevice d({"KESTRAFON_PRINTER=" + folder.file("fifo")}, folder.path().string());
  EXPECT_FALSE(d.open());
}

// The device /dev/full can be opened, but each write to it fails for lack of space. The put of x
// still succeeds because it only fills the buffer; the flush is the first real write, and from
// then on the job counts as failed.
TEST(PrinterDevice, AFullDeviceFailsWhenTheBufferIsWritten) {
  TemporaryFolder folder;
  PrinterDevice d({"KESTRAFON_PRINTER=/dev/full"}, folder.path().string());
  ASSERT_TRUE(d.open());
  EXPECT_TRUE(d.put('x'));
  EXPECT_FALSE(d.flush());
  EXPECT_FALSE(d.put('y'));
  EXPECT_FALSE(d.close());
  // The next job starts afresh.
  EXPECT_TRUE(d.open());
  // The new open has cleared the failure, and this byte too is only buffered.
  EXPECT_TRUE(d.put('z'));
  d.close();
}

// The command is started anew for each job, so the runs file gets one line per job. Close must
// wait for the command to end, or the files could be read before they are complete.
TEST(PrinterDevice, ACommandGetsTheJobOnItsInputOncePerJob) {
  TemporaryFolder folder;
  PrinterDevice d({"KESTRAFON_PRINTER=|cat >> '" + folder.file("out") + "'; echo run >> '" + folder.file("runs") + "'"},
                  folder.path().string());
  for (const char* job : {"one\n", "two\n"}) {
    ASSERT_TRUE(d.open());
    writeAll(d, job);
    EXPECT_TRUE(d.close());
  }
  EXPECT_EQ(folder.read("out"), "one\ntwo\n");
  EXPECT_EQ(folder.read("runs"), "run\nrun\n");
}

// The command reads all of its input, so no write fails; only the exit status, known at close,
// tells that the job went wrong.
TEST(PrinterDevice, ACommandThatExitsNonZeroFailsTheJob) {
  TemporaryFolder folder;
  PrinterDevice d({"KESTRAFON_PRINTER=|cat > /dev/null; exit 3"}, folder.path().string());
  ASSERT_TRUE(d.open());
  writeAll(d, "data");
  EXPECT_FALSE(d.close());
  EXPECT_NE(d.failureReason().find("status 3"), std::string::npos);
}

// Once head has its 10 bytes and ends, the pipe has no reader. The write must then come back with
// an error, and SIGPIPE must not end the calling program.
TEST(PrinterDevice, ACommandThatStopsReadingFailsTheWrite) {
  TemporaryFolder folder;
  PrinterDevice d({"KESTRAFON_PRINTER=|head -c 10 > /dev/null"}, folder.path().string());
  ASSERT_TRUE(d.open());
  // The job has to be larger than the pipe can hold, since a small one could sit in the pipe and
  // seem to be written.
  const std::string big(4 * PrinterDevice::bufferSize, 'x');
  EXPECT_FALSE(d.write(reinterpret_cast<const uint8_t*>(big.data()), big.size()));
  EXPECT_TRUE(d.failed());
  EXPECT_FALSE(d.put('x'));
  // Started again, the command takes the new job.
  EXPECT_TRUE(d.reopen());
  // One byte is below the 10 that head waits for, so this time it reads to the end of the input
  // and exits with 0.
  EXPECT_TRUE(d.put('x'));
  EXPECT_TRUE(d.close());
}

// An ignored signal stays ignored across exec, so the default has to be restored in the child
// before the command starts. The cat at the end takes the job itself, as yes and head do not read
// it.
TEST(PrinterDevice, TheCommandDoesNotInheritAnIgnoredSigpipe) {
  TemporaryFolder folder;
  // yes(1) ends by SIGPIPE when head has enough; with SIGPIPE ignored it
  // would report EPIPE on its error output instead.
  PrinterDevice d({"KESTRAFON_PRINTER=|yes 2> '" + folder.file("err") + "' | head -c 5 > /dev/null; cat > /dev/null",
                   "PATH=/usr/bin:/bin"},
                  folder.path().string());
  ASSERT_TRUE(d.open());
  writeAll(d, "x");
  EXPECT_TRUE(d.close());
  EXPECT_EQ(folder.read("err"), "");
}

// An empty setting leaves the variable out of the environment altogether; it is not passed as an
// empty value.
struct TargetCase {
  const char* name;
  std::string setting;  // KESTRAFON_PRINTER, or "" for none
  PrinterTarget::Kind kind;
  std::string where;    // "@" stands for the start folder
};

class PrinterTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(PrinterTargets, FromTheSetting) {
  const TargetCase& c = GetParam();
  std::vector<std::string> env{"PATH=/nonexistent"};
  if (!c.setting.empty()) env.push_back("KESTRAFON_PRINTER=" + c.setting);
  PrinterTarget t = choosePrinterTarget(env, "/start");
  std::string where = c.where;
  // The start folder takes the place of the marker: @/out/job.prn becomes /start/out/job.prn.
  if (where.rfind("@", 0) == 0) where = "/start" + where.substr(1);
  EXPECT_EQ(t.kind, c.kind);
  EXPECT_EQ(t.where, where);
}

// The leading bar is cut off and the rest kept as the command line; a lone minus means standard
// output and has no path. The last case reaches the file because its PATH holds no lp.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterTargets,
    ::testing::Values(TargetCase{"Command", "|lp -d office -o raw", PrinterTarget::Kind::command, "lp -d office -o raw"},
                      TargetCase{"AbsolutePath", "/dev/usb/lp0", PrinterTarget::Kind::file, "/dev/usb/lp0"},
                      TargetCase{"RelativePath", "out/job.prn", PrinterTarget::Kind::file, "@/out/job.prn"},
                      TargetCase{"StandardOutput", "-", PrinterTarget::Kind::standardOutput, ""},
                      TargetCase{"UnsetWithoutSpooler", "", PrinterTarget::Kind::file, "@/kestrafon.prn"}),
    [](const ::testing::TestParamInfo<TargetCase>& tested) { return std::string(tested.param.name); });

// A spooler of shell scripts: lp is on the PATH, lpstat answers as told.
class FakeSpooler : public ::testing::Test {
 protected:
  // The answer is put between single quotes in the script, so it must not contain one itself. The
  // scripts need their execute bits to be run from the PATH.
  void install(const std::string& lpstatAnswer) {
    folder.write("lp", "#!/bin/sh\ncat > /dev/null\n");
    folder.write("lpstat", "#!/bin/sh\necho '" + lpstatAnswer + "'\n");
    chmod(folder.file("lp").c_str(), 0755);
    chmod(folder.file("lpstat").c_str(), 0755);
  }
  // The folder comes first, so its scripts win over installed programs of the same name; the
  // system folders stay for the tools the scripts call.
  std::vector<std::string> env() const { return {"PATH=" + folder.path().string() + ":/usr/bin:/bin"}; }
  TemporaryFolder folder;
};

TEST_F(FakeSpooler, ADefaultDestinationMakesTheSpoolerTheTarget) {
  install("system default destination: office");
  const PrinterTarget t = choosePrinterTarget(env(), "/start");
  EXPECT_EQ(t.kind, PrinterTarget::Kind::command);
  EXPECT_EQ(t.where, "lp -o raw");
}

// The driver named by lpoptions changes the result: the target asks for PDF, and the command is lp
// without the raw option.
TEST_F(FakeSpooler, AQueueWithADriverGetsPdfPagesThroughLp) {
  install("system default destination: office");
  folder.write("lpoptions", "#!/bin/sh\necho \"copies=1 printer-make-and-model='Generic PDF Printer'\"\n");
  chmod(folder.file("lpoptions").c_str(), 0755);
  const PrinterTarget t = choosePrinterTarget(env(), "/start");
  EXPECT_EQ(t.kind, PrinterTarget::Kind::command);
  EXPECT_EQ(t.where, "lp");
  EXPECT_TRUE(t.pdf);
}

// This answer contains the words of the positive one, so finding the phrase alone must not count
// as a default destination.
TEST_F(FakeSpooler, NoDefaultDestinationLeavesTheFile) {
  install("no system default destination");
  EXPECT_EQ(choosePrinterTarget(env(), "/start").where, "/start/kestrafon.prn");
}

// The answer of lpstat is the same as in the test before, so the variable alone makes the spooler
// the target.
TEST_F(FakeSpooler, LpdestCountsAsADefault) {
  install("no system default destination");
  std::vector<std::string> e = env();
  e.push_back("LPDEST=office");
  EXPECT_EQ(choosePrinterTarget(e, "/start").kind, PrinterTarget::Kind::command);
}

}  // namespace
}  // namespace kf::test
