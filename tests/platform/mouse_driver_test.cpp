#include "platform/mouse_driver.h"

#include <gtest/gtest.h>

namespace kf {
namespace {

TEST(MouseDriver, ClampsReportsIntoLimitsAndCountsPresses) {
  MouseDriver m;
  m.setHorizontalLimits(448, 632);
  m.setVerticalLimits(56, 72);
  m.report(2, 10, 0);  // left of and above the limits
  EXPECT_EQ(m.x(), 448);
  EXPECT_EQ(m.y(), 56);
  m.report(7, 60, 1);
  m.report(7, 60, 0);
  m.report(7, 60, 1);
  EXPECT_EQ(m.buttons(), 1);
  MousePressInfo left = m.takePressCount(0);
  EXPECT_EQ(left.count, 2);
  EXPECT_EQ(left.x, 480);
  EXPECT_EQ(left.y, 56);
  EXPECT_EQ(m.takePressCount(0).count, 0);
}

TEST(MouseDriver, ShowCountNestsLikeTheDriver) {
  MouseDriver m;
  EXPECT_FALSE(m.pointerShown());
  m.show();
  EXPECT_TRUE(m.pointerShown());
  m.show();  // does not go above 0
  m.hide();
  EXPECT_FALSE(m.pointerShown());
  m.show();
  EXPECT_TRUE(m.pointerShown());
}

TEST(MouseDriver, APointerPlacedByTheProgramStaysUntilTheMouseReachesAnotherCell) {
  MouseDriver m;
  m.report(5, 1, 2);
  m.moveTo(8, 48);     // one row down, as the auto-advance mark does
  m.report(5, 1, 0);   // the release, where the mouse still is
  EXPECT_EQ(m.y(), 48);
  EXPECT_EQ(m.buttons(), 0);
  m.report(5, 1, 0);   // no real movement
  EXPECT_EQ(m.y(), 48);
  m.report(9, 20, 0);  // the mouse moved
  EXPECT_EQ(m.x(), 160);
  EXPECT_EQ(m.y(), 72);
}

TEST(MouseDriver, APressIsWhereTheTerminalReportsItWhereverThePointerWasPut) {
  MouseDriver m;
  m.report(24, 45, 0);
  m.moveTo(280, 192);   // the program places the pointer elsewhere
  m.report(24, 45, 1);  // a press from the cell the mouse never left
  EXPECT_EQ(m.x(), 360);
  EXPECT_EQ(m.y(), 192);
  const MousePressInfo left = m.takePressCount(0);
  EXPECT_EQ(left.count, 1);
  EXPECT_EQ(left.x, 360);
}

}  // namespace
}  // namespace kf
