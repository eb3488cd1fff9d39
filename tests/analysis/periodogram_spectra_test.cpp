#include "analysis/periodogram_spectra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/multisine_fit.h"

namespace zet::analysis {
namespace {

// Regular sampling every dt puts the window's aliases at the multiples of 1/dt, where it is 1;
// everything else is a sidelobe well below.
TEST(SpectralWindowPeaks, RegularSamplingHasItsAliasesAtTheSamplingFrequency) {
  struct Case {
    double Step;
    int Points;
    double FMin, Df;
    int Count;
    std::vector<double> Aliases;
  };
  const Case cases[] = {
      {0.1, 200, 2, 0.01, 2301, {10, 20}},
      {0.25, 400, 0.5, 0.005, 2400, {4, 8, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Step);
    std::vector<double> times(c.Points);
    for (int i = 0; i < c.Points; ++i) times[i] = i * c.Step;
    const std::vector<double> window = SpectralWindow(times, c.FMin, c.Df, c.Count, {3});
    const double span = times.back();
    const std::vector<WindowPeak> peaks = HighestWindowPeaks(window, c.FMin, c.Df, span, 5);
    ASSERT_EQ(peaks.size(), 5u);
    // The aliases are equally high: their order among themselves is the rounding's.
    std::vector<WindowPeak> aliases(peaks.begin(), peaks.begin() + c.Aliases.size());
    std::sort(aliases.begin(), aliases.end(),
              [](const WindowPeak& a, const WindowPeak& b) { return a.Frequency < b.Frequency; });
    for (std::size_t j = 0; j < c.Aliases.size(); ++j) {
      EXPECT_NEAR(aliases[j].Frequency, c.Aliases[j], 1e-9) << j;
      EXPECT_NEAR(aliases[j].Amplitude, 1, 1e-9) << j;
    }
    // The first sidelobe of a sampling of N points is about 2 / (3 pi) of the central peak.
    EXPECT_LT(peaks[c.Aliases.size()].Amplitude, 0.25);
    for (std::size_t j = 1; j < peaks.size(); ++j)
      EXPECT_GE(peaks[j - 1].Amplitude, peaks[j].Amplitude);
  }
}

TEST(SpectralWindowPeaks, TheCentralPeakAndTheEnds) {
  // A slope down from the grid's first frequency: that end is a maximum; the rise near 0 lies
  // inside the central peak and is left out.
  const std::vector<double> window = {0.9, 0.5, 0.2, 0.3, 0.1, 0.15};
  const std::vector<WindowPeak> all = HighestWindowPeaks(window, 1, 1, 1, 9);
  ASSERT_EQ(all.size(), 2u);  // frequencies 1 and 2 are within 1.5 / span
  EXPECT_EQ(all[0].Frequency, 4);
  EXPECT_EQ(all[1].Frequency, 6);
  const std::vector<WindowPeak> wide = HighestWindowPeaks(window, 1, 1, 10, 1);
  ASSERT_EQ(wide.size(), 1u);
  EXPECT_EQ(wide[0].Frequency, 1);
  EXPECT_EQ(WindowPeakText({4, 0.25}),
            "spectral window peak: frequency 4, period 0.25, amplitude 0.25");
}

TEST(SemiAmplitude, FromThetaAndTheTrendOnlyResidualSum) {
  // 100 points of 0.3 sin: S0 = 100 x 0.3^2 / 2 = 4.5, all of it explained at the peak.
  EXPECT_NEAR(static_cast<double>(SemiAmplitude(1, 4.5L, 100)), 0.3, 1e-15);
  EXPECT_NEAR(static_cast<double>(SemiAmplitude(0.25L, 4.5L, 100)), 0.15, 1e-15);
  EXPECT_EQ(SemiAmplitude(-1e-3L, 4.5L, 100), 0);
  EXPECT_EQ(SemiAmplitude(0.5L, 4.5L, 0), 0);
}

TEST(SemiAmplitude, LineHoldsThetaAndAmplitudePerChannel) {
  std::string line;
  AmplitudeLine(line, 2, {{0.25L}, {0.5L}}, 0, {true, false}, {4.5L, 1}, {100, 1});
  EXPECT_EQ(line,
            " 2.00000000000000E+0000  2.50000000000000E-0001  1.50000000000000E-0001 r r\r\n");
}

}  // namespace
}  // namespace zet::analysis
