// The Ctrl-X message is shown to the user, not only drawn: it reaches the
// screen and stays about half a second, or until the next key.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../browser/browser_test_support.h"

namespace kf::test {
namespace {

class SortMessage : public ::testing::Test {
 protected:
  void SetUp() override {
    writeOldFile(t, "A.TXT");
    writeOldFile(t, "B.C");
    t.console().setPresentHandler([this](const VideoMemory& video, PointerCell) { onPresent(video); });
    t.startToMainScreen();
  }
  // When the message was first shown and when a screen without it followed.
  void onPresent(const VideoMemory& video) {
    std::string shown;
    for (int c = 31; c < 31 + 17; ++c) shown.push_back(static_cast<char>(video.charAt(2 * screenCols + c)));
    const uint64_t now = t.console().monotonicMs();
    const bool frame = video.charAt(1 * screenCols + 29) == 0xC9;
    if (frame && shown.rfind(expected, 0) == 0) {
      if (!shownAt && keyWhileShown) t.console().feed(InputEvent::ofKey(*keyWhileShown));
      if (!shownAt) shownAt = now;
    } else if (shownAt && !goneAt) {
      goneAt = now;
    }
  }
  std::string expected;
  std::optional<KeyCode> keyWhileShown;
  std::optional<uint64_t> shownAt, goneAt;
  TestApp t;
};

TEST_F(SortMessage, StaysOnTheScreenHalfASecond) {
  const std::string menuBarTop = t.row(2);
  const struct {
    const char* message;
  } cycle[] = {{"Extension sort on"}, {"Sorting off "}, {"Alpha sort on"}};
  for (const auto& step : cycle) {
    expected = step.message;
    shownAt.reset();
    goneAt.reset();
    t.key(ctrlKey('X'));
    ASSERT_TRUE(shownAt) << step.message;
    ASSERT_TRUE(goneAt) << step.message;
    EXPECT_GE(*goneAt - *shownAt, 500u) << step.message;
    EXPECT_LT(*goneAt - *shownAt, 1000u) << step.message;
  }
  EXPECT_EQ(t.row(2), menuBarTop);  // the box is gone again
}

TEST_F(SortMessage, AKeyCutsItShort) {
  expected = "Extension sort on";
  keyWhileShown = asciiKey('x');
  t.key(ctrlKey('X'));
  ASSERT_TRUE(shownAt);
  ASSERT_TRUE(goneAt);
  EXPECT_LT(*goneAt - *shownAt, 100u);
  EXPECT_EQ(pageNames(t), (std::vector<std::string>{"B.C", "A.TXT"}));  // the new order is up
}

}  // namespace
}  // namespace kf::test
