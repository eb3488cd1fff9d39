#include "analysis/periodogram_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fit_table.h"
#include "support/near.h"

namespace zet::analysis {
namespace {

using testing::Near;

// The times 2455000 + step i + (i^2 mod 7), i = 0..n-1: exact in doubles, so the reference
// below saw the same times.
std::vector<long double> ReferenceTimes(int n, long double step) {
  std::vector<long double> times(n);
  for (int i = 0; i < n; ++i) times[i] = 2455000 + step * i + (i * i % 7);
  return times;
}

TEST(BaluevFalseAlarm, AgreesWithAstropy) {
  // Computed once with astropy 5.2.1 (Debian's python3-astropy), for the times above relative to
  // the first, y = sin t, dy = none or 0.1 + 0.01 (i mod 5):
  // astropy.timeseries.periodograms.lombscargle._statistics.false_alarm_probability(
  //     z, fmax, t - t[0], y, dy, normalization="standard", method="baluev"),
  // the function LombScargle.false_alarm_probability calls with the top of its own grid.
  const struct {
    int N;
    long double Step;
    bool Weighted;
    long double Fmax, Theta;
    long double Astropy;
  } cases[] = {
      {60, 50, false, 5, 0.3L, 0.8742541439502478L},
      {60, 50, false, 5, 0.7L, 1.5752019872494746e-10L},
      {300, 10, false, 2, 0.1L, 0.00399430506292411L},
      {20, 150, true, 1, 0.6L, 0.9899826109434365L},
      {100, 30, false, 5, 0.4L, 1.5218113528601546e-06L},
      {1000, 3, true, 5, 0.04L, 0.00010165731379285812L},
  };
  for (const auto& c : cases) {
    auto table = MakeTable(ReferenceTimes(c.N, c.Step), {[](Real t) { return std::sin(t); }});
    FitSettings fit;
    if (c.Weighted) {
      std::vector<double> errors(c.N);
      for (int i = 0; i < c.N; ++i) errors[i] = 0.1 + 0.01 * (i % 5);
      SetErrors(table, errors);
      fit.UseSigma = true;
    }
    const TimeSpread spread = TimeSpreadOf(table, {1, c.N}, fit);
    const Real p = BaluevFalseAlarm(c.Theta, c.N, c.Fmax, spread.Variance);
    // astropy works in doubles and takes the variance as mean(t^2) - mean(t)^2.
    EXPECT_TRUE(Near(p, c.Astropy, 1e-9L * c.Astropy)) << "N " << c.N << " theta " << c.Theta;
  }
}

TEST(BaluevFalseAlarm, TheEndsOfTheRange) {
  EXPECT_EQ(BaluevFalseAlarm(1, 50, 5, 100), 0);
  EXPECT_EQ(BaluevFalseAlarm(0, 50, 5, 100), 1);
  // Three points leave no degrees of freedom for the sinusoid: nothing can be claimed.
  EXPECT_EQ(BaluevFalseAlarm(0.9L, 3, 5, 100), 1);
  FitSettings fit;
  PeriodogramSettings settings;
  settings.TrendDegree = 0;
  settings.HarmonicDegree = 1;
  EXPECT_TRUE(FalseAlarmCovers(settings, fit));
  settings.TrendDegree = 1;
  EXPECT_FALSE(FalseAlarmCovers(settings, fit));
  settings.TrendDegree = 0;
  settings.HarmonicDegree = 2;
  EXPECT_FALSE(FalseAlarmCovers(settings, fit));
  settings.HarmonicDegree = 1;
  fit.Symmetric = true;
  EXPECT_FALSE(FalseAlarmCovers(settings, fit));
}

// The peaks a whole theta array gives: the highest local maximum, and the highest one more than
// `width` steps from it.
std::pair<PeakTracker::Peak, PeakTracker::Peak> PeaksOfWhole(const std::vector<Real>& theta,
                                                             int width) {
  const int n = static_cast<int>(theta.size());
  auto isMaximum = [&](int k) {
    return (k == 0 || theta[k] > theta[k - 1]) && (k == n - 1 || theta[k] >= theta[k + 1]);
  };
  PeakTracker::Peak best, next;
  for (int k = 0; k < n; ++k)
    if (isMaximum(k) && (best.Index < 0 || theta[k] > best.Theta)) best = {k, theta[k]};
  for (int k = 0; k < n; ++k)
    if (isMaximum(k) && std::abs(k - best.Index) > width &&
        (next.Index < 0 || theta[k] > next.Theta))
      next = {k, theta[k]};
  return {best, next};
}

TEST(PeakTracker, StreamedWindowsFindWhatTheWholeArrayGives) {
  std::mt19937 random(12);
  std::uniform_real_distribution<double> noise(0, 1);
  for (int trial = 0; trial < 200; ++trial) {
    const int n = 50 + trial * 7;
    const int width = trial % 9;
    std::vector<Real> theta(n);
    // Noise with a few broad bumps, so that many maxima crowd near the highest.
    for (int k = 0; k < n; ++k)
      theta[k] = 0.3L * noise(random) + 0.5L * std::exp(-std::pow((k - n / 3.0) / 6, 2)) +
                 0.45L * std::exp(-std::pow((k - 0.8 * n) / 3, 2));
    if (trial % 5 == 0) theta[n - 1] = 2;  // the last frequency highest
    if (trial % 7 == 0) theta[0] = 2;      // or the first
    const auto [best, next] = PeaksOfWhole(theta, width);
    PeakTracker tracker(width);
    const int window = 1 + trial % 13;
    for (int first = 0; first < n; first += window)
      tracker.Add(first, std::min(window, n - first), theta.data() + first);
    EXPECT_EQ(tracker.Best().Index, best.Index) << trial;
    EXPECT_EQ(tracker.Best().Theta, best.Theta) << trial;
    EXPECT_EQ(tracker.Next().Index, next.Index) << trial;
  }
}

TEST(PeakTracker, OnePeakHasNoNext) {
  const std::vector<Real> theta = {0.1L, 0.2L, 0.5L, 0.3L, 0.2L};
  PeakTracker tracker(2);
  tracker.Add(0, 5, theta.data());
  EXPECT_EQ(tracker.Best().Index, 2);
  EXPECT_EQ(tracker.Next().Index, -1);
  EXPECT_EQ(PeakWidthSteps(100, TwoPi / 1000), 10);
  EXPECT_GT(PeakWidthSteps(0, 1), 1000000);  // a single time: no other peak can be told apart
}

TEST(Summary, LinesAndTheirMerge) {
  SummaryRow row;
  row.Index = 12;
  row.File = "dir/star 7.dat";
  row.BestPeriod = 0.731L;
  row.BestTheta = 0.5L;
  row.Points = 60;
  EXPECT_EQ(SummaryLine(row),
            "12  7.31000000000000E-0001  5.00000000000000E-0001 r r 60 r dir/star 7.dat");
  row.NextPeriod = 2;
  row.NextTheta = 0.25L;
  row.FalseAlarm = 1e-5L;
  EXPECT_EQ(SummaryLine(row),
            "12  7.31000000000000E-0001  5.00000000000000E-0001  2.00000000000000E+0000 "
            " 2.50000000000000E-0001 60  1.00000000000000E-0005 dir/star 7.dat");

  std::string error;
  const auto merged =
      MergeSummaryLines({SummaryHeader, "3 a", "1 b", SummaryHeader, "2 c", "", "10 d"}, error);
  ASSERT_TRUE(merged);
  EXPECT_EQ(*merged, (std::vector<std::string>{"1 b", "2 c", "3 a", "10 d"}));
  EXPECT_FALSE(MergeSummaryLines({"1 a", "1 b"}, error));
  EXPECT_EQ(error, "file 1 is in more than one summary");
  for (const char* bad : {"x 1", "0 a", "-2 a", "1x a"}) {
    EXPECT_FALSE(MergeSummaryLines({bad}, error)) << bad;
    EXPECT_EQ(error.rfind("not a summary line: ", 0), 0u) << bad;
  }
}

TEST(SummaryList, RecordsTheListAndTheShardAndReadsBackOnlyThatLine) {
  // FNV-1a 64 of "s1.dat\ns2.dat\n", computed apart with Python.
  const SummaryList list = SummaryListOf({"s1.dat", "s2.dat"}, 2, 3);
  EXPECT_EQ(SummaryListLine(list), "# list 2 files, names adb8b5716b351930, shard 2/3");
  const auto back = ParseSummaryListLine(SummaryListLine(list));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Count, 2);
  EXPECT_EQ(back->Digest, list.Digest);
  EXPECT_EQ(back->Shard, 2);
  EXPECT_EQ(back->Shards, 3);
  EXPECT_NE(SummaryListOf({"s2.dat", "s1.dat"}, 1, 1).Digest, list.Digest);
  for (const char* bad : {"# list 2 files, names adb8b5716b351930, shard 4/3",
                          "# list 2 files, names adb8b5716b35193, shard 1/3",
                          "# list -2 files, names adb8b5716b351930, shard 1/3",
                          "# list 2 files, names ADB8B5716B351930, shard 1/3",
                          "# list 2 files, names adb8b5716b351930, shard 1/3 ",
                          "# list 02 files, names adb8b5716b351930, shard 1/3",
                          "# list 2 files, names adb8b5716b351930, shard 01/3", SummaryHeader})
    EXPECT_FALSE(ParseSummaryListLine(bad)) << bad;
}

}  // namespace
}  // namespace zet::analysis
