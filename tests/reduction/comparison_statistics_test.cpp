#include "reduction/comparison_statistics.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/text_file.h"
#include "reduction_fixture.h"
#include "support/near.h"

namespace zet::reduction {
namespace {

using testing::Read;
using testing::TableOf;
using zet::testing::Near;

using StatisticsTest = testing::ReportTest;

// Errors 1 everywhere: mu = 2, 3, 1, every g = 1 but the last (0), every star variance 1/2.
table::ObservationTable Differences() {
  // Each row is a time and then three pairs of value and error. Rows 1 and 2 alone enter the
  // statistics: the first differences 1 and 3 have mean 2, the second 2 and 4 have mean 3, the
  // third is 1 twice.
  table::ObservationTable table = TableOf({{1, 1, 1, 2, 1, 1, 1},
                                           {2, 3, 1, 4, 1, 1, 1},
                                           {3, 0, 1, 5, 1, 1, 1},  // a 0: not in the statistics
                                           {4, 7, 1, 3.5L, 0.5L, 1, 1},
                                           {5, 7, 1, 3.5L, 0.5L, 1, 1}});
  // Row 4 loses V-C1 but keeps V-C2. Row 5 loses everything, so it can give no point of the curve.
  table.Channels[1].PointFlag[4] = 0;
  for (int j = 1; j <= 6; ++j) table.Channels[j].PointFlag[5] = 0;
  return table;
}

TEST_F(StatisticsTest, TwoComparisonReportAndLightCurveByteForByte) {
  settings_.ComparisonMagnitude = 10;
  const table::ObservationTable table = Differences();
  const TwoComparisonResult result = RunTwoComparisons(table, settings_);
  ASSERT_FALSE(result.Refusal);
  const std::string report = dir_ / "star_Run2.txt";
  EXPECT_EQ(TwoComparisonsDoneMessage("star_.dat"),
            "Resulting light curve (t, mag, +-)\nwas wriiten to a separate file \nstar_.dat");
  EXPECT_EQ(Written("star_Run2.txt",
                    [&](base::ReplacingFile& file) { WriteTwoComparisonReport(file, result); }),
            report + "\r\n" +
                "number of non-zero obs=2\r\n"
                "k difference +-        s(dif,O)  s^2(dif)  s(dif)    s1(dif)   s(star)   "
                "s1(star)\r\n"
                "1  2.000000  0.001000  0.001414  1.000000  1.000000  1.000000  0.707107  "
                "0.707107\r\n"
                "2  3.000000  0.001000  0.001414  1.000000  1.000000  1.000000  0.707107  "
                "0.707107\r\n"
                "3  1.000000  0.000000  0.000000  1.000000  1.000000  1.000000  0.707107  "
                "0.707107\r\n"
                "(V-C1)-(V-C2)+(C1-C2)=  0.000000   must be close to zero within errors\r\n"
                "Estimated error for corrected V-C_1=  0.866025\r\n"
                "Estimated error for corrected   C_1=  0.500000\r\n"
                "<Var>= 12.000000 +- 0.001000\r\n"
                "<C1>= 10.000000 +-  0    (Default comparison)\r\n"
                "<C2>=  9.000000 +- 0.000000  (check star)\r\n");
  EXPECT_EQ(Written("star_.dat",
                    [&](base::ReplacingFile& file) { WriteTwoComparisonCurve(file, result); }),
            "    1.00000 11.00000  0.70711\r\n"
            "    2.00000 13.00000  0.70711\r\n"
            "    3.00000 12.00000  0.70711\r\n"
            "    4.00000 12.50000  0.50000\r\n");
}

TEST_F(StatisticsTest, TwoComparisonRunRefusals) {
  table::ObservationTable five = TableOf({{1, 1, 1, 2, 1, 1}});
  TwoComparisonResult result = RunTwoComparisons(five, settings_);
  EXPECT_EQ(result.Refusal, TooFewDifferencesMessage);

  table::ObservationTable zeros = TableOf({{1, 1, 1, 2, 1, 0, 1}, {2, 1, 0, 2, 1, 1, 1}});
  result = RunTwoComparisons(zeros, settings_);
  EXPECT_EQ(result.Refusal, NoUsableDifferencesMessage);
  EXPECT_TRUE(result.Curve.empty());
}

TEST_F(StatisticsTest, ConsistentDifferencesCloseToZero) {
  std::vector<std::vector<long double>> rows;
  for (int r = 1; r <= 50; ++r) {
    const long double a = 1.5L + 0.01L * (r % 7), b = 2.25L - 0.02L * (r % 5);
    rows.push_back({static_cast<long double>(r), a, 0.01L, b, 0.02L, b - a, 0.015L});
  }
  const TwoComparisonResult result = RunTwoComparisons(TableOf(rows), settings_);
  const std::string report = Written(
      "star_Run2.txt", [&](base::ReplacingFile& file) { WriteTwoComparisonReport(file, result); });
  EXPECT_NE(report.find("(V-C1)-(V-C2)+(C1-C2)=  0.000000   must"), std::string::npos) << report;
}

// Three stars, errors 1: star 1 marked (the variable), star 2 the main comparison.
table::ObservationTable Stars() {
  // Both channels of star 1, value and error, carry the mark. Unmarked stars serve as comparisons
  // and show as type 1 in the report, the marked one as type 0.
  table::ObservationTable table = TableOf(
      {{1, 12, 1, 10, 1, 11, 1}, {2, 13, 1, 10.5L, 1, 11.5L, 1}, {3, 12.5L, 1, 10, 1, 11.5L, 1}});
  table.ChannelMark[1] = table.ChannelMark[2] = true;
  return table;
}

TEST_F(StatisticsTest, MultiStarReportAndTableByteForByte) {
  table::ObservationTable table = Stars();
  settings_.ComparisonChannel = 2;
  settings_.ComparisonMagnitude = 10;
  const MultiStarResult result = RunMultiStar(table, settings_, solution_, true);
  ASSERT_FALSE(result.Refusal) << *result.Refusal;
  const std::string report = dir_ / "star_stat2.dat";
  // Figures computed once in Python (double precision) from the same formulas.
  EXPECT_EQ(Written("star_stat2.dat",
                    [&](base::ReplacingFile& file) { WriteMultiStarReport(file, result, table); }),
            report + "\r\n" +
                "Simultaneous \"comparison\" data only\r\n"
                "number of stars=3  number of channels=6\r\n"
                "number of times=3\r\n"
                "Main comparison =2  adopted magnitude= 1.00000000000000E+0001\r\n"
                "F=n: sig_O[x]^2 is the unbiased weighted variance of the n pairs\r\n"
                " i x_mean    sigO[x_m] sigC[x_m]  sig_O[x]  sig_C[x] xm[i]-xm[m]  n type\r\n"
                " 1 12.333333  0.204124  0.577350  0.288675  0.816497  2.333333    3 0\r\n"
                " 2 10.000000  0.000000  0.577350  0.000000  0.816497  0.000000    3 1\r\n"
                " 3 11.166667  0.204124  0.577350  0.288675  0.816497  1.166667    3 1\r\n"
                "    1.00000  12.083333   1.224745  10.083333   1.224745  11.083333   1.224745   "
                "9.916667   0.707107   2.000000\r\n"
                "    2.00000  12.583333   1.224745  10.083333   1.224745  11.083333   1.224745  "
                "10.416667   0.707107   2.000000\r\n"
                "    3.00000  12.333333   1.224745   9.833333   1.224745  11.333333   1.224745  "
                "10.166667   0.707107   2.000000\r\n");
  EXPECT_EQ(table.RowCount, 3);
  EXPECT_EQ(table.ShownChannels, 8);
  EXPECT_TRUE(table.ChannelMark[7] && table.ChannelMark[8]);
  EXPECT_TRUE(Near(table.Channels[7].Value[2], 10.416667L, 1e-6L));
  EXPECT_TRUE(Near(table.Channels[8].Value[3], 0.707107L, 1e-6L));
  EXPECT_TRUE(Near(table.Channels[1].Value[1], 12.083333L, 1e-6L));
  EXPECT_TRUE(Near(table.Channels[2].Value[1], 1.224745L, 1e-6L));
  // The working store: mean differences and variances of the stars.
  EXPECT_TRUE(Near(solution_.Weight[5], 7.0L / 6, 1e-15L));
  EXPECT_TRUE(Near(solution_.ChannelSigma[6], 1.0L / 12, 1e-15L));
}

TEST_F(StatisticsTest, MultiStarEdgeCases) {
  settings_.ComparisonMagnitude = 10;
  {
    // No comparison star: nothing written, the arrays stay.
    table::ObservationTable table = Stars();
    for (int j = 1; j <= 6; ++j) table.ChannelMark[j] = true;
    solution_.Weight[3] = 0.5L;
    const MultiStarResult result = RunMultiStar(table, settings_, solution_, true);
    EXPECT_EQ(result.Refusal, NoComparisonStarsMessage);
    EXPECT_EQ(solution_.Weight[3], 0.5L);
    EXPECT_EQ(table.RowCount, 3);
  }
  {
    // The main comparison above the stars.
    table::ObservationTable table = Stars();
    settings_.ComparisonChannel = 4;
    const MultiStarResult result = RunMultiStar(table, settings_, solution_, true);
    ASSERT_TRUE(result.Refusal);
    EXPECT_NE(result.Refusal->find("comparison star 4 is not among the 3 active stars"),
              std::string::npos)
        << *result.Refusal;
    EXPECT_EQ(table.RowCount, 3);
    settings_.ComparisonChannel = 2;
  }
  {
    // One comparison star absent in every row with "Use All Simultaneous": no pair is used, every
    // star prints zeros; pass 2 still uses the star that is there.
    table::ObservationTable table = Stars();
    for (int r = 1; r <= 3; ++r) table.Channels[5].PointFlag[r] = 0;
    const MultiStarResult result = RunMultiStar(table, settings_, solution_, true);
    const std::string report = Written("star_stat2.dat", [&](base::ReplacingFile& file) {
      WriteMultiStarReport(file, result, table);
    });
    EXPECT_NE(report.find(" 1 10.000000  0.000000  0.000000  0.000000  0.000000  0.000000    0 0"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(" 3 10.000000  0.000000  0.000000  0.000000  0.000000  0.000000    0 1"),
              std::string::npos)
        << report;
    // Star 3's magnitude is absent: blank in the report, absent in the table.
    EXPECT_NE(report.find("   1.414214              1.414214 "), std::string::npos) << report;
    EXPECT_FALSE(table.Present(1, 5));
    EXPECT_TRUE(table.Present(1, 6));
  }
  {
    // Without a comparison star with a positive error in a frame, the frame is dropped.
    table::ObservationTable table = Stars();
    table.Channels[4].Value[2] = 0;
    table.Channels[6].Value[2] = -1;
    const MultiStarResult result = RunMultiStar(table, settings_, solution_, false);
    EXPECT_EQ(table.RowCount, 2);
    EXPECT_EQ(table.Time[2], 3);
    const std::string report = Written("star_stat2.dat", [&](base::ReplacingFile& file) {
      WriteMultiStarReport(file, result, table);
    });
    EXPECT_NE(report.find("All non-zero data without restrictions\r\n"), std::string::npos);
  }
  {
    // 26 stars: no room for the artificial star.
    std::vector<long double> row{1};
    for (int i = 1; i <= 26; ++i) {
      row.push_back(10 + i);
      row.push_back(0.5L);
    }
    table::ObservationTable table = TableOf({row, row});
    ASSERT_FALSE(RunMultiStar(table, settings_, solution_, true).Refusal);
    EXPECT_EQ(table.ShownChannels, 52);
    EXPECT_EQ(table.RowCount, 2);
  }
}

}  // namespace
}  // namespace zet::reduction
