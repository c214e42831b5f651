// Ctrl-N: line numbers on and off, confirmed in a box for a moment.
#include "print/engine_fixture.h"
#include "setup/line_number_toggle.h"

namespace kf::test {
namespace {

class LineNumberToggle : public PrintEngineTest {
 protected:
  // The message the box showed while it stood.
  std::string shownMessage() const {
    for (const auto& rows : console.presented)
      if (rows[21].substr(43, 4) == "Line") return rows[21].substr(43, 19);
    return {};
  }
};

TEST_F(LineNumberToggle, OnThenOff) {
  struct Step {
    uint8_t after;
    const char* message;
    uint8_t glyphAttr;
  };
  for (const Step& step : {Step{1, "Line numbering on: ", settings.cursorAttr},
                           Step{0, "Line numbering off:", settings.hiliteAttr}}) {
    console.presented.clear();
    const int beeps = console.beeps();
    toggleLineNumbers(screen, settings, browser);
    EXPECT_EQ(settings.lineNumbersOn, step.after);
    EXPECT_EQ(shownMessage(), step.message);
    EXPECT_EQ(machine.readChar(24, 76), '#');
    EXPECT_EQ(machine.readAttr(24, 76), step.glyphAttr);
    EXPECT_EQ(console.beeps(), beeps + 1);
    EXPECT_EQ(screen.windowDepth(), 0);
    EXPECT_EQ(text(21, 43, 4), "    ");  // the box is gone
  }
}

TEST_F(LineNumberToggle, AnyOtherValueCountsAsOn) {
  settings.lineNumbersOn = 7;
  toggleLineNumbers(screen, settings, browser);
  EXPECT_EQ(settings.lineNumbersOn, 0);
}

}  // namespace
}  // namespace kf::test
