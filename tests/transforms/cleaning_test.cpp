#include "transforms/cleaning.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/near.h"

namespace zet::transforms {
namespace {

using base::Real;
using table::ObservationTable;
using zet::testing::Near;

constexpr int Rows = 60;
constexpr int Stars = 8;

// Star j has intensity 100 j, the sky's transparency changes every frame for all stars alike.
Real Truth(int r, int j) {
  return 100 * j * (1 + Real(0.05) * std::sin(Real(0.3) * r));
}

ObservationTable Frames() {
  ObservationTable table;
  table.ReserveRows(Rows);
  table.RowCount = Rows;
  table.ChannelCount = table.ShownChannels = Stars;
  for (int r = 1; r <= Rows; ++r) table.Time[r] = r;
  for (int j = 1; j <= Stars; ++j) {
    table.UseChannel(j);
    for (int r = 1; r <= Rows; ++r) {
      table.Channels[j].Value[r] = Truth(r, j);
      table.Channels[j].PointFlag[r] = 1;
    }
  }
  return table;
}

TEST(CleaningTest, KnownOutliersAreReplacedFromTheirNeighbours) {
  ObservationTable table = Frames();
  table.Channels[3].Value[20] = 10 * Truth(20, 3);  // a hot pixel
  table.Channels[5].Value[41] = -7;                // negative: removed before the passes
  table.Channels[2].PointFlag[30] = 0;             // a missing frame of one star
  const CleaningOutcome outcome = Clean(table);
  EXPECT_EQ(outcome.Passes, 1);  // the outlier is removed and every gap filled at once
  for (const auto& [r, j] : {std::pair{20, 3}, std::pair{41, 5}, std::pair{30, 2}}) {
    EXPECT_TRUE(Near(table.Channels[j].Value[r], Truth(r, j), Real(0.01) * Truth(r, j)))
        << "row " << r << " channel " << j;
  }
  // The good cells keep their values exactly.
  EXPECT_EQ(table.Channels[3].Value[19], Truth(19, 3));
  EXPECT_EQ(table.Channels[8].Value[20], Truth(20, 8));
  for (int j = 1; j <= Stars; ++j)
    for (int r = 1; r <= Rows; ++r) EXPECT_TRUE(table.Present(r, j));
  // The statistics the pass started from: the two absent cells are not counted.
  ASSERT_EQ(outcome.Statistics.Count.size(), Stars + 1u);
  EXPECT_EQ(outcome.Statistics.Count[1], Rows);
  EXPECT_EQ(outcome.Statistics.Count[2], Rows - 1);
  EXPECT_EQ(outcome.Statistics.Count[0], Rows * Stars - 2);
  EXPECT_TRUE(Near(outcome.Statistics.Mean[0], 450, 10));
}

TEST(CleaningTest, AnAbsentCellInTheFirstOrLastRowRunsEveryPass) {
  for (const int row : {1, Rows}) {
    ObservationTable table = Frames();
    table.Channels[4].PointFlag[row] = 0;
    const CleaningOutcome outcome = Clean(table);
    EXPECT_EQ(outcome.Passes, MaxCleaningPasses) << row;
    EXPECT_TRUE(table.Present(row, 4));
  }
  ObservationTable clean = Frames();
  EXPECT_EQ(Clean(clean).Passes, 1);
}

}  // namespace
}  // namespace zet::transforms
