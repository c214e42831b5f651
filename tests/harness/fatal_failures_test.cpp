// A helper's fatal assertion ends the test that called it: the test
// program runs a test of its own (not run by itself) whose helper fails,
// and what came after the call never happens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "e2e/process_runner.h"

namespace kf::test {
namespace {

void helperThatFails() { ASSERT_TRUE(false) << "the helper's own check"; }

TEST(HelperFailure, DISABLED_Run) {
  helperThatFails();
  std::printf("after the helper\n");
  std::fflush(stdout);
}

std::string thisProgram() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

TEST(HelperFailure, EndsTheTestThatCalledTheHelper) {
  const e2e::ProcessResult r = e2e::runProcess(
      {"env", "-u", "GTEST_SHARD_INDEX", "-u", "GTEST_TOTAL_SHARDS", "-u", "GTEST_OUTPUT", thisProgram(),
       "--gtest_also_run_disabled_tests", "--gtest_filter=HelperFailure.DISABLED_Run"});
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("the helper's own check"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("after the helper"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("[  FAILED  ] HelperFailure.DISABLED_Run"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace kf::test
