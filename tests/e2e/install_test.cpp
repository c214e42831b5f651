// The install target puts the program and its manual page under a prefix,
// and the page reads without a complaint of the formatter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "e2e/e2e_support.h"
#include "printer/child_process.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

TEST(Install, PutsTheProgramAndItsManualPageUnderThePrefix) {
  const std::vector<std::string> path{"PATH=/usr/local/bin:/usr/bin:/bin"};
  if (findOnPath(path, "cmake").empty()) GTEST_SKIP() << "cmake is not on the PATH";
  const fs::path prefix = makeTempFolder();
  ASSERT_FALSE(prefix.empty());
  const std::string command = "cmake --install '" KESTRAFON_BUILD_DIR "' --prefix '" + prefix.string() + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::exists(prefix / "bin" / "kestrafon"));
  const fs::path page = prefix / "share" / "man" / "man1" / "kestrafon.1";
  EXPECT_TRUE(fs::exists(page));
  if (!findOnPath(path, "groff").empty()) {
    std::string complaints;
    EXPECT_TRUE(captureOutput({"sh", "-c", "groff -man -ww -z '" + page.string() + "' 2>&1"}, path, 10000, complaints));
    EXPECT_EQ(complaints, "");
  }
  std::error_code ignored;
  fs::remove_all(prefix, ignored);
}

}  // namespace
}  // namespace kf::e2e
