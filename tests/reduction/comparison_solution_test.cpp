#include "reduction/comparison_solution.h"

#include <gtest/gtest.h>

#include "reduction_fixture.h"

namespace zet::reduction {
namespace {

using testing::TableOf;

// The magnitude is rounded, not cut: 9.996 shows as 10.00. Short values are filled to two
// decimals, so -0.5 shows as -0.50.
TEST(ComparisonCaptionTest, ShowsChannelAndMagnitudeWithTwoDecimals) {
  EXPECT_EQ(ComparisonCaption(2, 11.25L), "&Set Comparison (m_2=11.25)");
  EXPECT_EQ(ComparisonCaption(12, -0.5L), "&Set Comparison (m_12=-0.50)");
  EXPECT_EQ(ComparisonCaption(3, 9.996L), "&Set Comparison (m_3=10.00)");
}

// The last dot of the file name counts: a.b.txt splits into a.b and .txt. A dot in a folder name,
// as in /ob.s/star, or at the very start of the name does not begin an extension. A report name is
// thus the stem, the suffix and then the extension, if there is one.
TEST(ReportFileNameTest, SuffixGoesBeforeTheExtensionOfTheFileName) {
  struct Case {
    const char* File;
    const char* Suffix;
    const char* Report;
    const char* Stem;
  };
  const Case cases[] = {
      {"/obs/star.dat", "_lc", "/obs/star_lc.dat", "/obs/star"},
      {"/obs/star.dat", "fin", "/obs/starfin.dat", "/obs/star"},
      {"/obs/a.b.txt", "_stat", "/obs/a.b_stat.txt", "/obs/a.b"},
      {"star.dat", "_stat2", "star_stat2.dat", "star"},
      // Without a "." in the name the suffix goes at the end, never in front of the path.
      {"/obs/star", "_lc", "/obs/star_lc", "/obs/star"},
      {"/ob.s/star", "_lc", "/ob.s/star_lc", "/ob.s/star"},
      {"/obs/.hidden", "fin", "/obs/.hiddenfin", "/obs/.hidden"},
      {"x", "_lc", "x_lc", "x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReportFileName(c.File, c.Suffix), c.Report) << c.File;
    EXPECT_EQ(WithoutExtension(c.File), c.Stem) << c.File;
  }
}

// The returned optional holds the refusal text and is empty when the channel can be used. The
// settings are changed in place: channel 0 becomes 2, and the magnitude is reset with it because 7
// belonged to another choice. A refused channel stays as it was, and a channel equal to the limit
// passes.
TEST(CheckComparisonChannelTest, DefaultsBelowOneAndRefusesAboveTheLimit) {
  ComparisonStar settings;
  settings.ComparisonChannel = 0;
  settings.ComparisonMagnitude = 7;
  EXPECT_FALSE(CheckComparisonChannel(settings, 3));
  EXPECT_EQ(settings.ComparisonChannel, 2);
  EXPECT_EQ(settings.ComparisonMagnitude, 0);

  settings.ComparisonChannel = 5;
  const auto refusal = CheckComparisonChannel(settings, 4);
  ASSERT_TRUE(refusal);
  // The spaces around the numbers keep 5 from matching 50, and 4 from matching 14.
  EXPECT_NE(refusal->find("comparison star 5 "), std::string::npos) << *refusal;
  EXPECT_NE(refusal->find(" 4 active channels"), std::string::npos) << *refusal;
  EXPECT_EQ(settings.ComparisonChannel, 5);
  EXPECT_FALSE(CheckComparisonChannel(settings, 5));
}

TEST(ParseComparisonFieldsTest, AcceptsNumbersAndChannelsInRange) {
  struct Case {
    int Channel;
    const char* Text;
    bool Valid;
    long double Magnitude;
  };
  const Case cases[] = {
      {2, "11.25", true, 11.25L}, {3, "11,25", true, 11.25L}, {1, " -3.5 ", true, -3.5L},
      {4, "1e1", true, 10},       {2, "abc", false, 0},       {2, "", false, 0},
      {2, "11.2x", false, 0},     {0, "1", false, 0},         {5, "1", false, 0},
      // Finite as a long double, not as the double the field holds.
      {2, "1e309", false, 0},     {2, "-1e400", false, 0},
  };
  for (const Case& c : cases) {
    const ComparisonChoice choice = ParseComparisonFields({c.Channel, c.Text, false}, 4);
    EXPECT_EQ(choice.Valid, c.Valid) << c.Text << " channel " << c.Channel;
    if (c.Valid) {
      EXPECT_EQ(choice.Channel, c.Channel);
      EXPECT_EQ(choice.Magnitude, c.Magnitude);
    }
  }
  // The magnitude is kept as a double holds it.
  EXPECT_EQ(ParseComparisonFields({2, "0.1", false}, 4).Magnitude, static_cast<double>(0.1L));
  EXPECT_EQ(MagnitudeFieldText(11.25L), "11.25");
}

TEST(ApplyComparisonChoiceTest, ClearsMeansAndWeightsAndReversesOnRequest) {
  table::ObservationTable table = TableOf({{1, 10, 11, 12}, {2, 10.5L, 11.5L, 12.5L}});
  table.Channels[2].PointFlag[2] = 0;  // absent cells are negated too
  ComparisonStar settings;
  ComparisonSolution solution;
  solution.ChannelMean = {0, 1, 2, 3};
  solution.Weight = {0, 0.2L, 0.3L, 0.5L};

  // A valid choice restarts the solution: the means become 0 and the whole weight moves to channel
  // 3. Reversal is off here, so the cells keep their sign.
  ApplyComparisonChoice({true, 3, 9.5L, false}, table, settings, solution);
  EXPECT_EQ(settings.ComparisonChannel, 3);
  EXPECT_EQ(settings.ComparisonMagnitude, 9.5L);
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(solution.ChannelMean[j], 0);
    EXPECT_EQ(solution.Weight[j], j == 3 ? 1 : 0);
  }
  EXPECT_EQ(table.Channels[1].Value[1], 10);

  // A bad entry changes nothing but still reverses; twice is back where it started.
  solution.Weight[1] = 0.25L;
  // The validity flag and the reversal act independently. Had the bad entry been applied, channel
  // 1 would be the comparison with weight 1.
  ApplyComparisonChoice({false, 1, 0, true}, table, settings, solution);
  EXPECT_EQ(settings.ComparisonChannel, 3);
  EXPECT_EQ(solution.Weight[1], 0.25L);
  EXPECT_EQ(table.Channels[1].Value[1], -10);
  EXPECT_EQ(table.Channels[2].Value[2], -11.5L);
  ApplyComparisonChoice({false, 1, 0, true}, table, settings, solution);
  EXPECT_EQ(table.Channels[3].Value[2], 12.5L);
}

TEST(WeightsTableTest, CarriesTheSolutionBothWays) {
  table::ObservationTable table = TableOf({{1, 10, 11, 12}});
  table.ChannelMark[1] = true;
  ComparisonStar settings;
  settings.ComparisonChannel = 3;
  settings.ComparisonMagnitude = 12.5L;
  ComparisonSolution solution;
  solution.ZeroPointedMean = {0, 10.5L, 11.5L, 12.5L};
  solution.Weight = {0, 0, 0.75L, 0.25L};
  solution.sig_0 = 0.01L;
  solution.CompleteRowCount = 9;
  // The table written to a file is put together from three sources: the means, weights and row
  // count from the solution, the marks from the table, and the comparison star from the settings.
  const table::WeightsTable w = WeightsTableOf(solution, table, settings);
  EXPECT_EQ(w.ShownChannels, 3);
  EXPECT_EQ(w.ZeroPointedMean[2], 11.5L);
  EXPECT_EQ(w.Weight[2], 0.75L);
  EXPECT_TRUE(w.Marked[1]);
  EXPECT_FALSE(w.Marked[2]);
  EXPECT_EQ(w.CompleteRowCount, 9);
  EXPECT_EQ(w.ComparisonChannel, 3);

  table::WeightsTable read;
  // Two channels are declared although the arrays hold a third entry. The 0.9 in that entry must
  // not replace the 0.125 already held.
  read.ShownChannels = 2;
  read.ChannelMean = {0, 4, 5, 6};
  read.Weight = {0, 0.5L, 0.5L, 0.9L};
  read.ComparisonChannel = 1;
  read.ComparisonMagnitude = 8;
  ComparisonSolution into;
  into.Weight[3] = 0.125L;
  // Settings still holds channel 3 and 12.5 from the first half, so the values checked below can
  // come from the file alone.
  TakeWeightsFile(read, into, settings);
  EXPECT_EQ(into.ChannelMean[2], 5);
  EXPECT_EQ(into.Weight[1], 0.5L);
  EXPECT_EQ(into.Weight[3], 0.125L);  // beyond the file's channels
  EXPECT_EQ(settings.ComparisonChannel, 1);
  EXPECT_EQ(settings.ComparisonMagnitude, 8);
}

}  // namespace
}  // namespace zet::reduction
