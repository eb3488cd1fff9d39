#include "analysis/local_trend_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/extrema.h"
#include "analysis/polynomial_fit.h"
#include "fit_table.h"
#include "support/near.h"

namespace zet::analysis {
namespace {

using zet::testing::Near;

FitSettings Trend(int degree) {
  FitSettings s;
  s.PolynomialDegree = degree;
  s.TrigDegree = {0, 0, 0};
  s.VisibleRowsOnly = true;
  return s;
}

// A minimum near 2455000.31 with a little noise, at Julian dates.
Real Dip(Real t) {
  const Real x = t - 2455000.31L;
  return 9.7L + 40 * x * x - 300 * x * x * x + 0.003L * std::sin(7919 * t);
}

// Where the powers of t - T_mean were well conditioned, the fit is theirs: the same
// coefficients, inverse and statistics, so the same extremum lines.
TEST(FitLocalTrend, IsThePowerFitWhereThatWasUsable) {
  auto table = MakeTable(EvenTimes(60, 2455000.2L, 0.004L), {Dip});
  for (int s = 2; s <= 7; ++s) {
    SCOPED_TRACE(s);
    FitSettings power = Trend(s), local = Trend(s);
    NormalSystem powerSystem, localSystem;
    RunFit(table, {5, 55}, 1, power, powerSystem);
    ASSERT_EQ(power.Status[1], ChannelFitStatus::Fitted);
    ASSERT_EQ(FitLocalTrend(table, {5, 55}, local, localSystem), ChannelFitStatus::Fitted);
    EXPECT_EQ(local.ChannelT_mean[1], power.ChannelT_mean[1]);
    EXPECT_EQ(localSystem.ns2, powerSystem.ns2);
    EXPECT_TRUE(Near(localSystem.sigma_0, powerSystem.sigma_0, 1e-12L));
    const ChannelSystem& a = *FindChannel(localSystem, 1);
    const ChannelSystem& b = *FindChannel(powerSystem, 1);
    for (int j = 1; j <= s + 1; ++j) {
      EXPECT_NEAR(static_cast<double>(a.Coefficient[j] / b.Coefficient[j]), 1, 1e-9) << j;
      EXPECT_NEAR(static_cast<double>(a.Matrix[j][j] / b.Matrix[j][j]), 1, 1e-9) << j;
    }
    const auto timedLocal = Extrem(table, {5, 55}, local, localSystem);
    const auto timedPower = Extrem(table, {5, 55}, power, powerSystem);
    ASSERT_TRUE(timedLocal && timedPower);
    EXPECT_EQ(timedLocal->Line, timedPower->Line);
  }
}

// Degree 9 on evenly spaced times: the powers fail the conditioning test whatever the data,
// the local fit does not, and recovers an exact polynomial of that degree (and of 8).
TEST(FitLocalTrend, HighDegreesOnEvenlySpacedTimes) {
  for (int s = 8; s <= 9; ++s) {
    SCOPED_TRACE(s);
    auto exact = [s](Real t) {
      const Real x = (t - 2455000.5L) * 20;
      Real y = 0;
      for (int k = s; k >= 0; --k) y = y * x + (k % 3 == 0 ? 1 : -0.5L) / (k + 1);
      return y;
    };
    auto table = MakeTable(EvenTimes(41, 2455000.45L, 0.0025L), {exact});
    FitSettings power = Trend(s), local = Trend(s);
    NormalSystem powerSystem, localSystem;
    RunFit(table, {1, 41}, 1, power, powerSystem);
    if (s == 9) {
      EXPECT_EQ(power.Status[1], ChannelFitStatus::Singular);
    }
    ASSERT_EQ(FitLocalTrend(table, {1, 41}, local, localSystem), ChannelFitStatus::Fitted);
    for (int r = 1; r <= 41; r += 4)
      EXPECT_TRUE(Near(Smooth_p(local, localSystem, table.Time[r]), exact(table.Time[r]), 1e-9L))
          << r;
    EXPECT_TRUE(Near(localSystem.sigma_0, 0, 1e-9L));
  }
}

// A fixed degree 9 is timed on evenly spaced data; a degree that cannot be used says why.
TEST(FitLocalTrend, ChooseSaysWhyADegreeWasNotUsed) {
  auto table = MakeTable(EvenTimes(60, 2455000.2L, 0.004L), {Dip});
  FitSettings s = Trend(0);
  NormalSystem system;
  LocalFitRequest request;
  request.Choice = DegreeChoice::Fixed;
  request.FixedDegree = 9;
  request.Rows = {5, 55};
  const LocalFitOutcome nine = choose_p(table, request, s, system);
  ASSERT_TRUE(nine.Best);
  EXPECT_EQ(nine.BestDegree, 9);
  EXPECT_TRUE(Near(nine.Best->Extremum.T_ext, 2455000.31L, 2e-3L));
  request.Rows = {5, 13};  // nine points for ten parameters
  const LocalFitOutcome few = choose_p(table, request, s, system);
  EXPECT_FALSE(few.Best);
  ASSERT_EQ(few.Lines.size(), 3u);
  EXPECT_EQ(few.Lines[2], "9   not used: not more points than parameters");
  // A straight line has no curvature: no degree of "Best accuracy" times it.
  auto line = MakeTable(EvenTimes(30, 0, 0.1L), {[](Real t) { return 2 + 0.5L * t; }});
  request.Choice = DegreeChoice::Best;
  request.Rows = {1, 30};
  const LocalFitOutcome flat = choose_p(line, request, s, system);
  EXPECT_FALSE(flat.Best);
  ASSERT_EQ(flat.Lines.size(), 2u + 6);
  EXPECT_EQ(flat.Lines[2], "2   not used: the fitted trend has no curvature there");
}

}  // namespace
}  // namespace zet::analysis
