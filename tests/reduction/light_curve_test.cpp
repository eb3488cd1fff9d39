#include "reduction/light_curve.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/text_file.h"
#include "reduction_fixture.h"

namespace zet::reduction {
namespace {

using testing::Read;
using testing::TableOf;

using LightCurveTest = testing::ReportTest;

TEST_F(LightCurveTest, AfterTheDialogItGivesDifferencesToTheComparisonStar) {
  table::ObservationTable table = TableOf({{1, 12.5L, 10.25L, 11}, {2, 13, 10.5L, 11.75L}});
  ApplyComparisonChoice({true, 2, 10, false}, table, settings_, solution_);
  ASSERT_FALSE(LightCurve(table, settings_, solution_, {1}).Refusal);
  EXPECT_EQ(table.Channels[1].Value[1], 2.25L);
  EXPECT_EQ(table.Channels[3].Value[2], 1.25L);
  // The comparison channel itself would be 0: it holds 1e-50.
  EXPECT_EQ(table.Channels[2].Value[1], 1e-50L);
  EXPECT_EQ(table.Channels[2].Value[2], 1e-50L);
}

TEST_F(LightCurveTest, FramesWithoutAComparisonStarKeepTheirValues) {
  table::ObservationTable table =
      TableOf({{1, 12.5L, 10.25L, 11}, {2, 13, 0, 11.75L}, {3, 14, 10.75L, 11.5L}});
  table.Channels[2].PointFlag[3] = 0;  // absent, with a stale value
  table.Channels[3].PointFlag[2] = 0;
  table.Channels[3].PointFlag[3] = 0;
  ApplyComparisonChoice({true, 2, 10, false}, table, settings_, solution_);
  const LightCurveOutcome outcome = LightCurve(table, settings_, solution_, {1});
  ASSERT_FALSE(outcome.Refusal);
  EXPECT_EQ(table.Channels[1].Value[2], 13);  // comparison value exactly 0: S = 0
  EXPECT_EQ(table.Channels[1].Value[3], 14);  // comparison absent: S = 0
  EXPECT_EQ(table.Channels[2].Value[3], 0);   // absent cells become 0
  EXPECT_EQ(table.Channels[3].Value[2], 0);
  const std::string fin = Written("starfin.dat", [&](base::ReplacingFile& file) {
    WriteFinReport(file, table, settings_, solution_, outcome, {1});
  });
  EXPECT_NE(fin.find("    3.00000  14.0000   0.0000   0.0000  0.0000  0.0000  0.0000  2  0.0000  "
                     "0.0000\r\n"),
            std::string::npos)
      << fin;
}

TEST_F(LightCurveTest, TheNumbersDoNotDependOnTheThreadCount) {
  // More rows than one block of the parallel loop, some cells absent.
  std::vector<std::vector<long double>> rows;
  for (int r = 0; r < 20000; ++r)
    rows.push_back({2455000 + r * 0.001L, 12 + 0.001L * (r % 37), 10 + 0.002L * (r % 11),
                    11 + 0.003L * (r % 7)});
  auto night = [&] {
    table::ObservationTable table = TableOf(rows);
    for (int r = 1; r <= table.RowCount; r += 97) table.Channels[1 + r % 3].PointFlag[r] = 0;
    table.ChannelMark[1] = true;
    return table;
  };
  table::ObservationTable one = night(), many = night();
  solution_.Weight = {0, 0, 0.25L, 0.75L};
  solution_.ChannelMean = {0, 12, 10.01L, 11.009L};
  const LightCurveOutcome first = LightCurve(one, settings_, solution_, {1});
  const LightCurveOutcome second = LightCurve(many, settings_, solution_, {5});
  ASSERT_FALSE(first.Refusal || second.Refusal);
  EXPECT_EQ(first.Deviation, second.Deviation);
  EXPECT_EQ(first.Error, second.Error);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(one.Channels[j].Value, many.Channels[j].Value) << j;
  EXPECT_EQ(Written("one.dat",
                    [&](base::ReplacingFile& file) {
                      WriteFinReport(file, one, settings_, solution_, first, {1});
                    }),
            Written("many.dat", [&](base::ReplacingFile& file) {
              WriteFinReport(file, many, settings_, solution_, second, {5});
            }));
}

TEST_F(LightCurveTest, RefusesAComparisonChannelAboveTheActiveOnes) {
  table::ObservationTable table = TableOf({{1, 12.5L, 10.25L}});
  settings_.ComparisonChannel = 3;
  const LightCurveOutcome outcome = LightCurve(table, settings_, solution_, {1});
  ASSERT_TRUE(outcome.Refusal);
  EXPECT_NE(outcome.Refusal->find("comparison star 3 "), std::string::npos);
  EXPECT_EQ(table.Channels[1].Value[1], 12.5L);
  EXPECT_TRUE(outcome.Deviation.empty());
  settings_.ComparisonChannel = 3;
  EXPECT_TRUE(CorrectForComparison(table, settings_).Refusal);
}

TEST_F(LightCurveTest, CorrectionPutsTheComparisonOnItsMagnitudeAndSkipsRowsWithoutIt) {
  table::ObservationTable table =
      TableOf({{1, 12.5L, 10.25L, 11}, {2, 13, 10.5L, 11.75L}, {3, 14, 9, 12}});
  table.Channels[2].PointFlag[2] = 0;
  table.Channels[3].PointFlag[3] = 0;
  // The entry holds 10.5, a value from before the shift. The correction empties the log, unlike
  // LeaveOnlyCompleteSets, which keeps it.
  table.DeletionLog.push_back({2, 2, 10.5L});
  settings_.ComparisonChannel = 2;
  settings_.ComparisonMagnitude = 10;
  // The shift is the adopted magnitude minus the comparison value. Row 1 gets 10 - 10.25 = -0.25,
  // so 12.5 becomes 12.25. Row 3 gets 10 - 9 = 1, so 14 becomes 15. Row 2 has no comparison value
  // and therefore no shift.
  const CorrectionOutcome outcome = CorrectForComparison(table, settings_);
  EXPECT_FALSE(outcome.Refusal);
  EXPECT_EQ(outcome.SkippedRows, 1);
  EXPECT_EQ(outcome.Message, "1 rows without a value of channel 2 were left as they were.");
  EXPECT_TRUE(table.DeletionLog.empty());
  EXPECT_EQ(table.Channels[1].Value[1], 12.25L);
  EXPECT_EQ(table.Channels[2].Value[1], 10);
  EXPECT_EQ(table.Channels[3].Value[1], 10.75L);
  EXPECT_EQ(table.Channels[1].Value[2], 13);  // skipped
  EXPECT_EQ(table.Channels[3].Value[2], 11.75L);
  EXPECT_EQ(table.Channels[1].Value[3], 15);
  EXPECT_EQ(table.Channels[3].Value[3], 12);  // absent cells are not shifted

  table::ObservationTable full = TableOf({{1, 1, 2}});
  // Channel 2 has a value in the one row, so nothing is skipped and the message stays empty.
  EXPECT_EQ(CorrectForComparison(full, settings_).Message, "");
}

TEST_F(LightCurveTest, InverseSignNegatesEveryLoadedChannel) {
  table::ObservationTable table = TableOf({{1, 1.5L, -2, 3}, {2, 4, 5, 6}});
  // Channel 3 is loaded but no longer shown, and it must be negated all the same. The absent cell
  // changes sign too, so that it agrees with its channel if it is restored; times do not change.
  table.ShownChannels = 2;
  table.Channels[1].PointFlag[2] = 0;
  InverseSign(table);
  EXPECT_EQ(table.Channels[1].Value[1], -1.5L);
  EXPECT_EQ(table.Channels[1].Value[2], -4);
  EXPECT_EQ(table.Channels[2].Value[1], 2);
  EXPECT_EQ(table.Channels[3].Value[2], -6);
  EXPECT_EQ(table.Time[2], 2);
}

TEST_F(LightCurveTest, LeavingCompleteSetsKeepsTheDeletionLog) {
  table::ObservationTable table = TableOf({{1, 1, 2}, {2, 3, 4}, {3, 5, 6}});
  table.Channels[2].PointFlag[2] = 0;
  table.DeletionLog.push_back({2, 2, 4});
  // Row 2 lacks channel 2 and goes. Row 3 closes up into its place with time and values together.
  LeaveOnlyCompleteSets(table);
  EXPECT_EQ(table.RowCount, 2);
  EXPECT_EQ(table.Time[2], 3);
  EXPECT_EQ(table.Channels[2].Value[2], 6);
  // The entry stays although the row it came from is gone.
  EXPECT_EQ(table.DeletionLog.size(), 1u);
}

}  // namespace
}  // namespace zet::reduction
