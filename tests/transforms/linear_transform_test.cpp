/*
 * Tests the linear transform of the time or of one channel, and the parsing of the four dialog
 * boxes that set it up. ThreeRows gives each case a fresh table whose time, channel 1 and channel
 * 2 are 1, 10 and 100 times the row number, so the terms of a result can be told apart.
 */
#include "transforms/linear_transform.h"

#include <gtest/gtest.h>

namespace zet::transforms {
namespace {

using table::ObservationTable;

ObservationTable ThreeRows() {
  ObservationTable table;
  table.ReserveRows(3);
  table.RowCount = 3;
  table.ChannelCount = table.ShownChannels = 2;
  for (int c = 1; c <= 2; ++c) table.UseChannel(c);
  for (int r = 1; r <= 3; ++r) {
    table.Time[r] = r;
    table.Channels[1].Value[r] = 10 * r;
    table.Channels[2].Value[r] = 100 * r;
    table.Channels[1].PointFlag[r] = r != 2;  // an absent cell is transformed too
  }
  return table;
}

TEST(LinearTransformTest, TargetsAndRows) {
  struct Case {
    const char* Name;
    LinearTransformSettings Settings;
    int Channel;
    std::array<Real, 3> Time, First;
  };
  // Row 1 of the first case is 1 + 2 * 10 + 0.5 * 100 = 71, with 100 from channel 2. A fourth
  // setting of 0 takes the row's time instead: row 2 of the second case is 1 + 2 * 20 + 0.5 * 2 =
  // 42. The last case ends with times 1, -2, 3, so the rows are not sorted again.
  const Case cases[] = {
      {"channel, all rows", {1, 2, 0.5, 2, true, true}, 1, {1, 2, 3}, {71, 141, 211}},
      {"channel, cursor row", {1, 2, 0.5, 0, false, true}, 1, {1, 2, 3}, {10, 42, 30}},
      {"time, all rows", {5, 1, 1, 1, true, false}, 1, {16, 27, 38}, {10, 20, 30}},
      {"time, cursor row", {0, -1, 0, 1, false, false}, 1, {1, -2, 3}, {10, 20, 30}},
  };
  for (const Case& c : cases) {
    ObservationTable table = ThreeRows();
    LinearTransform(table, c.Settings, 2, c.Channel);
    for (int r = 1; r <= 3; ++r) {
      EXPECT_EQ(table.Time[r], c.Time[r - 1]) << c.Name << " row " << r;
      EXPECT_EQ(table.Channels[1].Value[r], c.First[r - 1]) << c.Name << " row " << r;
      EXPECT_EQ(table.Channels[2].Value[r], 100 * r) << c.Name;
    }
    EXPECT_FALSE(table.Present(2, 1)) << c.Name;  // flags stay
  }
}

TEST(LinearTransformTest, BoxesThatDoNotParseAreResetAndKeepTheDialogOpen) {
  const LinearTransformSettings kept{3, 4, 5, 6, false, false};
  // A comma is accepted as the decimal mark as well as a point. 52 is the highest number the
  // fourth box takes; 53 is refused below.
  const LinearTransformParse good = ParseLinearTransformFields({"0,5", "2.5", "-1", "52"}, kept);
  EXPECT_TRUE(good.Accepted);
  EXPECT_EQ(good.Settings.A, Real(0.5));
  EXPECT_EQ(good.Settings.B, Real(2.5));
  EXPECT_EQ(good.Settings.D, -1);
  EXPECT_EQ(good.Settings.K, 52);
  EXPECT_FALSE(good.Settings.AllPoints);  // the switches are the dialog's own
  const LinearTransformParse bad = ParseLinearTransformFields({"x", "", "1e", "53"}, kept);
  EXPECT_FALSE(bad.Accepted);
  EXPECT_EQ(bad.Parsed, (std::array<bool, 4>{false, false, false, false}));
  // Refused boxes go back to 0, 1, 0, 0, which would leave a column unchanged, and not to the 3,
  // 4, 5, 6 of kept.
  EXPECT_EQ(bad.Settings.A, 0);
  EXPECT_EQ(bad.Settings.B, 1);
  EXPECT_EQ(bad.Settings.D, 0);
  EXPECT_EQ(bad.Settings.K, 0);
  // The fourth box takes whole numbers, and its failure leaves the other three marked as parsed.
  const LinearTransformParse oneBad = ParseLinearTransformFields({"1", "2", "3", "1.5"}, kept);
  EXPECT_FALSE(oneBad.Accepted);
  EXPECT_EQ(oneBad.Parsed, (std::array<bool, 4>{true, true, true, false}));
}

}  // namespace
}  // namespace zet::transforms
