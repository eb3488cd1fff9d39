#include "table/key_edits.h"

#include <gtest/gtest.h>

#include "support/near.h"
#include "support/one_channel_table.h"

namespace zet::table {
namespace {

using zet::testing::Near;
using zet::testing::OneChannel;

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

}  // namespace
}  // namespace zet::table
