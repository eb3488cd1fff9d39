#include "analysis/extremum_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "analysis/extremum_search.h"
#include "analysis/fit_settings.h"
#include "fit_table.h"

namespace zet::analysis {
namespace {

// A reproducible uniform number in -0.5..0.5.
struct Noise {
  std::uint64_t State;
  Real operator()() {
    State = State * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<Real>(State >> 11) / static_cast<Real>(1ull << 53) - 0.5L;
  }
};

::testing::AssertionResult SameCandidates(const std::vector<ExtremumCandidate>& a,
                                          const std::vector<ExtremumCandidate>& b) {
  if (a.size() != b.size())
    return ::testing::AssertionFailure() << a.size() << " candidates against " << b.size();
  for (std::size_t k = 0; k < a.size(); ++k) {
    const ExtremumCandidate &x = a[k], &y = b[k];
    if (x.T != y.T || x.Y != y.Y || x.SigmaT != y.SigmaT || x.SigmaY != y.SigmaY ||
        x.Significance != y.Significance || x.Start != y.Start || x.Window != y.Window ||
        x.Maximum != y.Maximum)
      return ::testing::AssertionFailure()
             << "candidate " << k << ": window " << x.Start << "+" << x.Window << " against "
             << y.Start << "+" << y.Window;
  }
  return ::testing::AssertionSuccess();
}

// The screened search against every window through the extended sums; the windows it fitted.
long long ExpectSameAsExtended(const table::ObservationTable& table, int bandWindows) {
  long long fitted = 0;
  const auto screened = FindExtremumCandidates(table, SearchMethod::Screened, {2}, {},
                                               bandWindows, &fitted);
  const auto extended = FindExtremumCandidates(table, SearchMethod::RunningSums, {1});
  EXPECT_TRUE(screened && extended);
  if (screened && extended) {
    EXPECT_TRUE(SameCandidates(*screened, *extended));
  }
  return fitted;
}

std::optional<ExtremumCandidate> CandidateAtWindow(const table::ObservationTable& table, int start,
                                                   int window) {
  const auto candidates = FindExtremumCandidates(table, SearchMethod::RunningSums, {1});
  for (const ExtremumCandidate& c : *candidates)
    if (c.Start == start && c.Window == window) return c;
  return std::nullopt;
}

using Curve = std::function<table::ObservationTable(Noise&)>;

table::ObservationTable Of(const std::vector<Real>& times, const std::vector<Real>& values) {
  std::size_t at = 0;
  return MakeTable(times, {[&](Real) { return values[at++]; }});
}

// Curves where double sums would decide differently or hardly at all: the screen must hand
// every such window on.
table::ObservationTable NoisyNight(Noise& noise) {
  std::vector<Real> t(90), y(90);
  for (int i = 0; i < 90; ++i) {
    t[i] = 2456789.3L + i * 0.0021L + 0.0009L * (noise() + 0.5L);
    y[i] = 11 + 0.2L * std::cos(TwoPi / 0.07L * (t[i] - 2456789.3L)) + 0.01L * noise();
  }
  auto table = Of(t, y);
  table.SetPresent(31, 1, false);
  return table;
}

// A parabola without noise whose vertex is a sample time: the vertex on a window's edge and a
// residual that only rounding makes.
table::ObservationTable ExactParabola(Noise& noise) {
  const Real step = noise() > 0 ? 1 : 0.0013L, origin = noise() > 0 ? 0 : 2455123.4567L;
  std::vector<Real> t(60), y(60);
  for (int i = 0; i < 60; ++i) t[i] = origin + i * step;
  const Real vertex = t[20 + static_cast<int>(20 * (noise() + 0.5L))];
  for (int i = 0; i < 60; ++i) y[i] = 3 + 0.7L * (t[i] - vertex) * (t[i] - vertex) / step / step;
  return Of(t, y);
}

// Times in threes: windows over two distinct times have a singular normal matrix.
table::ObservationTable RepeatedTimes(Noise& noise) {
  std::vector<Real> t(60), y(60);
  for (int i = 0; i < 60; ++i) {
    t[i] = 2450000.1L + (i / 3) * 0.01L;
    y[i] = 9 + 0.3L * std::sin(t[i] * 40) + 0.02L * noise();
  }
  return Of(t, y);
}

table::ObservationTable UnsortedTimes(Noise& noise) {
  std::vector<Real> t(60), y(60);
  for (int i = 0; i < 60; ++i) t[i] = 100 + i * 0.5L + 0.4L * noise();
  for (int i = 59; i > 0; --i) std::swap(t[i], t[static_cast<int>((noise() + 0.5L) * i)]);
  for (int i = 0; i < 60; ++i) y[i] = 0.05L * (t[i] - 115) * (t[i] - 115) + noise();
  return Of(t, y);
}

table::ObservationTable Constant(Noise&) {
  return MakeTable(EvenTimes(40, 2451000.5L, 0.01L), {[](Real) { return 12.5L; }});
}

TEST(ScreenedSearch, GivesTheCandidatesOfTheExtendedSumsOnAwkwardCurves) {
  struct Case {
    const char* Name;
    Curve Make;
  };
  const Case cases[] = {{"noisy night", NoisyNight},       {"exact parabola", ExactParabola},
                        {"repeated times", RepeatedTimes}, {"unsorted times", UnsortedTimes},
                        {"constant", Constant}};
  for (const Case& c : cases)
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(c.Name) + " seed " + std::to_string(seed));
      Noise noise{seed};
      const auto table = c.Make(noise);
      ExpectSameAsExtended(table, seed % 3 == 0 ? 50 : SearchBandWindows);
    }
}

