// The harness's one clock: whatever day the virtual clock starts on, and in
// whatever zone, a file the test writes is dated today to the program and
// a file of the day before is not. The real date plays no part.
#include <gtest/gtest.h>

#include "browser/browser_test_support.h"
#include "browser/list_grid.h"
#include "harness/pinned_zone.h"
#include "harness/test_app.h"
#include "harness/test_names.h"

namespace kf::test {
namespace {

struct ClockCase {
  const char* name;
  LocalTime start;
  const char* zone;  // POSIX zone string
};

class HarnessClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(HarnessClock, AFileWrittenByTheTestIsDatedTodayAndOneOfTheDayBeforeIsNot) {
  const ClockCase& c = GetParam();
  const PinnedZone zone(c.zone);
  TestApp t({.startTime = c.start});
  t.writeFile("NEW.TXT", "new\r\n");
  t.writeFile("OLD.TXT", "old\r\n");
  LocalTime dayBefore = c.start;
  dayBefore.day -= 1;  // normalised by the conversion: 1 March becomes 28 or 29 February
  ASSERT_TRUE(stampFile(t.hostPath("OLD.TXT"), dayBefore));
  t.startToMainScreen();
  ASSERT_EQ(t.text(5, 1, 7), "NEW.TXT");
  ASSERT_EQ(t.text(6, 1, 7), "OLD.TXT");
  EXPECT_EQ(glyphIn(t, 5, 1), markerGlyph::today);
  EXPECT_EQ(glyphIn(t, 6, 1), markerGlyph::plainFile);
  const LocalTime now = t.console().localTime();
  EXPECT_EQ(now.year, c.start.year);
  EXPECT_EQ(now.month, c.start.month);
  EXPECT_EQ(now.day, c.start.day);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, HarnessClock,
    ::testing::Values(ClockCase{"TheDefaultDay", testToday, "UTC0"},
                      ClockCase{"SevenMonthsOnInNewYork", {2027, 7, 14, 3, 9, 45, 0, 0}, "EST5EDT,M3.2.0,M11.1.0"},
                      ClockCase{"ALeapDayInAucklandJustAfterMidnight", {2028, 2, 29, 2, 0, 5, 0, 0},
                                "NZST-12NZDT,M9.5.0,M4.1.0/3"},
                      ClockCase{"TheFirstOfMarchAfterALeapDay", {2028, 3, 1, 3, 12, 0, 0, 0}, "CET-1CEST,M3.5.0,M10.5.0/3"},
                      ClockCase{"ADayOfASpringForwardInNewYork", {2030, 3, 10, 0, 12, 0, 0, 0},
                                "EST5EDT,M3.2.0,M11.1.0"},
                      ClockCase{"TheLastMinutesOfAYear", {2030, 12, 31, 2, 23, 50, 0, 0}, "UTC0"}),
    namedBy([](const ClockCase& c) { return std::string(c.name); }));

}  // namespace
}  // namespace kf::test
