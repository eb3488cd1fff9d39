#include "transforms/cell_interpolation.h"

#include <gtest/gtest.h>

#include "support/near.h"
#include "support/one_channel_table.h"

namespace zet::transforms {
namespace {

using table::ObservationTable;
using zet::testing::Gap;
using zet::testing::Near;
using zet::testing::OneChannel;

TEST(Interpolation, CubicThroughTwoPointsOnEachSideSetsTheMark) {
  // Points at 1, 2, 4, 5 with values 1, 2, 4, 5 around a cursor at 3 holding 99.
  ObservationTable table = OneChannel({1, 2, 3, 4, 5}, {1, 2, 99, 4, 5});
  ASSERT_TRUE(ReplaceByInterpolation(table, 3, 1));
  EXPECT_TRUE(Near(table.Channels[1].Value[3], 3, 1e-15));
  EXPECT_TRUE(table.Edited(3, 1));
  EXPECT_TRUE(table.Present(3, 1));
}

TEST(Interpolation, CubicFollowsACurveNotALine) {
  // v = t^3 is reproduced exactly by the cubic through four of its points.
  ObservationTable table = OneChannel({0, 1, 2, 2.5, 3, 4}, {0, 1, 8, 0, 27, 64});
  table.Channels[1].PointFlag[1] = 0;  // leaves b1 = 2, b2 = 1 before the cursor at 2.5
  ASSERT_TRUE(ReplaceByInterpolation(table, 4, 1));
  EXPECT_TRUE(Near(table.Channels[1].Value[4], 15.625, 1e-14));
}

TEST(Interpolation, LinearWhenASecondNeighbourIsMissingAndAbsentStaysAbsent) {
  ObservationTable table = OneChannel({1, 2, 4, 5}, {Gap, 2, Gap, 8});
  table.Channels[1].Value[3] = -1;
  ASSERT_TRUE(ReplaceByInterpolation(table, 3, 1));
  EXPECT_TRUE(Near(table.Channels[1].Value[3], 6, 1e-15));  // 2 + (8 - 2) * 2/3
  EXPECT_TRUE(table.Edited(3, 1));
  EXPECT_FALSE(table.Present(3, 1));
}

TEST(Interpolation, NoPointBeforeChangesNothingAndClearsTheMark) {
  ObservationTable table = OneChannel({1, 2, 3}, {Gap, 7, 9});
  table.UseEditMarks(1);
  table.EditMark[1][2] = 1;
  EXPECT_FALSE(ReplaceByInterpolation(table, 2, 1));
  EXPECT_EQ(table.Channels[1].Value[2], 7);
  EXPECT_FALSE(table.Edited(2, 1));
}

}  // namespace
}  // namespace zet::transforms