// Curves made so that one window's significance is 3 to the last bits: noise plus a parabola
// about the window's mean whose curvature is solved from two searches (the significance is
// linear in it, the residual does not depend on it). The extended fit then decides by its
// rounding, and the screened search must decide the same.
TEST(ScreenedSearch, AgreesWhereTheSignificanceIsThreeToTheLastBits) {
  constexpr int Rows = 40, Start = 6, Window = 17;
  int kept = 0, dropped = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Noise noise{seed};
    std::vector<Real> t(Rows), e(Rows);
    for (int i = 0; i < Rows; ++i) {
      t[i] = 2457000.25L + i * 0.003L + 0.001L * noise();
      e[i] = 14 + 0.01L * noise();
    }
    Real mean = 0;
    for (int i = Start; i <= Start + Window; ++i) mean += t[i - 1];
    mean /= Window + 1;
    auto curve = [&](Real a) {
      std::vector<Real> y(Rows);
      for (int i = 0; i < Rows; ++i) y[i] = e[i] + a * (t[i] - mean) * (t[i] - mean);
      return Of(t, y);
    };
    // Secant steps from far above the threshold: each nearer one has less cancellation.
    Real a = 4000;
    for (Real step : {0.5L, 0.01L, 0.0001L}) {
      const Real a0 = a * (1 + 2 * step), a1 = a * (1 + step);
      const auto c0 = CandidateAtWindow(curve(a0), Start, Window);
      const auto c1 = CandidateAtWindow(curve(a1), Start, Window);
      ASSERT_TRUE(c0 && c1);
      const Real sigma = (a0 - a1) / (c0->Significance - c1->Significance);
      a = 3 * sigma - (c0->Significance * sigma - a0);
    }
    // Only where a millionth either way decides clearly is the window on the threshold (its
    // vertex inside).
    if (CandidateAtWindow(curve(a * (1 - 1e-6L)), Start, Window) ||
        !CandidateAtWindow(curve(a * (1 + 1e-6L)), Start, Window))
      continue;
    for (Real nudge : {-1e-14L, -1e-16L, 0.0L, 1e-16L, 1e-14L}) {
      const auto table = curve(a * (1 + nudge));
      ExpectSameAsExtended(table, SearchBandWindows);
      (CandidateAtWindow(table, Start, Window) ? kept : dropped) += 1;
    }
  }
  // The curves sit on the threshold: the extended fit keeps some and drops others.
  EXPECT_GT(kept, 20);
  EXPECT_GT(dropped, 20);
}

// The screen rules most windows out where they are clearly no candidates, so that the search
// is not the extended one in disguise.
TEST(ScreenedSearch, FitsFewWindowsBeyondTheCandidates) {
  Noise noise{5};
  std::vector<Real> t(400), y(400);
  for (int i = 0; i < 400; ++i) {
    t[i] = 2458000.5L + i * 0.002L;
    y[i] = 10 + 0.3L * std::sin(TwoPi / 0.15L * i * 0.002L) + 0.6L * noise();
  }
  const auto table = Of(t, y);
  const long long fitted = ExpectSameAsExtended(table, SearchBandWindows);
  long long windows = 0;
  for (int w = 3; w <= 200; ++w) windows += 400 - w;
  long long extendedFits = 0;
  FindExtremumCandidates(table, SearchMethod::RunningSums, {1}, {}, SearchBandWindows,
                         &extendedFits);
  EXPECT_EQ(extendedFits, windows);
  const auto candidates = FindExtremumCandidates(table, SearchMethod::Screened, {1});
  const long long count = static_cast<long long>(candidates->size());
  ASSERT_LT(count, windows / 2);
  EXPECT_GE(fitted, count);
  EXPECT_LE(fitted, count + windows / 1000);
}

TEST(ScreenPointsOf, HighAndLowPartsHoldTheExtendedValuesExactly) {
  const std::vector<Real> times = {2455000.123456789012L, -3.5L, 1e-30L, 7.000000000000000001L};
  const auto table =
      MakeTable(times, {[](Real t) { return t * 1.000000000000000007L + 1e-25L; }});
  const ScreenPoints points = ScreenPointsOf(table);
  for (int r = 1; r <= 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(static_cast<Real>(points.TimeHigh[r]) + points.TimeLow[r], table.Time[r]);
    EXPECT_EQ(static_cast<Real>(points.ValueHigh[r]) + points.ValueLow[r],
              table.Channels[1].Value[r]);
    EXPECT_EQ(points.OpenUntil[r], 5);
  }
}

}  // namespace
}  // namespace zet::analysis
