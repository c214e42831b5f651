// The manual page reads without a complaint of either formatter, and holds
// the sections a newcomer to the full-screen program looks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "printer/child_process.h"

namespace kf::e2e {
namespace {

const std::vector<std::string> searchPath{"PATH=/usr/local/bin:/usr/bin:/bin"};
const std::string page = KESTRAFON_SOURCE_DIR "/doc/kestrafon.1";

struct LintCase {
  const char* name;
  const char* program;
  const char* command;  // $1 is the page
};

class ManualPageLint : public ::testing::TestWithParam<LintCase> {};

const LintCase lintCases[] = {
    {"Mandoc", "mandoc", "mandoc -Tlint -W warning \"$1\""},
    {"Groff", "groff", "groff -man -ww -z \"$1\""},
};

TEST_P(ManualPageLint, SaysNothing) {
  const LintCase& c = GetParam();
  if (findOnPath(searchPath, c.program).empty()) GTEST_SKIP() << c.program << " is not installed";
  std::string said;
  // The status is printed too: the formatter's complaints and its verdict.
  const std::string script = std::string(c.command) + " 2>&1; echo \"status $?\"";
  ASSERT_TRUE(captureOutput({"sh", "-c", script, "sh", page}, searchPath, 20000, said));
  EXPECT_EQ(said, "status 0\n");
}

INSTANTIATE_TEST_SUITE_P(Formatters, ManualPageLint, ::testing::ValuesIn(lintCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ManualPage, HasAnIsoDateAndTheKeysAndLimitsSections) {
  const std::string text = slurp(page);
  ASSERT_FALSE(text.empty());
  const size_t th = text.find(".TH KESTRAFON 1 ");
  ASSERT_NE(th, std::string::npos);
  const std::string date = text.substr(th + 16, 10);
  EXPECT_EQ(date.find_first_not_of("0123456789-"), std::string::npos) << date;
  EXPECT_EQ(date[4], '-');
  EXPECT_EQ(date[7], '-');
  for (const char* section : {"\n.SH KEYS\n", "\n.SH LIMITS\n"}) EXPECT_NE(text.find(section), std::string::npos) << section;
}

}  // namespace
}  // namespace kf::e2e
