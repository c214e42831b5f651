// The implicit printer file kestrafon.prn, in a folder others may write to:
// never opened through a symbolic link, never one another user owns; a
// path the user names is opened as given, links and all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "printer/printer_device.h"
#include "print/printer_capture.h"

namespace kf::test {
namespace {

class ImplicitPrinterFile : public ::testing::Test {
 protected:
  // No printer setting and no spooler: kestrafon.prn in the start folder.
  PrinterDevice implicitDevice() { return PrinterDevice({"PATH=/nonexistent"}, start.path().string()); }
  // The results of put are not looked at: a failure sticks until the next job, so close reports
  // it. A job that cannot be opened ends here without a close.
  bool print(PrinterDevice& d, const std::string& bytes) {
    if (!d.open()) return false;
    for (char c : bytes) d.put(static_cast<uint8_t>(c));
    return d.close();
  }
  // The printer file or the link in its place lies in start; what a link points to lies in
  // elsewhere, so damage done through the link can be seen there.
  TemporaryFolder start, elsewhere;
};

// Both jobs go through one device, so the second open must append and not truncate.
TEST_F(ImplicitPrinterFile, IsCreatedAndAppendedTo) {
  PrinterDevice d = implicitDevice();
  EXPECT_TRUE(print(d, "one "));
  EXPECT_TRUE(print(d, "two"));
  EXPECT_TRUE(d.target().implicit);
  EXPECT_EQ(start.read("kestrafon.prn"), "one two");
}

TEST_F(ImplicitPrinterFile, APlantedLinkIsRefusedAndItsTargetUntouched) {
  elsewhere.write("precious", "the user's own data\n");
  // The link has a real, writable target, so an ordinary open would succeed and append to it. The
  // link itself must also survive: refusing does not mean replacing it.
  std::filesystem::create_symlink(elsewhere.path() / "precious", start.path() / "kestrafon.prn");
  PrinterDevice d = implicitDevice();
  EXPECT_FALSE(print(d, "a print job"));
  EXPECT_EQ(d.failureReason(), start.file("kestrafon.prn") + " is a symbolic link: not printed into");
  EXPECT_EQ(elsewhere.read("precious"), "the user's own data\n");
  EXPECT_TRUE(std::filesystem::is_symlink(start.path() / "kestrafon.prn"));
}

// Opening a dangling link with the create flag makes the file it points to, so a check that only
// looks for an existing target would miss this case.
TEST_F(ImplicitPrinterFile, ALinkToAMissingFileCreatesNothing) {
  std::filesystem::create_symlink(elsewhere.path() / "planted", start.path() / "kestrafon.prn");
  PrinterDevice d = implicitDevice();
  EXPECT_FALSE(print(d, "a print job"));
  EXPECT_FALSE(elsewhere.exists("planted"));
}

// Root may write to the file whatever its mode, so the refusal can come only from comparing the
// owner with the user of the process.
TEST_F(ImplicitPrinterFile, OneAnotherUserOwnsIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  start.write("kestrafon.prn", "someone else's\n");
  ASSERT_EQ(chown(start.file("kestrafon.prn").c_str(), 65534, 65534), 0);
  PrinterDevice d = implicitDevice();
  EXPECT_FALSE(print(d, "a print job"));
  EXPECT_EQ(d.failureReason(), start.file("kestrafon.prn") + " belongs to another user: not printed into");
  EXPECT_EQ(start.read("kestrafon.prn"), "someone else's\n");
}

// The relative name is taken from the start folder and gives the very path of the implicit file.
// Only the implicit flag tells the two cases apart, and here the link is followed.
TEST_F(ImplicitPrinterFile, ANamedPathIsOpenedAsGivenThroughALink) {
  elsewhere.write("printer", "");
  std::filesystem::create_symlink(elsewhere.path() / "printer", start.path() / "kestrafon.prn");
  PrinterDevice d({"KESTRAFON_PRINTER=kestrafon.prn", "PATH=/nonexistent"}, start.path().string());
  EXPECT_TRUE(print(d, "named"));
  EXPECT_FALSE(d.target().implicit);
  EXPECT_EQ(elsewhere.read("printer"), "named");
}

}  // namespace
}  // namespace kf::test
