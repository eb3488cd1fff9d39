#include "reduction/weight_determination.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "base/text_file.h"
#include "reduction/light_curve.h"
#include "reduction_fixture.h"
#include "support/near.h"

namespace zet::reduction {
namespace {

using testing::Read;
using testing::TableOf;
using zet::testing::Near;

// A night: channel 1 a constant variable of scatter `variableSigma`, then comparison stars of
// the given scatters, all with a common frame-to-frame transparency term.
table::ObservationTable Night(int rows, long double variableSigma,
                              const std::vector<long double>& sigmas, unsigned seed) {
  // The draws come in a fixed order, transparency, variable, then each star, so nights with the
  // same seed and stars begin with the same rows however long they are.
  std::mt19937_64 random(seed);
  std::normal_distribution<double> normal(0, 1);
  std::vector<std::vector<long double>> cells;
  for (int r = 0; r < rows; ++r) {
    const long double transparency = 0.2L * normal(random);
    std::vector<long double> row{2455000 + r * 0.001L,
                                 12 + transparency + variableSigma * normal(random)};
    for (std::size_t j = 0; j < sigmas.size(); ++j)
      row.push_back(10 + j + transparency + sigmas[j] * normal(random));
    cells.push_back(row);
  }
  table::ObservationTable table = TableOf(cells);
  table.ChannelMark[1] = true;
  return table;
}

// Sample standard deviation with n - 1 in the divisor. It needs at least two rows and does not
// look at PointFlag, so it suits only tables whose cells are all present.
long double Scatter(const table::ObservationTable& table, int channel) {
  long double sum = 0, squares = 0;
  for (int r = 1; r <= table.RowCount; ++r) sum += table.Channels[channel].Value[r];
  const long double mean = sum / table.RowCount;
  for (int r = 1; r <= table.RowCount; ++r) {
    const long double d = table.Channels[channel].Value[r] - mean;
    squares += d * d;
  }
  return std::sqrt(squares / (table.RowCount - 1));
}

using WeightDeterminationTest = testing::ReportTest;

TEST_F(WeightDeterminationTest, WeightsConvergeToInverseVariancesOnASyntheticNight) {
  const std::vector<long double> sigmas{0.005L, 0.01L, 0.015L, 0.02L, 0.04L};
  const long double variableSigma = 0.01L;
  table::ObservationTable table = Night(10000, variableSigma, sigmas, 7);
  settings_.ComparisonChannel = 2;
  const WeightOutcome outcome = DetermineWeights(table, settings_, solution_, {4});
  ASSERT_EQ(outcome.Status, WeightStatus::Done) << outcome.Message;
  EXPECT_EQ(solution_.ComparisonCount, 5);
  EXPECT_EQ(solution_.CompleteRowCount, 10000);

  long double inverseSum = 0;
  for (long double s : sigmas) inverseSum += 1 / (s * s);
  long double weightSum = 0;
  for (std::size_t j = 0; j < sigmas.size(); ++j) {
    const int channel = static_cast<int>(j) + 2;
    const long double expected = 1 / (sigmas[j] * sigmas[j]) / inverseSum;
    // The sampling error of a variance from 10,000 rows is about 1.4 per cent.
    EXPECT_TRUE(Near(solution_.Weight[channel] / expected, 1, 0.05)) << "channel " << channel;
    EXPECT_TRUE(Near(solution_.ChannelSigma[channel] / sigmas[j], 1, 0.03))
        << "channel " << channel;
    weightSum += solution_.Weight[channel];
  }
  EXPECT_TRUE(Near(weightSum, 1, 1e-15L));
  EXPECT_EQ(solution_.Weight[1], 0);
  // The marked variable: the r.m.s. against the artificial star.
  const long double artificialSigma = 1 / std::sqrt(inverseSum);
  EXPECT_TRUE(Near(solution_.ChannelSigma[1] /
                       std::sqrt(variableSigma * variableSigma + artificialSigma * artificialSigma),
                   1, 0.03));
  EXPECT_EQ(table.Channels[2].Value[1], Night(1, variableSigma, sigmas, 7).Channels[2].Value[1])
      << "the table is not changed";

  ASSERT_FALSE(LightCurve(table, settings_, solution_, {1}).Refusal);
  const long double expectedScatter =
      std::sqrt(variableSigma * variableSigma + artificialSigma * artificialSigma);
  const long double corrected = Scatter(table, 1);
  EXPECT_TRUE(Near(corrected / expectedScatter, 1, 0.03));
  // Better than against the best single comparison star.
  EXPECT_LT(corrected, std::sqrt(variableSigma * variableSigma + sigmas[0] * sigmas[0]));
}

TEST_F(WeightDeterminationTest, ThreeStarsOfKnownScatterGetTheirShares) {
  table::ObservationTable table = Night(20000, 0.01L, {0.01L, 0.02L, 0.04L}, 11);
  ASSERT_EQ(DetermineWeights(table, settings_, solution_, {1}).Status, WeightStatus::Done);
  EXPECT_TRUE(Near(solution_.Weight[2], 0.76L, 0.02L));
  EXPECT_TRUE(Near(solution_.Weight[3], 0.19L, 0.02L));
  EXPECT_TRUE(Near(solution_.Weight[4], 0.05L, 0.01L));
  EXPECT_TRUE(Near(solution_.ChannelSigma[2], 0.01L, 0.0005L));
  EXPECT_TRUE(Near(solution_.ChannelSigma[3], 0.02L, 0.001L));
  EXPECT_TRUE(Near(solution_.ChannelSigma[4], 0.04L, 0.002L));
}

TEST_F(WeightDeterminationTest, TheNumbersDoNotDependOnTheThreadCount) {
  table::ObservationTable table = Night(30000, 0.01L, {0.01L, 0.02L, 0.03L}, 5);
  ComparisonSolution one, many;
  const WeightOutcome first = DetermineWeights(table, settings_, one, {1});
  ASSERT_EQ(first.Status, WeightStatus::Done);
  const std::string lcOne = Written("star_lc.dat", [&](base::ReplacingFile& file) {
    WriteLightCurveReport(file, first.Rows, one, settings_, {1});
  });
  const WeightOutcome second = DetermineWeights(table, settings_, many, {6});
  ASSERT_EQ(second.Status, WeightStatus::Done);
  for (int j = 1; j <= 4; ++j) {
    EXPECT_EQ(one.Weight[j], many.Weight[j]);
    EXPECT_EQ(one.ChannelSigma[j], many.ChannelSigma[j]);
  }
  EXPECT_EQ(one.sig_0, many.sig_0);
  EXPECT_EQ(Written("star_lc.dat",
                    [&](base::ReplacingFile& file) {
                      WriteLightCurveReport(file, second.Rows, many, settings_, {6});
                    }),
            lcOne);
}

TEST_F(WeightDeterminationTest, TwoComparisonStarsStayAtOneHalf) {
  table::ObservationTable table = Night(5000, 0.01L, {0.01L, 0.05L}, 3);
  ASSERT_EQ(DetermineWeights(table, settings_, solution_, {1}).Status, WeightStatus::Done);
  EXPECT_TRUE(Near(solution_.Weight[2], 0.5L, 1e-15L));
  EXPECT_TRUE(Near(solution_.Weight[3], 0.5L, 1e-15L));
  EXPECT_TRUE(Near(solution_.ChannelSigma[2], solution_.ChannelSigma[3], 1e-15L));
}

// Four rows of a marked variable and two comparison stars whose numbers are exact in binary, so
// every figure of the reports follows by hand: means 12.5, 10.25, 11.25; weights 1/2 and 1/2;
// m = -0.25, 0, 0, 0.25; e = 0, 0.25, 0.25, 0.
table::ObservationTable SmallNight() {
  table::ObservationTable table = TableOf({{1, 12.0L, 10.0L, 11.0L},
                                           {2, 12.5L, 10.5L, 11.0L},
                                           {3, 13.0L, 10.0L, 11.5L},
                                           {4, 12.5L, 10.5L, 11.5L}});
  table.ChannelMark[1] = true;
  return table;
}

TEST_F(WeightDeterminationTest, ReportsOfASmallNightByteForByte) {
  table::ObservationTable table = SmallNight();
  settings_.ComparisonChannel = 2;
  settings_.ComparisonMagnitude = 10;
  const WeightOutcome outcome = DetermineWeights(table, settings_, solution_, {1});
  ASSERT_EQ(outcome.Status, WeightStatus::Done);
  EXPECT_EQ(Written("star_lc.dat",
                    [&](base::ReplacingFile& file) {
                      WriteLightCurveReport(file, outcome.Rows, solution_, settings_, {1});
                    }),
            "    1.00000 12.0000 10.0000 11.0000 -0.2500  0.0000\r\n"
            "    2.00000 12.2500 10.2500 10.7500  0.0000  0.2500\r\n"
            "    3.00000 12.7500  9.7500 11.2500  0.0000  0.2500\r\n"
            "    4.00000 12.0000 10.0000 11.0000  0.2500  0.0000\r\n");
  // Channel 3 against channel 2: differences 0, -0.5, 0.5, 0; s = sqrt(1/6).
  EXPECT_EQ(Written("star_stat.dat",
                    [&](base::ReplacingFile& file) {
                      WriteStatReport(file, outcome.Rows, solution_, settings_);
                    }),
            "1    12.25000    0.50000    0.25000\r\n"
            "2    10.00000    0.00000    0.00000\r\n"
            "3    11.00000    0.40825    0.20412\r\n");
  EXPECT_EQ(solution_.ZeroPointedMean[1], 12.25L);
  EXPECT_EQ(solution_.ZeroPointedMean[3], 11);
  EXPECT_EQ(solution_.ChannelSigma[2], 0.25L);
  EXPECT_EQ(solution_.sig_0, std::sqrt(0.125L / 4));

  const LightCurveOutcome curve = LightCurve(table, settings_, solution_, {1});
  ASSERT_FALSE(curve.Refusal);
  EXPECT_EQ(
      Written("starfin.dat",
              [&](base::ReplacingFile& file) {
                WriteFinReport(file, table, settings_, solution_, curve, {1});
              }),
      " 0.00000 0.50000 0.50000  4\r\n"
      "    1.00000  12.2500  10.2500  11.2500 10.0000  0.0000 10.2500  2 -0.2500  0.0000\r\n"
      "    2.00000  12.5000  10.5000  11.0000 10.2500  0.2500 10.2500  2  0.0000  0.2500\r\n"
      "    3.00000  13.0000  10.0000  11.5000 10.2500  0.2500 10.2500  2  0.0000  0.2500\r\n"
      "    4.00000  12.2500  10.2500  11.2500 10.5000  0.0000 10.2500  2  0.2500  0.0000\r\n");
  ApplyZeroPoint(table, settings_, solution_);
  EXPECT_EQ(table.Channels[1].Value[1], 12.0L);
  EXPECT_EQ(table.Channels[2].Value[3], 9.75L);
}

TEST_F(WeightDeterminationTest, CasesThatStopBeforeAnyReport) {
  struct Case {
    const char* Name;
    std::function<void(table::ObservationTable&, ComparisonStar&)> Prepare;
    WeightStatus Status;
    const char* Message;
  };
  const Case cases[] = {
      {"every row incomplete",
       [](table::ObservationTable& t, ComparisonStar&) {
         for (int r = 1; r <= t.RowCount; ++r) t.Channels[1 + r % 3].PointFlag[r] = 0;
       },
       WeightStatus::NoCompleteRows, NoCompleteRowsMessage},
      {"one comparison star",
       [](table::ObservationTable& t, ComparisonStar&) { t.ChannelMark[3] = true; },
       WeightStatus::SingleComparison, SingleComparisonMessage},
      {"no scatter",
       [](table::ObservationTable& t, ComparisonStar&) {
         for (int r = 1; r <= t.RowCount; ++r) {
           t.Channels[2].Value[r] = 10;
           t.Channels[3].Value[r] = 11;
         }
       },
       WeightStatus::NoScatter, NoScatterMessage},
      {"comparison above the channels",
       [](table::ObservationTable&, ComparisonStar& s) { s.ComparisonChannel = 4; },
       WeightStatus::Refused, nullptr},
  };
  for (const Case& c : cases) {
    table::ObservationTable table = SmallNight();
    ComparisonStar settings;
    c.Prepare(table, settings);
    ComparisonSolution solution;
    solution.Weight = {0, 0.125L, 0.25L, 0.625L};
    solution.ChannelMean[1] = 3;
    const WeightOutcome outcome = DetermineWeights(table, settings, solution, {1});
    EXPECT_EQ(outcome.Status, c.Status) << c.Name;
    if (c.Message) {
      EXPECT_EQ(outcome.Message, c.Message) << c.Name;
    }
    EXPECT_EQ(outcome.Rows.Count, 0) << c.Name;
    if (c.Status == WeightStatus::SingleComparison) {
      // The means and the start weights stay stored.
      EXPECT_EQ(solution.ChannelMean[1], 12.5L);
      EXPECT_EQ(solution.Weight[2], 1);
      EXPECT_EQ(solution.Weight[3], 0);
      EXPECT_EQ(solution.sig_0, 0);
    } else {
      EXPECT_EQ(solution.Weight[3], 0.625L) << c.Name;
      EXPECT_EQ(solution.ChannelMean[1], 3) << c.Name;
    }
    if (c.Status == WeightStatus::Refused) {
      EXPECT_NE(outcome.Message.find("comparison star 4 "), std::string::npos) << outcome.Message;
    }
  }
}

TEST_F(WeightDeterminationTest, AfterOneComparisonTheLightCurveSubtractsThatStar) {
  table::ObservationTable table = SmallNight();
  table.ChannelMark[3] = true;
  ASSERT_EQ(DetermineWeights(table, settings_, solution_, {1}).Status,
            WeightStatus::SingleComparison);
  ASSERT_FALSE(LightCurve(table, settings_, solution_, {1}).Refusal);
  // Channel 2 deviates by -0.25, 0.25, -0.25, 0.25 from its mean 10.25.
  const long double expected[] = {12.25L, 12.25L, 13.25L, 12.25L};
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(table.Channels[1].Value[r], expected[r - 1]) << r;
}

TEST_F(WeightDeterminationTest, ACancelledDeterminationChangesNothing) {
  table::ObservationTable table = SmallNight();
  solution_.Weight[2] = 0.125L;
  int asked = 0;
  const WeightOutcome outcome =
      DetermineWeights(table, settings_, solution_, {1}, [&](int done, int total) {
        EXPECT_EQ(total, WeightPasses);
        ++asked;
        return done < 3;
      });
  EXPECT_EQ(outcome.Status, WeightStatus::Cancelled);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(solution_.Weight[2], 0.125L);
  EXPECT_EQ(outcome.Rows.Count, 0);
}

}  // namespace
}  // namespace zet::reduction
