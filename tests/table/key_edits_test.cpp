/*
 * Checks edits that act on single cells or whole channels of an observation table: interpolation
 * at a cursor, conversion between magnitudes and intensities, small value changes, and the vertex
 * of a parabola through three points. Most cases build a table with OneChannel, call one edit and
 * read values, presence flags and edit marks back from the same table. Rows and channels count
 * from 1, while the vectors given to OneChannel count from 0.
 */
#include "table/key_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/near.h"

namespace zet::table {
namespace {

using zet::testing::Near;

constexpr Real Gap = NAN;  // an absent cell

// One channel (channel 1) of `values` at `times`; NaN is an absent cell holding 0.
ObservationTable OneChannel(const std::vector<Real>& times, const std::vector<Real>& values) {
  ObservationTable table;
  const int n = static_cast<int>(times.size());
  table.ReserveRows(n);
  table.RowCount = n;
  table.ChannelCount = table.ShownChannels = 1;
  table.UseChannel(1);
  for (int r = 1; r <= n; ++r) {
    table.Time[r] = times[r - 1];
    table.SavedTime[r] = 1000 + r;
    const bool present = !std::isnan(static_cast<double>(values[r - 1]));
    table.Channels[1].Value[r] = present ? values[r - 1] : 0;
    // Presence lives in PointFlag alone, since a measured 0 and an absent cell hold the same
    // Value.
    table.Channels[1].PointFlag[r] = present;
  }
  return table;
}

TEST(Interpolation, CubicThroughTwoPointsOnEachSideSetsTheMark) {
  // Points at 1, 2, 4, 5 with values 1, 2, 4, 5 around a cursor at 3 holding 99.
  ObservationTable table = OneChannel({1, 2, 3, 4, 5}, {1, 2, 99, 4, 5});
  // The cubic weights at 3 are -1/6, 4/6, 4/6 and -1/6, so the result is (-1 + 8 + 16 - 5) / 6 =
  // 3; the 99 under the cursor takes no part.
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
  // 2.5 cubed; a straight line between 8 and 27 would give 17.5 instead.
  EXPECT_TRUE(Near(table.Channels[1].Value[4], 15.625, 1e-14));
}

TEST(Interpolation, LinearWhenASecondNeighbourIsMissingAndAbsentStaysAbsent) {
  ObservationTable table = OneChannel({1, 2, 4, 5}, {Gap, 2, Gap, 8});
  // A value that the interpolation here would not give, so the write into the absent cell shows
  // even though its flag stays clear.
  table.Channels[1].Value[3] = -1;
  ASSERT_TRUE(ReplaceByInterpolation(table, 3, 1));
  EXPECT_TRUE(Near(table.Channels[1].Value[3], 6, 1e-15));  // 2 + (8 - 2) * 2/3
  EXPECT_TRUE(table.Edited(3, 1));
  EXPECT_FALSE(table.Present(3, 1));
}

TEST(Interpolation, NoPointBeforeChangesNothingAndClearsTheMark) {
  ObservationTable table = OneChannel({1, 2, 3}, {Gap, 7, 9});
  table.UseEditMarks(1);
  // Marks are indexed by channel, then row, while Edited and Present take the row first. Setting
  // the mark beforehand lets the test see the refused call clear it.
  table.EditMark[1][2] = 1;
  EXPECT_FALSE(ReplaceByInterpolation(table, 2, 1));
  EXPECT_EQ(table.Channels[1].Value[2], 7);
  EXPECT_FALSE(table.Edited(2, 1));
}

TEST(Conversion, MagnitudesToIntensitiesAndBack) {
  ObservationTable table = OneChannel({1, 2, 3}, {0, 2.5, Gap});
  table.Channels[1].Value[3] = 5;  // absent: not converted
  EXPECT_EQ(ConvertMagnitudesAndIntensities(table, true), 0);
  // Intensity is 100 * 10^(-0.4 m): magnitude 0 gives 100 and 2.5 gives 10.
  EXPECT_TRUE(Near(table.Channels[1].Value[1], 100, 1e-15));
  EXPECT_TRUE(Near(table.Channels[1].Value[2], 10, 1e-15));
  EXPECT_EQ(table.Channels[1].Value[3], 5);
  EXPECT_EQ(ConvertMagnitudesAndIntensities(table, false), 0);
  EXPECT_TRUE(Near(table.Channels[1].Value[1], 0, 1e-15));
  EXPECT_TRUE(Near(table.Channels[1].Value[2], 2.5, 1e-15));
  EXPECT_EQ(table.Channels[1].Value[3], 5);
}

TEST(Conversion, ZeroOrNegativeIntensityBecomesAbsent) {
  ObservationTable table = OneChannel({1, 2, 3}, {0, -3, 1});
  // The count returned is of cells that lost their point: 0 and -3 have no logarithm.
  EXPECT_EQ(ConvertMagnitudesAndIntensities(table, false), 2);
  EXPECT_FALSE(table.Present(1, 1));
  EXPECT_FALSE(table.Present(2, 1));
  EXPECT_TRUE(table.Present(3, 1));
  EXPECT_TRUE(Near(table.Channels[1].Value[3], 5, 1e-15));  // -2.5 lg(1/100)
  for (int r = 1; r <= 3; ++r) EXPECT_TRUE(std::isfinite(table.Channels[1].Value[r]));
}

TEST(SmallEdits, CopySetZeroAndNudge) {
  ObservationTable table = OneChannel({1, 2, 3}, {4, 3, 3});
  CopySavedTimeToChannel2(table);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(table.Channels[2].Value[r], 1000 + r);

  EXPECT_EQ(ZeroValuesEqualTo(table, 1, 3), 2);
  EXPECT_EQ(table.Channels[1].Value[1], 4);
  EXPECT_EQ(table.Channels[1].Value[2], 0);
  EXPECT_EQ(table.Channels[1].Value[3], 0);
  EXPECT_TRUE(table.Present(3, 1));

  ASSERT_TRUE(SetCellValue(table, 2, 1, 1.25));
  EXPECT_EQ(table.Channels[1].Value[2], 1.25);
  EXPECT_FALSE(SetCellValue(table, 4, 1, 0));

  struct Case {
    bool Raise, Large;
    Real Expected;
  };
  for (const Case& c : {Case{true, false, 4.002}, Case{false, false, 3.998}, Case{true, true, 4.1},
                        Case{false, true, 3.9}}) {
    // Reset to 4 so that each step, 0.002 or the large 0.1, starts from the same value.
    table.Channels[1].Value[1] = 4;
    ASSERT_TRUE(NudgeCellValue(table, 1, 1, 2, c.Raise, c.Large));
    EXPECT_TRUE(Near(table.Channels[1].Value[1], c.Expected, 1e-15)) << c.Raise << c.Large;
  }
}

TEST(ParabolicExtremum, ThreeOneThreeGivesTheMiddle) {
  ObservationTable table = OneChannel({2455000.1, 2455000.2, 2455000.3}, {3, 1, 3});
  // The middle row alone qualifies: first and last rows have no neighbours.
  EXPECT_FALSE(FindParabolicExtremum(table, 1, 1));
  EXPECT_FALSE(FindParabolicExtremum(table, 3, 1));
  auto vertex = FindParabolicExtremum(table, 2, 1);
  ASSERT_TRUE(vertex);
  // Times near 2.4 million that differ by 0.1 lose digits when subtracted, hence a wider tolerance
  // than the 1e-15 of the next test.
  EXPECT_TRUE(Near(vertex->X, 2455000.2, 1e-9));
  EXPECT_TRUE(Near(vertex->Y, 1, 1e-9));
}

TEST(ParabolicExtremum, SkipsAbsentNeighboursAndRefusesNoVertex) {
  // y = (t - 3)^2 + 2 through rows at 1 and 6 (the absent rows are skipped).
  ObservationTable table = OneChannel({0, 1, 2, 4, 5, 6, 7}, {50, 6, Gap, 3, Gap, 11, 0});
  // Rows 1 and 7 lie off the curve, which is 11 at time 0 and 18 at time 7, so reaching past rows
  // 2 and 6 would shift the vertex.
  table.Channels[1].PointFlag[7] = 0;
  auto vertex = FindParabolicExtremum(table, 4, 1);
  ASSERT_TRUE(vertex);
  EXPECT_TRUE(Near(vertex->X, 3, 1e-15));
  EXPECT_TRUE(Near(vertex->Y, 2, 1e-15));
  // Absent cursor cell.
  EXPECT_FALSE(FindParabolicExtremum(table, 3, 1));
  // Three points on a line have no vertex.
  ObservationTable line = OneChannel({1, 2, 3}, {1, 2, 3});
  EXPECT_FALSE(FindParabolicExtremum(line, 2, 1));
  // Equal times.
  ObservationTable same = OneChannel({1, 1, 3}, {1, 0, 3});
  EXPECT_FALSE(FindParabolicExtremum(same, 2, 1));
}

TEST(ParabolicExtremum, MessageHasFourLinesOnlyForPositiveX) {
  EXPECT_EQ(ParabolicExtremumMessage({10, 1}),
            "parabolic extremum x_e=10\n y_e=1\n1/x_e=0.1\nlg x_e=1");
  // 1/x exists for -2 but lg x does not, and the two lines are left out together.
  EXPECT_EQ(ParabolicExtremumMessage({-2, 0.5}), "parabolic extremum x_e=-2\n y_e=0.5");
}

}  // namespace
}  // namespace zet::table
