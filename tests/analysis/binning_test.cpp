#include "analysis/binning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fit_table.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::analysis {
namespace {

using zet::testing::Near;

// A table of one channel; NaN marks an absent point.
table::ObservationTable Channel(const std::vector<Real>& times, const std::vector<Real>& values) {
  table::ObservationTable table = MakeTable(times, {[](Real) { return 0.0L; }});
  for (int r = 1; r <= table.RowCount; ++r) {
    const Real v = values[r - 1];
    table.Channels[1].Value[r] = std::isnan(v) ? 0 : v;
    table.SetPresent(r, 1, !std::isnan(v));
  }
  return table;
}

struct Cut {
  int First, Last, Count;
  bool operator==(const Cut&) const = default;
};

struct GroupCase {
  const char* Name;
  std::vector<Real> Times;
  std::vector<bool> Present;
  int Points;
  Real Interval;
  std::vector<Cut> Expected;
};

const GroupCase GroupCases[] = {
    // The step of exactly I ends the group; being above 0.3 its row joins no group.
    {"step equal to I ends the group",
     {0, 0.1L, 0.2L, 0.7L, 0.8L, 0.9L},
     {},
     8,
     0.5L,
     {{1, 3, 3}, {5, 6, 2}}},
    // A full group hands its ending row to the next group when the step is small.
    {"full groups follow on",
     {0, 0.1L, 0.2L, 0.3L, 0.4L, 0.5L, 0.6L, 0.7L, 0.8L, 0.9L},
     {},
     4,
     0.5L,
     {{1, 4, 4}, {5, 8, 4}, {9, 10, 2}}},
    // A full group whose ending row follows a step above 0.3 (below I) passes that row over.
    {"step above 0.3 after a full group",
     {0, 0.1L, 0.2L, 0.6L, 0.7L, 0.8L},
     {},
     3,
     0.5L,
     {{1, 3, 3}, {5, 6, 2}}},
    // I below 0.3: a step between I and 0.3 would stall the scan; its row is passed over.
    {"stall case passes the row over",
     {0, 0.1L, 0.35L, 0.45L, 0.55L, 0.8L, 0.9L},
     {},
     8,
     0.2L,
     {{1, 2, 2}, {4, 5, 2}}},
    {"step exactly 0.3 with I = 0.3",
     {0, 0.1L, 0.4L, 0.5L, 0.6L},
     {},
     8,
     0.3L,
     {{1, 2, 2}, {4, 5, 2}}},
    // A step of exactly 0.3 below I: the full group's ending row starts the next one.
    {"step exactly 0.3 after a full group",
     {0, 0, 0.3L, 0.3L},
     {},
     2,
     0.5L,
     {{1, 2, 2}, {3, 4, 2}}},
    // Absent points are taken and passed; only present ones count.
    {"absent points count for nothing",
     {0, 0.1L, 0.2L, 0.3L, 0.4L},
     {true, false, true, true, true},
     2,
     0.5L,
     {{1, 3, 2}, {4, 5, 2}}},
    {"single points are neither drawn nor written", {0, 1, 2, 3}, {}, 8, 0.5L, {}},
    {"two points at most one", {0, 0.1L, 0.2L}, {}, 1, 0.5L, {}},
};

TEST(RunningMeanGroups, CutTheTableAsTheRulesSay) {
  for (const GroupCase& c : GroupCases) {
    std::vector<Real> values;
    for (std::size_t i = 0; i < c.Times.size(); ++i)
      values.push_back(c.Present.empty() || c.Present[i] ? Real(i + 1) : NAN);
    const table::ObservationTable table = Channel(c.Times, values);
    std::vector<Cut> cuts;
    for (const RunningMeanGroup& g : RunningMeanGroups(table, 1, c.Points, c.Interval))
      cuts.push_back({g.FirstRow, g.LastRow, g.Count});
    EXPECT_EQ(cuts, c.Expected) << c.Name;
  }
}

TEST(RunningMeanGroups, MeanAndErrorOfTheGroup) {
  const table::ObservationTable table = Channel({0, 0.1L, 0.2L, 0.3L}, {1, 2, 3, 4});
  const auto groups = RunningMeanGroups(table, 1, 8, 0.5L);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_TRUE(Near(groups[0].Mean(), 2.5L, 1e-15L));
  EXPECT_TRUE(Near(groups[0].Sum, 10, 1e-15L));
  // Taken from the first value 1: deviations 0, 1, 2, 3.
  EXPECT_TRUE(Near(groups[0].ShiftedSquareSum, 14, 1e-15L));
  // (30/4 - 6.25)/3 = 5/12.
  EXPECT_TRUE(Near(groups[0].MeanError(), std::sqrt(5.0L / 12), 1e-15L));

  // Equal values: the variance rounds to about 0 and never to the root of a negative.
  const table::ObservationTable flat = Channel({0, 0.1L, 0.2L}, {0.1L, 0.1L, 0.1L});
  const auto same = RunningMeanGroups(flat, 1, 8, 0.5L);
  ASSERT_EQ(same.size(), 1u);
  EXPECT_FALSE(std::isnan(static_cast<double>(same[0].MeanError())));
  EXPECT_TRUE(Near(same[0].MeanError(), 0, 1e-9L));
}

TEST(RunningMeanGroups, NothingForAMissingChannelOrBadSettings) {
  const table::ObservationTable table = Channel({0, 0.1L, 0.2L}, {1, 2, 3});
  EXPECT_TRUE(RunningMeanGroups(table, 2, 8, 0.5L).empty());
  EXPECT_TRUE(RunningMeanGroups(table, 0, 8, 0.5L).empty());
  EXPECT_TRUE(RunningMeanGroups(table, 1, 8, 0).empty());
  EXPECT_TRUE(RunningMeanGroups(table, 1, 8, NAN).empty());
  EXPECT_EQ(RunningMeanGroups(table, 1, 8, 0.5L).size(), 1u);
}

TEST(LineIntervalFits, AStraightLineGivesItsSlopeAndIntercept) {
  // v = 3 + 2 t over t = 0..10 in steps of 1/8; five intervals of width 2.
  const table::ObservationTable table =
      MakeTable(EvenTimes(81, 0, 0.125L), {[](Real t) { return 3 + 2 * t; }});
  const auto fits = LineIntervalFits(table, 1, 5, false);
  ASSERT_EQ(fits.size(), 5u);
  for (int k = 1; k <= 5; ++k) {
    const LineInterval& f = fits[k - 1];
    EXPECT_EQ(f.Index, k);
    EXPECT_TRUE(Near(f.Left, 2 * (k - 1), 1e-15L));
    EXPECT_TRUE(Near(f.Right, 2 * k, 1e-15L));
    EXPECT_TRUE(Near(f.Centre, 2 * k - 1, 1e-15L));
    EXPECT_TRUE(Near(f.Slope, 2, 1e-12L)) << k;
    EXPECT_TRUE(Near(f.Intercept, 3 + 2 * f.Centre, 1e-12L)) << k;
    EXPECT_TRUE(Near(f.ValueAt(f.Right), 3 + 2 * f.Right, 1e-12L));
    EXPECT_TRUE(Near(f.ValueAt(f.Left), 3 + 2 * f.Left, 1e-12L));
    EXPECT_TRUE(Near(f.Sigma, 0, 1e-9L));
    EXPECT_EQ(f.Count, 16) << k;  // t = 2k-2 .. 2k - 1/8; the last row t = 10 is in none
    EXPECT_EQ(f.FirstRow, 16 * (k - 1) + 1);
    EXPECT_EQ(f.LastRow, 16 * k);
  }
}

// Phase range, two intervals: the first is [-0.5, 0.5) with centre 0.
table::ObservationTable ThreePoints(Real v1, Real v2, Real v3) {
  return Channel({-0.25L, 0, 0.25L, 0.9L}, {v1, v2, v3, 5});
}

TEST(LineIntervalFits, TheLineStandsWhileItsInterceptErrorIsBelowTheMeans) {
  const auto fits = LineIntervalFits(ThreePoints(1, 2, 3.2L), 1, 2, true);
  ASSERT_EQ(fits.size(), 1u);  // the second interval holds one point
  const LineInterval& f = fits[0];
  EXPECT_TRUE(Near(f.Left, -0.5L, 1e-18L));
  EXPECT_TRUE(Near(f.Right, 0.5L, 1e-18L));
  EXPECT_TRUE(Near(f.Centre, 0, 1e-18L));
  EXPECT_TRUE(Near(f.Slope, 4.4L, 1e-15L));
  EXPECT_TRUE(Near(f.Intercept, 6.2L / 3, 1e-15L));
  // Residuals 1/30, -2/30, 1/30: SSR = 1/150; VA = SSR/(n-2) * Sxx/(n Sxx) = 1/450.
  EXPECT_TRUE(Near(f.Sigma, std::sqrt(1.0L / 450), 1e-15L));
  EXPECT_TRUE(Near(f.PlainMean(), 6.2L / 3, 1e-15L));
}

TEST(LineIntervalFits, AnInterceptErrorAboveTheMeansGivesThePlainMean) {
  // SSR = 1.5, VA = 0.5; Vm = 2/(2*3) = 1/3 < VA.
  const auto fits = LineIntervalFits(ThreePoints(1, 3, 2), 1, 2, true);
  ASSERT_EQ(fits.size(), 1u);
  const LineInterval& f = fits[0];
  EXPECT_EQ(f.Slope, 0);
  EXPECT_TRUE(Near(f.Intercept, 2, 1e-15L));
  EXPECT_TRUE(Near(f.ValueAt(f.Left), 2, 1e-15L));
  EXPECT_TRUE(Near(f.ValueAt(f.Right), 2, 1e-15L));
  EXPECT_TRUE(Near(f.Sigma, std::sqrt(1.0L / 3), 1e-15L));
}

TEST(LineIntervalFits, TwoPointsGiveTheLineThroughBothWithoutError) {
  const auto fits = LineIntervalFits(Channel({-0.25L, 0.25L, 0.9L}, {1, 3, 5}), 1, 2, true);
  ASSERT_EQ(fits.size(), 1u);
  EXPECT_TRUE(Near(fits[0].Slope, 4, 1e-15L));
  EXPECT_TRUE(Near(fits[0].Intercept, 2, 1e-15L));
  EXPECT_EQ(fits[0].Sigma, 0);
  EXPECT_EQ(fits[0].Count, 2);
}

TEST(LineIntervalFits, EqualTimesGiveThePlainMean) {
  // x has no spread: D = 0, the slope is 0 and the intercept has no error of its own.
  const auto fits = LineIntervalFits(Channel({0, 0, 0, 1}, {1, 2, 6, 0}), 1, 1, false);
  ASSERT_EQ(fits.size(), 1u);
  EXPECT_EQ(fits[0].Slope, 0);
  EXPECT_TRUE(Near(fits[0].Intercept, 3, 1e-15L));
  EXPECT_TRUE(Near(fits[0].Sigma, std::sqrt(14.0L / 6), 1e-15L));
}

// The rule as written: one running row index, interval k takes rows while Time < b_k.
std::vector<std::pair<int, int>> LiteralIntervals(const table::ObservationTable& table, int K) {
  std::vector<std::pair<int, int>> out;
  const Real t1 = table.Time[1], span = table.Time[table.RowCount] - t1;
  int r = 1;
  for (int k = 1; k <= K; ++k) {
    const Real b = k == K ? table.Time[table.RowCount] : t1 + span * k / K;
    int n = 0;
    while (r <= table.RowCount && table.Time[r] < b) {
      n += table.Present(r, 1);
      ++r;
    }
    if (n > 1) out.push_back({k, n});
  }
  return out;
}

TEST(LineIntervalFits, ManyIntervalsAsTheRunningIndexFillsThem) {
  // Uneven times with clusters and gaps; intervals from a few to many more than rows.
  std::vector<Real> times, values;
  Real t = 2455000.1L;
  for (int i = 0; i < 400; ++i) {
    t += (i % 37 == 0) ? 3.7L : (i % 5 == 0 ? 0.0L : 0.0137L * (1 + i % 3));
    times.push_back(t);
    values.push_back(i % 11 == 0 ? NAN : std::sin(Real(i)));
  }
  const table::ObservationTable table = Channel(times, values);
  for (int K : {1, 3, 90, 1000, 77777, 2000000}) {
    std::vector<std::pair<int, int>> got;
    for (const LineInterval& f : LineIntervalFits(table, 1, K, false))
      got.push_back({f.Index, f.Count});
    EXPECT_EQ(got, LiteralIntervals(table, K)) << K;
  }
  // A stored 0 stands for 90.
  EXPECT_EQ(LineIntervalFits(table, 1, 0, false).size(),
            LineIntervalFits(table, 1, 90, false).size());
}

TEST(LineIntervalFits, TheLastRowIsInNoFit) {
  const auto fits = LineIntervalFits(Channel({0, 1, 2}, {1, 2, 3}), 1, 1, false);
  ASSERT_EQ(fits.size(), 1u);
  EXPECT_EQ(fits[0].LastRow, 2);
  EXPECT_TRUE(LineIntervalFits(Channel({0, 2}, {1, 2}), 1, 1, false).empty());
}

// The last edge is the last time itself, for any span and count: the last row joins no fit even
// where t1 + span K / K rounds above tN.
TEST(LineIntervalFits, TheLastRowStaysOutForEverySpanAndCount) {
  std::uint64_t state = 12345;
  auto uniform = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<Real>(state >> 11) / static_cast<Real>(1ull << 53);
  };
  int checked = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    const Real t1 = uniform() * 0.01L;
    const Real tN = t1 + 0.001L + uniform() * 10;
    std::vector<Real> times{t1, t1 + (tN - t1) * 0.3L, t1 + (tN - t1) * 0.99L, tN};
    const int K = 1 + static_cast<int>(uniform() * 7);
    for (const LineInterval& f :
         LineIntervalFits(Channel(times, {1, 2, 3, 9}), 1, K, false)) {
      EXPECT_LT(f.LastRow, 4) << "t1 " << static_cast<double>(t1) << " tN "
                              << static_cast<double>(tN) << " K " << K;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

// The largest count of intervals is taken as given and the scan still ends.
TEST(LineIntervalFits, TheLargestCountEnds) {
  const auto fits =
      LineIntervalFits(Channel({0, 1e-12L, 0.5L, 1}, {1, 2, 3, 4}), 1, 2147483647, false);
  for (const LineInterval& f : fits) EXPECT_EQ(f.Count, 2);
}

// A large common offset (Julian dates, counts) leaves the sigma as the scatter gives it.
TEST(RunningMeanGroups, AnOffsetDoesNotChangeTheError) {
  std::vector<Real> times, scatter, offset;
  for (int i = 0; i < 10; ++i) {
    times.push_back(i * 0.01L);
    const Real d = ((i * 7919) % 11 - 5) * 1e-4L;
    scatter.push_back(d);
    offset.push_back(2450000.5L + d);
  }
  const auto plain = RunningMeanGroups(Channel(times, scatter), 1, 10, 0.1L);
  const auto shifted = RunningMeanGroups(Channel(times, offset), 1, 10, 0.1L);
  ASSERT_EQ(plain.size(), 1u);
  ASSERT_EQ(shifted.size(), 1u);
  EXPECT_GT(plain[0].MeanError(), 0);
  EXPECT_TRUE(Near(shifted[0].MeanError(), plain[0].MeanError(), 1e-9L));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(BinningFiles, SaveHistogramWritesTheGroupsOfChannelOne) {
  zet::testing::TempDir dir;
  // One group of four, then a point after a gap, then a group of two.
  const table::ObservationTable table =
      Channel({0, 0.125L, 0.25L, 0.375L, 2, 2.125L, 2.25L}, {1, 2, 3, 4, 9, 5, 5});
  WriteRunningMeans(dir / "h.dat", table, 8, 0.5L);
  EXPECT_EQ(ReadFile(dir / "h.dat"),
            " 1.87500000000000E-0001  2.50000000000000E+0000  6.45497224367903E-0001"
            "  1.29099444873581E+0000  3.75000000000000E-0001\r\n"
            " 2.18750000000000E+0000  5.00000000000000E+0000  0.00000000000000E+0000"
            "  0.00000000000000E+0000  1.25000000000000E-0001\r\n");
}

TEST(BinningFiles, SaveLineWritesTheFittedIntervalsOfChannelOne) {
  zet::testing::TempDir dir;
  WriteLineIntervals(dir / "l.dat", ThreePoints(1, 3, 2), 2, true);
  EXPECT_EQ(ReadFile(dir / "l.dat"),
            " 0.00000000000000E+0000  2.00000000000000E+0000  5.77350269189626E-0001"
            "  2.00000000000000E+0000  2.00000000000000E+0000  0.00000000000000E+0000 3\r\n");
}

struct FieldCase {
  RunningMeanFields Typed;
  bool Accepted;
  int Points;
  double Interval;
  const char* Shown;
};

TEST(RunningMeanDialogRules, AcceptOnlyACountAboveOneAndAPositiveInterval) {
  const FieldCase cases[] = {
      {{"8", "0.5"}, true, 8, 0.5, "0.5"},      {{"8", "0,5"}, true, 8, 0.5, "0.5"},
      {{" 3 ", "1.25"}, true, 3, 1.25, "1.25"}, {{"2", "1e-2"}, true, 2, 0.01, "1e-2"},
      {{"1", "0.5"}, false, 0, 0, "0.5"},       {{"8", "0"}, false, 0, 0, "0"},
      {{"8", "-1"}, false, 0, 0, "-1"},         {{"8.5", "0.5"}, false, 0, 0, "0.5"},
      {{"8", "0.5x"}, false, 0, 0, "0.5x"},     {{"", "0.5"}, false, 0, 0, "0.5"},
  };
  for (const FieldCase& c : cases) {
    const auto parsed = ParseRunningMeanFields(c.Typed, '.');
    const auto* accepted = std::get_if<RunningMeanAccepted>(&parsed);
    EXPECT_EQ(accepted != nullptr, c.Accepted) << c.Typed.Points << " " << c.Typed.Interval;
    if (accepted) {
      EXPECT_EQ(accepted->Points, c.Points);
      EXPECT_EQ(accepted->Interval, static_cast<Real>(c.Interval));
      EXPECT_EQ(accepted->Shown.Interval, c.Shown);
    } else {
      EXPECT_EQ(std::get<RunningMeanRefused>(parsed).Shown.Interval, c.Shown);
    }
  }
  // The decimal points become the separator in use, and the interval is a double.
  const auto comma = ParseRunningMeanFields({"4", "0.1"}, ',');
  ASSERT_TRUE(std::holds_alternative<RunningMeanAccepted>(comma));
  EXPECT_EQ(std::get<RunningMeanAccepted>(comma).Shown.Interval, "0,1");
  EXPECT_EQ(std::get<RunningMeanAccepted>(comma).Interval, static_cast<Real>(0.1));
  EXPECT_NE(std::get<RunningMeanAccepted>(comma).Interval, 0.1L);
  EXPECT_EQ(RunningMeanFieldsOf(8, 0.5L, ',').Interval, "0,5");
  EXPECT_EQ(RunningMeanFieldsOf(8, 0.5L, ',').Points, "8");
}

// Each field the dialog shows, typed, accepted, written to zet.ini and read back shows the same
// text.
TEST(RunningMeansFieldTable, EveryShownFieldGoesFromItsTextThroughZetIniBack) {
  zet::testing::TempDir dir;
  const std::string file = dir / "zet.ini";
  for (const table::RunningMeansField& field : table::RunningMeansFieldTable()) {
    if (!field.Text) continue;
    table::SessionSettings::RunningMeanValues probe;
    const std::string text = std::holds_alternative<int*>(field.Of(probe)) ? "5" : "0.375";
    RunningMeanFields typed = RunningMeanFieldsOf(8, 0.5L, '.');
    field.Text(typed) = text;
    const auto parsed = ParseRunningMeanFields(typed, '.');
    ASSERT_TRUE(std::holds_alternative<RunningMeanAccepted>(parsed)) << field.Label;
    const RunningMeanAccepted& accepted = std::get<RunningMeanAccepted>(parsed);
    table::SessionSettings session;
    session.RunningMeans.Points = accepted.Points;
    session.RunningMeans.Interval = accepted.Interval;
    table::saveini(file, session);
    table::SessionSettings read;
    table::loadini(file, read);
    RunningMeanFields shown =
        RunningMeanFieldsOf(read.RunningMeans.Points, read.RunningMeans.Interval, '.');
    EXPECT_EQ(field.Text(shown), text) << field.Label;
    EXPECT_EQ(read.RunningMeans.Points, accepted.Points) << field.Label;
    EXPECT_EQ(read.RunningMeans.Interval, accepted.Interval) << field.Label;
  }
}

TEST(LineIntervalDialogRules, AcceptOnlyAPositiveInteger) {
  int count = 7;
  EXPECT_TRUE(ParseLineIntervalCount("90", count));
  EXPECT_EQ(count, 90);
  for (const char* refused : {"0", "-3", "2.5", "", "x"}) {
    EXPECT_FALSE(ParseLineIntervalCount(refused, count)) << refused;
    EXPECT_EQ(count, 90);
  }
}

}  // namespace
}  // namespace zet::analysis
