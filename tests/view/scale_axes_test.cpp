/*
 * Checks how four texts become a time window and a value range, and how a view is turned back into
 * such texts. Parsing yields a variant with either the four values or a refusal carrying a field
 * index, so the parse tests settle which alternative they hold before reading it. The apply tests
 * pass numbers straight to a freshly loaded view and its table.
 */
#include "view/scale_axes.h"

#include <gtest/gtest.h>

#include "view_test_support.h"

namespace zet::view {
namespace {

struct RefusalCase {
  ScaleAxesFields Fields;
  // Zero-based index of the leftmost bad field; in the last case fields 2 and 3 are both bad and 2
  // is expected.
  int Field;
};

TEST(ParseScaleAxesFields, RefusesTheFirstFieldThatDoesNotParse) {
  const RefusalCase cases[] = {
      {{"", "2", "3", "4"}, 0},    {{"1", "x", "3", "4"}, 1},   {{"1", "2", "3.5.1", "4"}, 2},
      {{"1", "2", "3", "abc"}, 3}, {{"1 2", "2", "3", "4"}, 0}, {{"1", "2", "-", "--4"}, 2},
  };
  for (const RefusalCase& c : cases) {
    const auto result = ParseScaleAxesFields(c.Fields);
    ASSERT_TRUE(std::holds_alternative<ScaleAxesRefusal>(result)) << c.Fields[c.Field];
    EXPECT_EQ(std::get<ScaleAxesRefusal>(result).Field, c.Field);
  }
}

TEST(ParseScaleAxesFields, AcceptsBothDecimalPoints) {
  // A leading blank is accepted, while a blank between digits, as in "1 2" above, is refused.
  const auto result = ParseScaleAxesFields({" 2455000,5", "2455001.25", "-1,5", "1E1"});
  ASSERT_TRUE(std::holds_alternative<ScaleAxesValues>(result));
  const ScaleAxesValues& v = std::get<ScaleAxesValues>(result);
  EXPECT_EQ(v.TimeStart, 2455000.5L);
  EXPECT_EQ(v.TimeEnd, 2455001.25L);
  EXPECT_EQ(v.ValueMin, -1.5L);
  EXPECT_EQ(v.ValueMax, 10);
}

class ApplyScaleAxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Fill(table, {{0, {1, 2, 3}}, {10, {2, 4, 6}}});
    view = testing::LoadedView(table);
  }
  table::ObservationTable table;
  ViewState view;
};

TEST_F(ApplyScaleAxesTest, FieldsShowTheWindowAndTheFirstRange) {
  view.TimeStart = 2455000.12345L;
  const ScaleAxesFields fields = ScaleAxesFieldsOf(view);
  EXPECT_EQ(fields[0], "2455000.12345");
  EXPECT_EQ(fields[1], "10");
  EXPECT_EQ(fields[2], "1");
  EXPECT_EQ(fields[3], "2");
  EXPECT_FALSE(ScaleAxesValueFieldsEnabled(view));
}

TEST_F(ApplyScaleAxesTest, ReversedTimesAreExchanged) {
  ApplyScaleAxes(view, table, {8, 3, -5, 5});
  EXPECT_EQ(view.TimeStart, 3);
  EXPECT_EQ(view.TimeEnd, 8);
  EXPECT_EQ(view.TimeWidth, 5);
  EXPECT_EQ(view.ValueMin[1], 1);  // without "All in one" the ranges stay
}

TEST_F(ApplyScaleAxesTest, AllInOneGivesEveryShownChannelTheRange) {
  view.AllInOne = true;
  table.ShownChannels = 2;
  ApplyScaleAxes(view, table, {0, 10, 5, -5});
  for (int c = 1; c <= 2; ++c) {
    EXPECT_EQ(view.ValueMin[c], -5) << c;
    EXPECT_EQ(view.ValueMax[c], 5) << c;
  }
  EXPECT_EQ(view.ValueMax[3], 6);  // not shown
  // The shared range counts once: 5 - (-5) = 10, not 20 for two channels.
  EXPECT_EQ(view.RangeSum, 10);
}

}  // namespace
}  // namespace zet::view
