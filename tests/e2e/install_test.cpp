// The install target puts the program and its manual page under a prefix,
// and the page reads without a complaint of the formatter. Everything the
// install writes goes into a temporary folder of the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "e2e/e2e_support.h"
#include "platform/printer/child_process.h"

namespace kf::e2e {
namespace {

namespace fs = std::filesystem;

// The build's install script (what `cmake --install` runs) with the list
// of installed files it writes (install_manifest.txt) moved from the build
// folder into `folder`, so that the install writes nothing outside it and
// works from a read-only build; empty when the script cannot be read.
std::string installScriptWritingInto(const fs::path& folder) {
  std::string script = slurp(fs::path(KESTRAFON_BUILD_DIR) / "cmake_install.cmake");
  const std::string manifest = "\"" KESTRAFON_BUILD_DIR "/${CMAKE_INSTALL_MANIFEST}\"";
  for (size_t at = script.find(manifest); at != std::string::npos; at = script.find(manifest, at))
    script.replace(at, manifest.size(), "\"" + folder.string() + "/${CMAKE_INSTALL_MANIFEST}\"");
  const fs::path copy = folder / "cmake_install.cmake";
  std::ofstream(copy) << script;
  return script.empty() ? "" : copy.string();
}

TEST(Install, PutsTheProgramAndItsManualPageUnderThePrefix) {
  const std::vector<std::string> path{"PATH=/usr/local/bin:/usr/bin:/bin"};
  if (findOnPath(path, "cmake").empty()) GTEST_SKIP() << "cmake is not on the PATH";
  const fs::path work = makeTempFolder();
  ASSERT_FALSE(work.empty());
  const fs::path prefix = work / "prefix";
  const std::string script = installScriptWritingInto(work);
  ASSERT_FALSE(script.empty()) << "no install script in " KESTRAFON_BUILD_DIR;
  const std::string command = "cmake '-DCMAKE_INSTALL_PREFIX=" + prefix.string() + "' -P '" + script + "' >/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::exists(prefix / "bin" / "kestrafon"));
  EXPECT_TRUE(fs::exists(work / "install_manifest.txt"));
  const fs::path page = prefix / "share" / "man" / "man1" / "kestrafon.1";
  EXPECT_TRUE(fs::exists(page));
  if (!findOnPath(path, "groff").empty()) {
    std::string complaints;
    EXPECT_TRUE(captureOutput({"sh", "-c", "groff -man -ww -z '" + page.string() + "' 2>&1"}, path, 10000, complaints));
    EXPECT_EQ(complaints, "");
  }
  std::error_code ignored;
  fs::remove_all(work, ignored);
}

}  // namespace
}  // namespace kf::e2e
