#include "view/error_bar_settings.h"

#include <gtest/gtest.h>

#include "view_test_support.h"

namespace zet::view {
namespace {

TEST(ErrorLimitField, ParsesBothDecimalPointsAndRefusesText) {
  EXPECT_EQ(ParseErrorLimitField(ErrorLimitDefaultText), 1);
  EXPECT_EQ(ParseErrorLimitField("0,05"), 0.05L);
  EXPECT_EQ(ParseErrorLimitField(" 2.5 "), 2.5L);
  EXPECT_FALSE(ParseErrorLimitField(""));
  EXPECT_FALSE(ParseErrorLimitField("one"));
}

TEST(ErrorLimit, RemovesPointsWithLargerErrorsOnly) {
  table::ObservationTable table;
  testing::Fill(table, {{1, {10, 20}}, {2, {11, 21}}, {3, {12, testing::Absent}}});
  EXPECT_EQ(RemovePointsAboveErrorLimit(table, 1), 0);  // no error pairs: nothing happens
  table.ErrorPairsOn = true;
  table.ErrorValues.assign(3, std::vector<double>(4, 0.0));
  table.ErrorValues[1] = {0, 0.5, 1.0, 2.0};
  table.ErrorValues[2] = {0, 3.0, 0.99, 0.1};
  EXPECT_EQ(RemovePointsAboveErrorLimit(table, 1), 2);
  EXPECT_TRUE(table.Present(1, 1));
  EXPECT_TRUE(table.Present(2, 1));  // equal to the limit stays
  EXPECT_FALSE(table.Present(3, 1));
  EXPECT_FALSE(table.Present(1, 2));
  EXPECT_TRUE(table.Present(2, 2));
  EXPECT_FALSE(table.Present(3, 2));  // absent before
}

}  // namespace
}  // namespace zet::view
