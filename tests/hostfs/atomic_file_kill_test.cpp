// A save killed at any moment leaves the settings file whole, old or new,
// and at most temporaries that a later save removes once they are old.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "hostfs/atomic_file.h"
#include "hostfs/temporary_files.h"

namespace kf {
namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ReplaceFileKilled, TwoHundredKillsLeaveOneWholeFile) {
  char pattern[] = "/tmp/kestrafon-kill-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const fs::path folder = pattern;
  const fs::path file = folder / "vorn56.dat";
  const std::string a(502, 'a'), b(502, 'b');
  ASSERT_EQ(replaceFile(file.string(), reinterpret_cast<const uint8_t*>(a.data()), a.size()), ReplaceResult::written);

  std::mt19937 random(15);
  int temporariesSeen = 0;
  for (int kill = 0; kill < 200; ++kill) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        const std::string& next = i % 2 ? a : b;
        replaceFile(file.string(), reinterpret_cast<const uint8_t*>(next.data()), next.size());
      }
    }
    usleep(200 + random() % 3000);
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const std::string now = contentOf(file);
    ASSERT_TRUE(now == a || now == b) << "after kill " << kill << ": " << now.size() << " bytes";
    for (const auto& e : fs::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      if (isTemporaryName(name)) {
        // Named only for the moment of the rename: made old, so that the
        // next save takes it for what a killed run left.
        ++temporariesSeen;
        const timespec old[2] = {{1, 0}, {1, 0}};
        ::utimensat(AT_FDCWD, e.path().c_str(), old, AT_SYMLINK_NOFOLLOW);
      } else {
        EXPECT_EQ(name, "vorn56.dat") << "after kill " << kill;
      }
    }
  }
  ASSERT_EQ(replaceFile(file.string(), reinterpret_cast<const uint8_t*>(b.data()), b.size()), ReplaceResult::written);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"vorn56.dat"});
  EXPECT_EQ(contentOf(file), b);
  RecordProperty("temporaries_seen", temporariesSeen);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kf
