#include "analysis/kwee_van_woerden.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/timing_run.h"
#include "simulated_eclipse.h"
#include "support/near.h"
#include "support/one_channel_table.h"

namespace zet::analysis {
namespace {

using zet::testing::Near;

class SymmetryOnEclipses : public ::testing::TestWithParam<reference::EclipseCase> {};

// The independent numpy implementation of timing_reference.py on the same points, and the true
// minimum within three of the quoted errors.
TEST_P(SymmetryOnEclipses, AgreesWithTheReferenceAndFindsTheMinimum) {
  const reference::EclipseCase& c = GetParam();
  const testing::Eclipse e = testing::Simulate(c);
  const std::optional<KweeVanWoerden> timed = TimeBySymmetry(e.Times, e.Values);
  ASSERT_TRUE(timed) << c.Name;
  EXPECT_TRUE(Near(timed->Time, c.Time, 2e-9L)) << c.Name;
  // The error is a small difference of the trial sums: numpy has it in double precision.
  EXPECT_TRUE(Near(timed->Sigma, c.Sigma, 1e-5L * c.Sigma)) << c.Name;
  EXPECT_EQ(timed->Points, c.Used) << c.Name;
  EXPECT_EQ(timed->Pairs, c.Pairs) << c.Name;
  EXPECT_TRUE(Near(timed->Time, c.Minimum, 3 * timed->Sigma)) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Simulated, SymmetryOnEclipses, ::testing::ValuesIn(reference::Eclipses),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(TimeBySymmetry, ANoiselessSymmetricDipIsTimedExactly) {
  std::vector<Real> t, y;
  for (int i = 0; i < 41; ++i) {
    t.push_back(100 + i * 0.01L);
    const Real x = t.back() - 100.2L;
    y.push_back(5 + x * x);
  }
  const std::optional<KweeVanWoerden> timed = TimeBySymmetry(t, y);
  ASSERT_TRUE(timed);
  EXPECT_TRUE(Near(timed->Time, 100.2L, 1e-12L));
  EXPECT_TRUE(Near(timed->Sigma, 0, 1e-9L));
}

// Cases with no time of symmetry: too few points, a ramp whose sums are the same at every trial
// time, a flat line.
TEST(TimeBySymmetry, RefusesWhatHasNoTimeOfSymmetry) {
  struct Case {
    const char* Name;
    int Points;
    Real Slope;
    Real Curvature;
  };
  const Case cases[] = {{"four points", 4, 0, 1}, {"a ramp", 30, 0.5L, 0}, {"flat", 30, 0, 0}};
  for (const Case& c : cases) {
    std::vector<Real> t, y;
    for (int i = 0; i < c.Points; ++i) {
      t.push_back(i * 0.1L);
      y.push_back(c.Slope * t.back() + c.Curvature * (t.back() - 0.15L) * (t.back() - 0.15L));
    }
    EXPECT_FALSE(TimeBySymmetry(t, y)) << c.Name;
  }
}

}  // namespace
}  // namespace zet::analysis

namespace zet::analysis {
namespace {

// The same simulated eclipses by the local polynomials of "Choose best local fit" (through the
// window timing of both methods). The symmetry method finds the true minimum within three of its
// errors; a polynomial of degree 7 or less follows the Gaussian dip over the whole window only
// roughly, so its time may be off by more than its error says: within 0.0005 d.
TEST(TimeWindowsOnEclipses, BothMethodsFindTheKnownMinima) {
  for (const reference::EclipseCase& c : reference::Eclipses) {
    const testing::Eclipse e = testing::Simulate(c);
    const table::ObservationTable table = zet::testing::OneChannel(e.Times, e.Values);
    TimingWindow window;
    window.Rows = {1, table.RowCount};
    window.Kind = TimingKind::Primary;
    TimingRunRequest request;
    request.Local.Elements = MakePhaseElements(1, c.Minimum, 0);
    Timing timed[2];
    for (const TimingMethod method : {TimingMethod::Polynomial, TimingMethod::Kvw}) {
      request.Method = method;
      const std::vector<WindowTiming> run = TimeWindows(table, {window}, request, {}, {1});
      ASSERT_TRUE(run[0].Timed) << c.Name << " " << MethodName(method);
      timed[method == TimingMethod::Kvw] = *run[0].Timed;
      const Timing& t = *run[0].Timed;
      EXPECT_EQ(t.Kind, TimingKind::Primary) << c.Name;
      EXPECT_EQ(t.Epoch, 0) << c.Name;
      const Real bound =
          method == TimingMethod::Kvw ? 3 * t.Error : std::max<Real>(3 * t.Error, 0.0005L);
      EXPECT_TRUE(Near(t.OMinusC, 0, bound)) << c.Name << " " << MethodName(method);
    }
    EXPECT_EQ(timed[1].Time, TimeBySymmetry(e.Times, e.Values)->Time) << c.Name;
    EXPECT_TRUE(Near(timed[0].Time, timed[1].Time,
                     3 * std::hypot(timed[0].Error, timed[1].Error) + 0.0005L))
        << c.Name;
  }
}

}  // namespace
}  // namespace zet::analysis
