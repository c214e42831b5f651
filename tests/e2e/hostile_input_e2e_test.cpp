// The real program in tmux under input nobody types: a long run of ESC
// bytes and megabytes of random bytes pasted at once, and a start folder
// whose path is longer than the system calls take. It survives each, in
// little memory, and still quits with Q and Y, writing its settings file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "e2e/e2e_support.h"
#include "e2e/process_runner.h"
#include "e2e/tmux_session.h"
#include "harness/sanitizers.h"
#include "hostfs/host_location.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

class HostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    folder = makeTempFolder();
    ASSERT_FALSE(folder.empty());
    fs::create_directory(folder / "drive");
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
  }

  // The program on a drive C: of its own (so that random keys can reach no
  // other file), printing into a file; `cdSteps` are the folders below the
  // drive to go into first, one `cd` each.
  void startProgram(const std::vector<std::string>& cdSteps = {}) {
    std::string cd = "cd " + (folder / "drive").string();
    for (const std::string& step : cdSteps) cd += " && cd " + step;
    // bash, whose cd takes one step below a path too long for a system call.
    const std::string command = "bash -c '" + cd + " && echo $$ > " + (folder / "pid").string() +
                                "; KESTRAFON_DRIVES=C=" + (folder / "drive").string() + " KESTRAFON_PRINTER=" +
                                (folder / "printer.out").string() + " " KESTRAFON_BINARY "; echo $? > " +
                                (folder / "status.tmp").string() + "; mv " + (folder / "status.tmp").string() + " " +
                                (folder / "status").string() + "'";
    ASSERT_TRUE(tmux.start(command));
    ASSERT_TRUE(tmux.waitForText(" Press a key ")) << tmux.capture();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForTextGone(" Press a key ")) << tmux.capture();
    pid = programPid();
    ASSERT_GT(pid, 0);
  }

  int programPid() { return kestrafonChildOf(std::stoi(slurp(folder / "pid"))); }

  // Bytes the program has read so far, files and terminal together.
  long long bytesRead() {
    std::istringstream io(slurp("/proc/" + std::to_string(pid) + "/io"));
    for (std::string line; std::getline(io, line);)
      if (line.rfind("rchar:", 0) == 0) return std::stoll(line.substr(6));
    return -1;
  }

  // Waits until the program has read `count` more bytes than `before`: the
  // whole paste has reached it.
  bool waitForRead(long long before, size_t count, int timeoutMs) {
    return tmux.waitUntil([&](const std::string&) { return bytesRead() - before >= static_cast<long long>(count); },
                          timeoutMs);
  }

  void paste(const std::string& bytes) {
    const fs::path file = folder / "paste.bin";
    std::ofstream(file, std::ios::binary) << bytes;
    ASSERT_TRUE(tmux.tmux({"load-buffer", file.string()}));
    ASSERT_TRUE(tmux.tmux({"paste-buffer", "-r", "-d"}));
  }

  long peakKb() {
    std::istringstream status(slurp("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
  }

  // Waits until the screen has not changed for a second: the program has
  // read and served everything that was sent.
  bool waitForQuietScreen(int timeoutMs) {
    std::string last;
    int same = 0;
    for (int waited = 0; waited < timeoutMs; waited += 100) {
      std::string now = tmux.capture();
      same = now == last ? same + 1 : 0;
      if (same >= 10) return true;
      last = std::move(now);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  bool quitMenuShown() { return tmux.capture().find("Quit Kestrafon?") != std::string::npos; }

  // Whatever the paste left open, Esc closes it; on the file list Esc (as Q)
  // opens the Quit menu, where Y quits.
  void quitWithY() {
    for (int attempt = 0; attempt < 50 && !fs::exists(folder / "status"); ++attempt) {
      if (quitMenuShown()) {
        tmux.sendKeys({"y"});
      } else if (attempt % 4 == 3) {
        tmux.sendKeys({"q"});
      } else {
        tmux.sendKeys({"Escape"});
      }
      tmux.waitUntil([&](const std::string&) { return fs::exists(folder / "status"); }, 500);
    }
    ASSERT_TRUE(fs::exists(folder / "status")) << tmux.capture();
  }

  fs::path folder;
  TmuxSession tmux;
  int pid = -1;
};

TEST_F(HostileInput, AHundredThousandEscBytes) {
  startProgram();
  const long long before = bytesRead();
  paste(std::string(100000, '\x1b'));
  ASSERT_TRUE(waitForRead(before, 100000, 60000)) << "read " << bytesRead() - before;
  // The Quit menu opened and closed with the Esc keys that were taken (the
  // keys typed ahead of each are dropped); it may be open at the end.
  ASSERT_TRUE(waitForQuietScreen(30000));
  if (!quitMenuShown()) tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForText("Quit Kestrafon?")) << tmux.capture();
  const long peak = peakKb();
  tmux.sendKeys({"y"});
  ASSERT_TRUE(tmux.waitUntil([&](const std::string&) { return fs::exists(folder / "status"); }, 10000))
      << tmux.capture();
  EXPECT_EQ(slurp(folder / "status"), "0\n");
  EXPECT_EQ(fs::file_size(folder / "drive/vorn56.dat"), 502u);
  // Under the sanitizers the memory is theirs (shadow memory, quarantine).
  if (!kf::test::underSanitizers) {
    EXPECT_LT(peak, 32 * 1024) << "peak resident memory in KiB";
  }
}

// Random bytes less ESC, Q and q: the ones that could lead to the Quit menu
// by themselves and end the program (and leave the rest of the paste to the
// shell) before the test asks it to quit.
TEST_F(HostileInput, TenMegabytesOfRandomBytes) {
  startProgram();
  std::mt19937 random(15);
  std::string bytes(10 * 1000 * 1000, '\0');
  for (char& c : bytes) {
    c = static_cast<char>(random() & 0xFF);
    if (c == '\x1b' || c == 'Q' || c == 'q') c = ' ';
  }
  const long long before = bytesRead();
  paste(bytes);
  // The waits stay within the test's time limit, so that a stall shows
  // the screen instead of a timeout.
  ASSERT_TRUE(waitForRead(before, bytes.size(), 50000)) << "read " << bytesRead() - before << "\n" << tmux.capture();
  ASSERT_TRUE(waitForQuietScreen(25000)) << tmux.capture();
  const long peak = peakKb();
  quitWithY();
  EXPECT_EQ(slurp(folder / "status"), "0\n");
  EXPECT_EQ(fs::file_size(folder / "drive/vorn56.dat"), 502u);
  // Under the sanitizers the memory is theirs (shadow memory, quarantine).
  if (!kf::test::underSanitizers) {
    EXPECT_LT(peak, 32 * 1024) << "peak resident memory in KiB";
  }
}

TEST_F(HostileInput, AStartFolderOfFiveThousandBytes) {
  std::vector<std::string> steps;
  std::string path = (folder / "drive").string();
  for (int i = 0; i < 25; ++i) {
    steps.push_back("deep" + std::to_string(10 + i) + std::string(196, 'y'));
    path += "/" + steps.back();
    ASSERT_EQ(hostMkdir(path, 0755), 0) << std::strerror(errno);
  }
  int fd = hostOpen(path + "/deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ::close(fd);
  startProgram(steps);
  EXPECT_NE(tmux.capture().find("DEEP.TXT"), std::string::npos) << tmux.capture();
  EXPECT_NE(tmux.captureLines().at(0).find("~1\\DEEP"), std::string::npos) << tmux.capture();
  tmux.sendKeys({"q"});
  ASSERT_TRUE(tmux.waitForText("Quit Kestrafon?")) << tmux.capture();
  tmux.sendKeys({"y"});
  ASSERT_TRUE(tmux.waitUntil([&](const std::string&) { return fs::exists(folder / "status"); })) << tmux.capture();
  EXPECT_EQ(slurp(folder / "status"), "0\n");
  fd = hostOpen(path + "/vorn56.dat", O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << "the settings file is written in the start folder";
  if (fd >= 0) ::close(fd);
  EXPECT_FALSE(fs::exists(folder / "drive/vorn56.dat"));
  // The tree is deeper than remove_all reaches: take it apart from the bottom.
  for (size_t i = steps.size(); i-- > 0;) {
    hostUnlink(path + "/vorn56.dat");
    hostUnlink(path + "/deep.txt");
    hostRmdir(path);
    path.resize(path.size() - steps[i].size() - 1);
  }
}

// A start folder that no drive holds: the program says so and ends before
// it takes the terminal, instead of starting in another folder.
TEST(StartFolder, OnNoDriveIsRefusedWithAMessage) {
  const fs::path folder = makeTempFolder();
  ASSERT_FALSE(folder.empty());
  fs::create_directory(folder / "elsewhere");
  const ProcessResult r = runProcess({"sh", "-c", "cd " + folder.string() + " && KESTRAFON_DRIVES=C=" +
                                                      (folder / "elsewhere").string() + " " KESTRAFON_BINARY
                                                      " </dev/null 2>&1"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.output, "kestrafon: the current folder " + folder.string() + " is on no drive of KESTRAFON_DRIVES\n");
  EXPECT_FALSE(fs::exists(folder / "vorn56.dat"));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kf::e2e
