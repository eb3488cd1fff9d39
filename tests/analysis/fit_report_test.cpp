#include "analysis/fit_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "base/number_text.h"
#include "base/text_file.h"
#include "fit_table.h"
#include "support/near.h"
#include "support/temp_dir.h"

namespace zet::analysis {
namespace {

using base::FixedText;

std::vector<std::string> ApproximationOf(const FitSettings& s, const NormalSystem& system,
                                         int channels, const ApproximationGrid& grid) {
  std::vector<std::string> lines;
  ApproximationLines(s, system, channels, grid,
                     [&lines](const std::string& line) { lines.push_back(line); });
  return lines;
}

std::vector<std::string> DataAndApproximationOf(const table::ObservationTable& table,
                                                const FitSettings& s, const NormalSystem& system,
                                                int channels) {
  std::vector<std::string> lines;
  DataAndApproximationLines(table, s, system, channels,
                            [&lines](const std::string& line) { lines.push_back(line); });
  return lines;
}

class FitReportTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  zet::testing::TempDir temp_;
  // Members are initialised in the order of declaration, so this one has to stay below temp_, from
  // which it takes its path.
  const std::filesystem::path dir_ = temp_.Path();
};

// A constant plus one sine and cosine pair of period 0.5, three parameters in all. The other two
// periods have degree 0 and add no terms.
FitSettings SineModel() {
  FitSettings s;
  s.PolynomialDegree = 0;
  s.Period = {0.5L, 3, 7};
  s.TrigDegree = {1, 0, 0};
  // The frequencies are stored beside the periods, so a change to Period has to be repeated here.
  s.AngularFrequency = {TwoPi / 0.5L, TwoPi / 3, TwoPi / 7};
  return s;
}

// The small cosine of frequency 7.3 is not part of SineModel. It leaves residuals, so sigma_0 and
// the coefficient errors are not zero and the ratios C / sigma C stay finite.
Real Wave(Real t) {
  return 10 + 0.3L * std::sin(TwoPi / 0.5L * t) + 0.01L * std::cos(TwoPi * 7.3L * t);
}

TEST_F(FitReportTest, KoefInfoLinesForTrendAndOnePeriod) {
  auto table = MakeTable(EvenTimes(100, 1, 0.01L), {Wave});
  FitSettings s = SineModel();
  NormalSystem system;
  ASSERT_EQ(RunFit(table, {1, 100}, 1, s, system).ChannelsFitted, 1);
  const auto lines = CoefficientReportLines(table, s, system);
  ASSERT_EQ(lines.size(), 14u);
  const ChannelSystem& fit = *FindChannel(system, 1);
  const auto& C = fit.Coefficient;
  const auto& E = fit.CoefficientError;
  EXPECT_EQ(lines[0], "      C           sigma C           function              C/(sigma C) ");
  EXPECT_EQ(lines[1], FixedText(C[1], 20, 17) + " (+/-" + FixedText(E[1], 20, 17) + ")" +
                          std::string(16, ' ') + " " + FixedText(C[1] / E[1], 23, 3));
  EXPECT_EQ(lines[2], FixedText(C[2], 12, 9) + " (+/-" + FixedText(E[2], 11, 6) + ") * sin(" +
                          FixedText(TwoPi / 0.5L, 11, 9) + "*(t-T_mean) )" +
                          FixedText(C[2] / E[2], 10, 3) +
                          FixedText(std::sqrt(fit.Matrix[2][2]) * system.sigma_0, 11, 6));
  EXPECT_EQ(lines[3].substr(0, 12), FixedText(C[3], 12, 9));
  EXPECT_NE(lines[3].find(") * cos("), std::string::npos);
  EXPECT_EQ(lines[4], "  T_mean  =" + FixedText(1.495L, 10, 5));
  EXPECT_EQ(lines[5].substr(0, 7), "T_Maxm=");
  EXPECT_NE(lines[5].find(" Period=" + FixedText(0.5L, 15, 10) + " j=1"), std::string::npos);
  EXPECT_EQ(lines[6], "number of data points  nse=100   ns=100   ns2=100");
  EXPECT_EQ(lines[7], "number of parameters j1=3");
  EXPECT_EQ(lines[8], "unit weight error   sigma_0=" + FixedText(system.sigma_0, 10, 9));
  EXPECT_EQ(lines[12], "Err= none");
  EXPECT_EQ(lines[13], "Sum(O-C)^2=" + FixedText(system.ResidualSum[1], 10, 9));

  // A sine of amplitude 0.3 peaks a quarter period after each zero phase: 1.125, 1.625, ...
  const HarmonicTiming h = HarmonicOf(s, system, 0, 1);
  EXPECT_TRUE(testing::Near(h.T_Maxm, 1.625L, 1e-3L));
  EXPECT_TRUE(testing::Near(h.Amplitude, 0.3L, 1e-3L));
}

TEST_F(FitReportTest, WeightedReportShowsChiSquareAndTheErrorOfRowOne) {
  auto table = MakeTable(EvenTimes(100, 1, 0.01L), {Wave});
  SetErrors(table, std::vector<double>(100, 0.02));
  FitSettings s = SineModel();
  s.UseSigma = true;
  s.Symmetric = true;
  NormalSystem system;
  ASSERT_EQ(RunFit(table, {1, 100}, 1, s, system).ChannelsFitted, 1);
  const auto lines = CoefficientReportLines(table, s, system);
  ASSERT_EQ(lines.size(), 12u);  // no timing lines with Symmetric
  EXPECT_NE(lines[2].find(") * cos(1*2*pi*Phase )"), std::string::npos);
  EXPECT_EQ(lines[10], "Err=" + base::ExponentialText(0.02));
  EXPECT_EQ(lines[11], "Chi^2[98]=" + FixedText(system.ResidualSum[1], 10, 9));
}

// Chi^2's degrees of freedom are those of sigma_0: the points the fit used, not the rows; an
// absent point and one whose error cannot weight it are not used.
TEST_F(FitReportTest, ChiSquareCountsThePointsUsed) {
  struct Case {
    const char* Name;
    int AbsentEvery;      // 0: none absent
    int UnweightedEvery;  // error 0 on every such row; 0: none
    int Used;
  };
  const Case cases[] = {
      {"every row", 0, 0, 120},
      {"every fourth point absent", 4, 0, 90},
      {"every third error 0", 0, 3, 80},
      {"both", 4, 3, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto table = MakeTable(EvenTimes(120, 1, 0.01L), {Wave});
    std::vector<double> errors(120, 0.02);
    for (int r = 1; r <= 120; ++r) {
      if (c.AbsentEvery && r % c.AbsentEvery == 0) table.SetPresent(r, 1, false);
      if (c.UnweightedEvery && r % c.UnweightedEvery == 0) errors[r - 1] = 0;
    }
    SetErrors(table, errors);
    FitSettings s = SineModel();
    s.UseSigma = true;
    NormalSystem system;
    ASSERT_EQ(RunFit(table, {1, 120}, 1, s, system).ChannelsFitted, 1);
    ASSERT_EQ(system.ns2, c.Used);
    const auto lines = CoefficientReportLines(table, s, system);
    EXPECT_EQ(lines.back(), "Chi^2[" + std::to_string(c.Used - 3) +
                                "]=" + FixedText(system.ResidualSum[1], 10, 9));
    EXPECT_TRUE(testing::Near(system.sigma_0 * system.sigma_0 * (c.Used - 3), system.ResidualSum[1],
                              1e-12L));
  }
}

TEST_F(FitReportTest, WindowTextAddsThePeriodCorrectionsWhenOneIsOn) {
  {
    base::ReplacingFile report(Path("koef.info"));
    report.WriteLine("report");
    report.Commit();
    base::ReplacingFile corrections(Path("periods_corrections.info"));
    corrections.WriteLine("corrections");
    corrections.Commit();
  }
  FitSettings s = SineModel();
  EXPECT_EQ(CoefficientWindowText(Path("koef.info"), Path("periods_corrections.info"), s),
            "report\r\n");
  // One correction switched on is enough to append the second file after the report.
  s.PeriodCorrection[1] = true;
  EXPECT_EQ(CoefficientWindowText(Path("koef.info"), Path("periods_corrections.info"), s),
            "report\r\ncorrections\r\n");
  // A corrections file that cannot be found leaves the report text as it is instead of failing.
  EXPECT_EQ(CoefficientWindowText(Path("koef.info"), Path("missing.info"), s), "report\r\n");
}

TEST_F(FitReportTest, ApproximationGridsAndLines) {
  auto table = MakeTable(EvenTimes(101, 2, 0.01L), {Wave, [](Real t) { return t; }});
  FitSettings s = SineModel();
  NormalSystem system;
  RunFit(table, {1, 101}, 2, s, system);

  const struct {
    bool Phase02, MinusHalf;
    int K;
    Real X0, Delta;
  } grids[] = {{false, false, 10000, 2, 1.0L / 10000},
               {true, false, 2000, 0, 0.01L},
               {true, true, 400, -0.5L, 0.005L},
               {false, true, 400, -0.5L, 0.005L}};
  for (const auto& g : grids) {
    ApproximationGrid grid = ApproximationGridOf(table, g.Phase02, g.MinusHalf);
    EXPECT_EQ(grid.K, g.K);
    EXPECT_EQ(grid.X0, g.X0);
    EXPECT_TRUE(testing::Near(grid.Delta, g.Delta, 1e-17L));
  }
  ApproximationGrid grid = ApproximationGridOf(table, false, true);
  auto lines = ApproximationOf(s, system, 2, grid);
  ASSERT_EQ(lines.size(), 401u);
  const Real x = -0.5L + 200 * 0.005L;
  const Real sigma = FitSigma(s, system, 2, x);
  std::string expected = FixedText(x, 14, 5);
  for (int c = 1; c <= 2; ++c) {
    const Real yc = FitValue(s, system, c, x), sc = FitSigma(s, system, c, x);
    for (Real v : {yc, yc + sc, yc - sc, yc + 2 * sc, yc - 2 * sc, sc})
      expected += FixedText(v, 14, 7);
  }
  EXPECT_EQ(lines[200], expected);
  EXPECT_EQ(lines[200].size(), 14u * 13);
  EXPECT_GE(sigma, 0);

  table.SetPresent(4, 1, false);
  lines = DataAndApproximationOf(table, s, system, 1);
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[3], "");
  const Real t = table.Time[5];
  const Real y5 = FitValue(s, system, 1, t), s5 = FitSigma(s, system, 1, t);
  expected = FixedText(t, 14, 5);
  for (Real v : {table.Channels[1].Value[5], y5, y5 + s5, y5 - s5, y5 + 2 * s5, y5 - 2 * s5})
    expected += FixedText(v, 14, 7);
  EXPECT_EQ(lines[4], expected);
}

TEST_F(FitReportTest, AChannelWithoutAFitOfThisModelIsWrittenAbsent) {
  auto table = MakeTable(EvenTimes(101, 2, 0.01L), {Wave, [](Real t) { return t; }});
  FitSettings s = SineModel();
  NormalSystem system;
  ASSERT_EQ(RunFit(table, {1, 101}, 2, s, system).ChannelsFitted, 2);
  // Channel 2 loses every point: its old coefficients stay, but they are not a fit of now.
  for (int r = 1; r <= 101; ++r) table.SetPresent(r, 2, false);
  table.SetPresent(5, 1, true);
  ASSERT_EQ(RunFit(table, {1, 101}, 2, s, system).ChannelsFitted, 1);
  ASSERT_NE(FindChannel(system, 2), nullptr);
  const std::string absent = std::string(13, ' ') + "r";

  auto lines = ApproximationOf(s, system, 2, ApproximationGridOf(table, false, true));
  ASSERT_EQ(lines.size(), 401u);
  std::string tail;
  for (int k = 0; k < 6; ++k) tail += absent;
  EXPECT_EQ(lines[7].substr(14 * 7), tail);
  EXPECT_EQ(lines[7].substr(14, 14), FixedText(FitValue(s, system, 1, -0.5L + 7 * 0.005L), 14, 7));

  lines = DataAndApproximationOf(table, s, system, 2);
  ASSERT_EQ(lines.size(), 101u);
  // The absent observation of channel 2 and its missing fit: six absent cells.
  EXPECT_EQ(lines[4].substr(14 * 7), tail);
  EXPECT_EQ(lines[4].substr(14, 14), FixedText(table.Channels[1].Value[5], 14, 7));
}

}  // namespace
}  // namespace zet::analysis
