#include "analysis/channel_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fit_table.h"

namespace zet::analysis {
namespace {

TEST(GatherChannelPoints, PresentPointsOfTheRangeInRowOrder) {
  auto table = MakeTable(EvenTimes(10, 100, 1), {[](Real t) { return 2 * t; }});
  table.SetPresent(3, 1, false);
  table.SetPresent(7, 1, false);
  const ChannelPoints points = GatherChannelPoints(table, {2, 8}, 1, false, {1});
  const int rows[] = {2, 4, 5, 6, 8};
  ASSERT_EQ(points.Count, 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(points.Time[i], 99 + rows[i]);
    EXPECT_EQ(points.Value[i], 2 * (99 + rows[i]));
    EXPECT_EQ(points.Weight[i], 1);
  }
  // A range beyond the table is cut to it; a channel out of range has no points.
  EXPECT_EQ(GatherChannelPoints(table, {-5, 50}, 1, false, {1}).Count, 8);
  EXPECT_EQ(GatherChannelPoints(table, {1, 10}, 0, false, {1}).Count, 0);
  EXPECT_EQ(GatherChannelPoints(table, {1, 10}, MaxChannels + 1, false, {1}).Count, 0);
}

TEST(GatherChannelPoints, UseSigmaWeightsAndLeavesOutWhatCannotBeWeighted) {
  auto table = MakeTable(EvenTimes(5, 0, 1), {[](Real t) { return t; }});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  SetErrors(table, {0.5, 0, nan, inf, 2});
  const ChannelPoints weighted = GatherChannelPoints(table, {1, 5}, 1, true, {1});
  ASSERT_EQ(weighted.Count, 2);
  EXPECT_EQ(weighted.Time[0], 0);
  EXPECT_EQ(weighted.Weight[0], 4);
  EXPECT_EQ(weighted.Time[1], 4);
  EXPECT_EQ(weighted.Weight[1], 0.25L);
  // Without "use sigma", or without error pairs, every present point weighs 1.
  EXPECT_EQ(GatherChannelPoints(table, {1, 5}, 1, false, {1}).Count, 5);
  table.ErrorPairsOn = false;
  EXPECT_EQ(GatherChannelPoints(table, {1, 5}, 1, true, {1}).Count, 5);
}

TEST(GatherChannelPoints, ThreadsGiveTheSamePoints) {
  // More rows than one task takes, with holes, so that the parts meet at uneven places.
  auto table = MakeTable(EvenTimes(30000, 0, 0.01L), {[](Real t) { return std::sin(t); }});
  for (int r = 1; r <= table.RowCount; r += 7) table.SetPresent(r, 1, false);
  const ChannelPoints one = GatherChannelPoints(table, {3, 29990}, 1, false, {1});
  const ChannelPoints four = GatherChannelPoints(table, {3, 29990}, 1, false, {4});
  ASSERT_EQ(one.Count, four.Count);
  EXPECT_EQ(one.Time, four.Time);
  EXPECT_EQ(one.Value, four.Value);
  EXPECT_EQ(one.Weight, four.Weight);
}

TEST(UsableConditionRatio, AboveOneInAQuadrillion) {
  EXPECT_TRUE(UsableConditionRatio(1));
  EXPECT_TRUE(UsableConditionRatio(2e-15L));
  EXPECT_FALSE(UsableConditionRatio(1e-15L));
  EXPECT_FALSE(UsableConditionRatio(0));
  EXPECT_FALSE(UsableConditionRatio(std::numeric_limits<Real>::quiet_NaN()));
}

TEST(ResidualSum, ShortcutUnlessItCancelled) {
  const Real c[] = {0, 2, 3};
  const Real b[] = {0, 1, 1};
  int pointSums = 0;
  auto pointSum = [&] {
    ++pointSums;
    return Real(0.125L);
  };
  // 10 - (2 + 3) = 5: far above the cancellation share.
  EXPECT_EQ(ResidualSum(10, c, b, 2, true, pointSum), 5);
  EXPECT_EQ(pointSums, 0);
  // 5 - 5 = 0: nothing left of the digits, summed point by point.
  EXPECT_EQ(ResidualSum(5, c, b, 2, true, pointSum), 0.125L);
  EXPECT_EQ(pointSums, 1);
  // Where the shortcut is not accurate, always point by point.
  EXPECT_EQ(ResidualSum(10, c, b, 2, false, pointSum), 0.125L);
  EXPECT_EQ(pointSums, 2);
}

TEST(ResidualShortcutAccurate, OnlyForAnOriginAmongTheTimes) {
  const Real times[] = {2459000.25L, 2459001, 2459003.5L};
  EXPECT_TRUE(ResidualShortcutAccurate(2, 2459001.5L, times, 3));
  EXPECT_TRUE(ResidualShortcutAccurate(1, 2459000.25L, times, 3));
  EXPECT_FALSE(ResidualShortcutAccurate(1, 0, times, 3));
  EXPECT_FALSE(ResidualShortcutAccurate(1, 2459004, times, 3));
  // Without trend powers the basis is bounded wherever the origin lies.
  EXPECT_TRUE(ResidualShortcutAccurate(0, 0, times, 3));
}

TEST(PointResidualSum, WeightedSquaresOfTheResiduals) {
  FitSettings model;
  model.PolynomialDegree = 1;
  model.TrigDegree = {0, 0, 0};
  const Real c[] = {0, 1, 2};  // y = 1 + 2 (t - 10)
  const Real time[] = {10, 11, 12};
  const Real value[] = {1.5L, 3, 4};
  const double weight[] = {2, 1, 0.5};
  // residuals 0.5, 0, -1
  EXPECT_EQ(PointResidualSum(model, 10, c, 2, 3, time, value, weight), 2 * 0.25L + 0.5L);
}

}  // namespace
}  // namespace zet::analysis
