// The byte rules of the redirect on their own: the same target wherever the
// chunks of the source end.
#include <gtest/gtest.h>

#include <string>

#include "printcore/redirect_filter.h"
#include "settings/settings_block.h"

namespace kf::test {
namespace {

class RedirectFilterTest : public ::testing::TestWithParam<int> {
 protected:
  RedirectFilterTest() : settings(SettingsBlock::defaults()), filter(settings, job) {
    settings.pmode = static_cast<uint8_t>(GetParam());
  }
  // The text through the filter in chunks that end at `cuts`.
  std::string run(const std::string& text, std::vector<size_t> cuts) {
    job.blankLineRun = 0;
    filter.begin();
    cuts.push_back(text.size());
    std::string out;
    size_t from = 0;
    for (size_t to : cuts) {
      std::string chunk(to - from, '\0');
      const size_t kept = filter.filter(reinterpret_cast<const uint8_t*>(text.data() + from), to - from,
                                        reinterpret_cast<uint8_t*>(chunk.data()));
      out += chunk.substr(0, kept);
      from = to;
    }
    return out;
  }
  SettingsBlock settings;
  PrintJob job;
  RedirectFilter filter;
};

TEST_P(RedirectFilterTest, EveryCutGivesTheTargetOfOneChunk) {
  const std::string text = "a\r\n\r\n\r\n\r\nb\r\r\n\n\f\x07 c\r\n \r\n\r\n\r\nd\n\n\r\n";
  const std::string whole = run(text, {});
  for (size_t cut = 0; cut <= text.size(); ++cut) EXPECT_EQ(run(text, {cut}), whole) << "cut after " << cut;
  for (size_t first = 1; first < text.size(); ++first)
    for (size_t second = first; second < text.size(); ++second) ASSERT_EQ(run(text, {first, second}), whole);
}

TEST_P(RedirectFilterTest, TheBlankLineCountGoesOnFromTheLastCopy) {
  // Not reset between files, like the print job's counter it shares.
  job.blankLineRun = 5;
  filter.begin();
  const std::string text = "\r\nx\r\n";
  std::string out(text.size(), '\0');
  out.resize(filter.filter(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                           reinterpret_cast<uint8_t*>(out.data())));
  EXPECT_EQ(out, GetParam() >= 2 ? "x\r\n" : text);
}

INSTANTIATE_TEST_SUITE_P(Redirect, RedirectFilterTest, ::testing::Values(0, 1, 2, 3),
                         [](const auto& tested) { return "Pmode" + std::to_string(tested.param); });

}  // namespace
}  // namespace kf::test
