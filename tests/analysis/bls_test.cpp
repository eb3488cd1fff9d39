#include "analysis/bls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "analysis/bls_reference.h"
#include "support/near.h"

namespace zet::analysis {
namespace {

using testing::Near;

ChannelPoints PointsOf(std::span<const bls_reference::Point> table) {
  ChannelPoints p;
  p.Count = static_cast<int>(table.size());
  for (const auto& point : table) {
    p.Time.push_back(point.Time);
    p.Value.push_back(point.Value);
    p.Weight.push_back(1 / (static_cast<Real>(point.Error) * point.Error));
  }
  return p;
}

PeriodogramSettings Periods(double minPeriod, double maxPeriod, int steps) {
  PeriodogramSettings settings;
  settings.MinPeriod = minPeriod;
  settings.MaxPeriod = maxPeriod;
  settings.FrequencyCount = steps;
  return settings;
}

struct AstropyCase {
  const char* Name;
  std::span<const bls_reference::Point> Points;
  std::span<const bls_reference::Best> Best;
  std::span<const double> Durations;
  double MinPeriod, MaxPeriod;
  int Steps;
  bool Magnitudes;
};

// Values from astropy's BoxLeastSquares, method "fast", objective "likelihood" (see
// bls_reference.py): a transit in fluxes with errors, eclipses in magnitudes without.
const AstropyCase AstropyCases[] = {
    {"transit", bls_reference::TransitPoints, bls_reference::TransitBest,
     bls_reference::TransitDurations, bls_reference::TransitMinPeriod,
     bls_reference::TransitMaxPeriod, bls_reference::TransitSteps, false},
    {"eclipses", bls_reference::EclipsesPoints, bls_reference::EclipsesBest,
     bls_reference::EclipsesDurations, bls_reference::EclipsesMinPeriod,
     bls_reference::EclipsesMaxPeriod, bls_reference::EclipsesSteps, true},
};

::testing::AssertionResult Relative(Real actual, Real expected, Real tolerance) {
  return Near(actual, expected, tolerance * std::fabs(expected));
}

TEST(BoxLeastSquares, AgreesWithAstropyAtEveryPeriod) {
  for (const AstropyCase& c : AstropyCases) {
    SCOPED_TRACE(c.Name);
    BlsSettings settings;
    settings.Durations.assign(c.Durations.begin(), c.Durations.end());
    settings.Magnitudes = c.Magnitudes;
    const FrequencyGrid grid = GridOf(Periods(c.MinPeriod, c.MaxPeriod, c.Steps));
    ASSERT_EQ(grid.Count, static_cast<int>(c.Best.size()));
    for (const int threads : {1, 3}) {
      const std::vector<BlsPeriod> boxes =
          BoxLeastSquares(PointsOf(c.Points), grid, settings, {threads});
      ASSERT_EQ(boxes.size(), c.Best.size());
      for (std::size_t k = 0; k < boxes.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& expected = c.Best[k];
        ASSERT_TRUE(boxes[k].Found);
        EXPECT_TRUE(Relative(boxes[k].Power, expected.Power, 1e-9));
        EXPECT_TRUE(Relative(boxes[k].Depth, expected.Depth, 1e-9));
        EXPECT_TRUE(Relative(boxes[k].DepthError, expected.DepthError, 1e-9));
        EXPECT_TRUE(Relative(boxes[k].DepthSnr, expected.DepthSnr, 1e-9));
        EXPECT_TRUE(Relative(boxes[k].Duration, expected.Duration, 1e-12));
        // Mid-times to 1e-9 of the period (a relative test of a date would allow minutes).
        EXPECT_TRUE(Near(boxes[k].MidTime, expected.MidTime, 1e-9 * c.MaxPeriod));
      }
    }
  }
}

// One period of 1.005 with bins of 0.01: the last bin of the period is [1.0, 1.005). A box
// running over the end of the period holds the points of that bin too (astropy's fast method
// loses them), so three dips, one of them in the last bin, are found as one box of three.
// A last case adds a flat point 2e9 periods later, more cycles than an int holds: the same box.
TEST(BoxLeastSquares, BoxOverTheEndOfThePeriodKeepsTheLastBin) {
  constexpr Real Period = 1.005L, Depth = 0.5L;
  for (const bool far : {false, true}) {
    SCOPED_TRACE(far ? "a point 2e9 periods later" : "");
    ChannelPoints p;
    auto add = [&](Real t, Real v) {
      p.Time.push_back(t);
      p.Value.push_back(v);
      p.Weight.push_back(1);
      ++p.Count;
    };
    add(100, 1 - Depth);  // phase 0, the earliest time
    add(100 + 3 * Period + 0.002L, 1 - Depth);
    add(100 + 5 * Period + 1.001L, 1 - Depth);  // the last bin
    for (int i = 0; i < 40; ++i) add(100 + (i % 7) * Period + 0.3L + 0.012L * i, 1);
    if (far) add(100 + 2e9L * Period + 0.5L, 1);
    BlsSettings settings;
    settings.Durations = {0.1L};
    settings.Magnitudes = false;
    const FrequencyGrid grid{TwoPi / Period, 0, 1};
    const std::vector<BlsPeriod> boxes = BoxLeastSquares(p, grid, settings, {1});
    ASSERT_EQ(boxes.size(), 1u);
    ASSERT_TRUE(boxes[0].Found);
    EXPECT_TRUE(Near(boxes[0].Depth, Depth, 1e-15L));
    // 0.5 ivar_in depth^2 with all three dips in the box.
    EXPECT_TRUE(Near(boxes[0].Power, 0.5L * 3 * Depth * Depth, 1e-14L));
    EXPECT_TRUE(Near(boxes[0].Duration, 0.1L, 1e-15L));
    // The first box that holds all three: bins 93 to 101 and the first again, from 0.92.
    EXPECT_TRUE(Near(boxes[0].MidTime, 100 + 0.97L, 1e-9L));
  }
}

TEST(BoxLeastSquares, RefusesDurationsThatDoNotFitTheGrid) {
  struct Case {
    std::vector<Real> Durations;
    bool Refused;
  };
  const Case cases[] = {
      {{0.05L, 0.1L}, false}, {{}, true},      {{0.05L, -0.1L}, true},
      {{0.05L, 2}, true},     {{1e-9L}, true}, {{0.5L}, false},
  };
  for (const Case& c : cases) {
    BlsSettings settings;
    settings.Durations = c.Durations;
    EXPECT_EQ(!BlsRefusal(settings, 0.5L, 10).empty(), c.Refused)
        << (c.Durations.empty() ? 0.0 : static_cast<double>(c.Durations.back()));
  }
}

TEST(BoxLeastSquares, PointsWithoutASecondSideFindNoBox) {
  ChannelPoints p;
  p.Count = 1;
  p.Time = {5};
  p.Value = {1};
  p.Weight = {1};
  BlsSettings settings;
  settings.Durations = {0.1L};
  const std::vector<BlsPeriod> boxes = BoxLeastSquares(p, {TwoPi, 0, 2}, settings, {1});
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_FALSE(boxes[0].Found);
  EXPECT_FALSE(boxes[1].Found);
}

}  // namespace
}  // namespace zet::analysis
