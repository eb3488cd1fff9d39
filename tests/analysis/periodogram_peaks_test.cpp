#include "analysis/periodogram_peaks.h"

#include <gtest/gtest.h>

namespace zet::analysis {
namespace {

TEST(HighestPeaks, LocalMaximaHighestFirst) {
  const struct Case {
    std::vector<base::Real> Theta;
    int Count;
    std::vector<base::Real> Frequencies;  // of the peaks, highest first
  } cases[] = {
      {{1, 3, 2, 5, 4, 4, 6}, 10, {6, 3, 1}},  // the rising end counts
      {{1, 3, 2, 5, 4, 4, 6}, 2, {6, 3}},
      {{5, 5, 5, 1}, 10, {0}},  // a plateau once, at its first point
      {{1, 2, 2, 1, 3}, 10, {4, 1}},
      {{2}, 10, {}},  // one point is no peak
      {{}, 10, {}},
  };
  for (const Case& c : cases) {
    PeriodogramCurve curve;
    for (std::size_t k = 0; k < c.Theta.size(); ++k) {
      curve.Frequency.push_back(static_cast<base::Real>(k));
      curve.Theta.push_back(c.Theta[k]);
    }
    const std::vector<PeriodogramPeak> peaks = HighestPeaks(curve, c.Count);
    ASSERT_EQ(peaks.size(), c.Frequencies.size()) << c.Theta.size() << " " << c.Count;
    for (std::size_t i = 0; i < peaks.size(); ++i) {
      EXPECT_EQ(peaks[i].Frequency, c.Frequencies[i]) << i;
      EXPECT_EQ(peaks[i].Theta, c.Theta[static_cast<std::size_t>(c.Frequencies[i])]) << i;
    }
  }
  EXPECT_EQ((PeriodogramPeak{4, 1}).Period(), 0.25L);
}

TEST(CurveByPeriod, PeriodsAscendingWithTheirThetaAndTheSamePeaks) {
  const PeriodogramCurve curve{{0, 0.5L, 1, 2, 4}, {0.9L, 0.1L, 0.7L, 0.2L, 0.3L}};
  const PeriodogramCurve byPeriod = CurveByPeriod(curve);
  ASSERT_EQ(byPeriod.Frequency.size(), 4u);  // frequency 0 has no period
  const base::Real periods[] = {0.25L, 0.5L, 1, 2};
  const base::Real theta[] = {0.3L, 0.2L, 0.7L, 0.1L};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(byPeriod.Frequency[k], periods[k]) << k;
    EXPECT_EQ(byPeriod.Theta[k], theta[k]) << k;
  }
  const std::vector<PeriodogramPeak> peaks = HighestPeaks(byPeriod, 1);
  ASSERT_EQ(peaks.size(), 1u);
  EXPECT_EQ(peaks[0].Frequency, 1);  // the period of frequency 1
}

}  // namespace
}  // namespace zet::analysis
