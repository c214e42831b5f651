/*
 * Follows file handles from create or open through read, write, seek and date calls to close, and
 * checks the host file afterwards. Handles are small numbers from a limited table: closing one
 * frees it, and a stale number has to be refused. The full-disk case runs in a forked child and
 * reports back through its exit code.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dos_test_support.h"

namespace kf::test {
namespace {

using DosHandles = DosTest;

// Used inline as bytes("x").data(), the vector lives until the end of that full expression, so the
// pointer is good for that one call and must not be kept.
std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(DosHandles, CreatesWithTheTypedNameAndTruncates) {
  DosResult<uint16_t> h = dos->create("New Report.Text", 0);
  ASSERT_TRUE(h.ok());
  EXPECT_GE(h.value, Dos::firstFileHandle);
  auto data = bytes("hello world");
  EXPECT_EQ(dos->write(h.value, data.data(), 11).value, 11u);
  ASSERT_TRUE(dos->close(h.value).ok());
  EXPECT_EQ(tree.content("New Report.Text"), "hello world");  // case and length as typed

  h = dos->create("NEWREP~1.TEX", 0);  // by its 8.3 name: the same file, emptied
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(dos->close(h.value).ok());
  EXPECT_EQ(tree.content("New Report.Text"), "");
  // The alias must lead to the existing file and not become a new host file of that name.
  EXPECT_FALSE(tree.exists("NEWREP~1.TEX"));

  h = dos->create("PLAIN.", 0);  // "NAME." is NAME
  ASSERT_TRUE(h.ok());
  ASSERT_TRUE(dos->close(h.value).ok());
  EXPECT_TRUE(tree.exists("PLAIN"));
}

TEST_F(DosHandles, ReadsWritesAndSeeksFromEachOrigin) {
  tree.file("data.bin", "0123456789");
  DosResult<uint16_t> h = dos->open("DATA.BIN", OpenMode::readWrite);
  ASSERT_TRUE(h.ok());
  uint8_t buffer[16] = {};
  EXPECT_EQ(dos->read(h.value, buffer, 4).value, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "0123");
  // The read left the position at 4, so 4 + 2 = 6.
  EXPECT_EQ(dos->seek(h.value, 2, SeekFrom::current).value, 6u);
  EXPECT_EQ(dos->read(h.value, buffer, 16).value, 4u);  // short at the end
  EXPECT_EQ(dos->read(h.value, buffer, 16).value, 0u);
  EXPECT_EQ(dos->seek(h.value, -3, SeekFrom::end).value, 7u);
  // Writing three bytes from 7 ends at 10, the old end, so the file does not grow; the next seek
  // confirms it.
  EXPECT_EQ(dos->write(h.value, bytes("ABC").data(), 3).value, 3u);
  EXPECT_EQ(dos->seek(h.value, 0, SeekFrom::end).value, 10u);
  // 6 << 30 is 6442450944, more than 32 bits hold. A seek past the end is allowed, while one to
  // before the start is refused.
  EXPECT_EQ(dos->seek(h.value, int64_t{6} << 30, SeekFrom::start).value, uint64_t{6} << 30);  // 64-bit offsets
  EXPECT_EQ(dos->seek(h.value, -1, SeekFrom::start).error, dosError::accessDenied);
  EXPECT_EQ(dos->seek(h.value, 4, SeekFrom::start).value, 4u);
  // At position 4 this cuts off everything from there on, including the ABC written above, and
  // leaves "0123".
  EXPECT_EQ(dos->write(h.value, nullptr, 0).value, 0u);  // a write of nothing cuts the file here
  ASSERT_TRUE(dos->close(h.value).ok());
  EXPECT_EQ(tree.content("data.bin"), "0123");
}

TEST_F(DosHandles, RefusesWhatTheHandleOrTheFileDoesNotAllow) {
  tree.file("ro.txt", "keep");
  chmod(tree.path("ro.txt").c_str(), 0444);
  tree.folder("dir");
  EXPECT_EQ(dos->open("RO.TXT", OpenMode::write).error, dosError::accessDenied);
  EXPECT_EQ(dos->open("RO.TXT", OpenMode::readWrite).error, dosError::accessDenied);
  EXPECT_EQ(dos->create("RO.TXT", 0).error, dosError::accessDenied);
  // Create empties an existing file, so the refusal has to come before any content is lost.
  EXPECT_EQ(tree.content("ro.txt"), "keep");
  EXPECT_EQ(dos->open("DIR", OpenMode::read).error, dosError::accessDenied);
  EXPECT_EQ(dos->create("DIR", 0).error, dosError::accessDenied);
  EXPECT_EQ(dos->open("MISSING.TXT", OpenMode::read).error, dosError::fileNotFound);
  EXPECT_EQ(dos->open("NOPE\\MISSING.TXT", OpenMode::read).error, dosError::pathNotFound);
  EXPECT_EQ(dos->create("NOPE\\NEW.TXT", 0).error, dosError::pathNotFound);
  EXPECT_EQ(dos->create("BAD*.TXT", 0).error, dosError::pathNotFound);

  // Reading a read-only file is allowed; it is the later write through this read handle that must
  // fail.
  DosResult<uint16_t> r = dos->open("RO.TXT", OpenMode::read);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(dos->write(r.value, bytes("x").data(), 1).error, dosError::accessDenied);
  ASSERT_TRUE(dos->close(r.value).ok());
  uint8_t b = 0;
  // r.value was valid until the close just above, and a closed handle must fail like one that was
  // never given out.
  for (uint16_t bad : {uint16_t{0}, uint16_t{4}, r.value, uint16_t{99}}) {
    EXPECT_EQ(dos->read(bad, &b, 1).error, dosError::invalidHandle) << bad;
    EXPECT_EQ(dos->close(bad).error, dosError::invalidHandle) << bad;
  }
  EXPECT_EQ(dos->extendedError(), dosError::invalidHandle);
}

TEST_F(DosHandles, RunsOutOfHandlesLikeDos) {
  tree.file("f.txt", "x");
  std::vector<uint16_t> open;
  for (;;) {
    DosResult<uint16_t> h = dos->open("F.TXT", OpenMode::read);
    if (!h.ok()) {
      EXPECT_EQ(h.error, dosError::tooManyOpenFiles);
      break;
    }
    open.push_back(h.value);
    // Stops the loop if the table never fills up.
    ASSERT_LE(open.size(), 100u);
  }
  EXPECT_EQ(open.size(), size_t(Dos::handleTableSize - Dos::firstFileHandle));
  // With the table full, create is refused with the same code as open.
  EXPECT_EQ(dos->create("G.TXT", 0).error, dosError::tooManyOpenFiles);
  ASSERT_TRUE(dos->close(open.back()).ok());
  EXPECT_TRUE(dos->open("F.TXT", OpenMode::read).ok());  // a closed handle is free again
}

TEST_F(DosHandles, SetsAndGetsDateAndTimeInTwoSecondSteps) {
  DosResult<uint16_t> h = dos->create("STAMP.TXT", 0);
  ASSERT_TRUE(h.ok());
  DosDateTime when{dosTime(23, 59, 58), dosDate(2043, 12, 31)};
  ASSERT_TRUE(dos->setFileDateTime(h.value, when).ok());
  DosDateTime got = dos->getFileDateTime(h.value).value;
  EXPECT_EQ(got.date, when.date);
  EXPECT_EQ(got.time, when.time);
  // The date is set through the handle, so closing first shows that the close does not put a new
  // one in its place.
  ASSERT_TRUE(dos->close(h.value).ok());
  std::vector<Listed> listing = list("STAMP.TXT", 0);
  ASSERT_EQ(listing.size(), 1u);
  EXPECT_EQ(listing[0].date, when.date);
  EXPECT_EQ(listing[0].time, when.time);
}

TEST_F(DosHandles, ReadOnlyAttributeOnCreateLeavesTheHandleWritable) {
  // The attribute governs later opens of the file. The handle that created it can still write, so
  // a program can fill a file it creates as read-only.
  DosResult<uint16_t> h = dos->create("LOCKED.TXT", dosAttr::readOnly);
  ASSERT_TRUE(h.ok());
  EXPECT_EQ(dos->write(h.value, bytes("abc").data(), 3).value, 3u);
  ASSERT_TRUE(dos->close(h.value).ok());
  EXPECT_EQ(dos->getAttributes("LOCKED.TXT").value, dosAttr::archive | dosAttr::readOnly);
  EXPECT_EQ(tree.content("LOCKED.TXT"), "abc");
}

// A full disk: the file size limit makes the host refuse the rest of the
// write exactly as a full disk would. In a child, so the limit stays there.
TEST_F(DosHandles, AWriteToAFullDiskComesBackShort) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves only through _exit, so it neither goes on into the remaining tests nor runs
  // the exit handlers inherited from the parent. Each code names the step that failed.
  if (child == 0) {
    // By default SIGXFSZ kills the process; ignored, it lets the write fail with EFBIG instead.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1000;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    DosResult<uint16_t> h = dos->create("FULL.BIN", 0);
    if (!h.ok()) _exit(11);
    std::vector<uint8_t> data(600, 'x');
    DosResult<uint32_t> first = dos->write(h.value, data.data(), 600);
    DosResult<uint32_t> second = dos->write(h.value, data.data(), 600);
    // The limit is 1000 bytes: 600 fit, then 400 of the next 600, then none. The third write
    // reports success with a count of 0, although EFBIG by itself maps to access denied.
    DosResult<uint32_t> third = dos->write(h.value, data.data(), 600);
    if (!first.ok() || first.value != 600) _exit(12);
    if (!second.ok() || second.value != 400) _exit(13);  // short, not an error
    if (!third.ok() || third.value != 0) _exit(14);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code, so this has to hold before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(tree.content("FULL.BIN").size(), 1000u);
}

}  // namespace
}  // namespace kf::test
