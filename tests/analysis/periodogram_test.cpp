#include "analysis/periodogram.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/periodogram_scan.h"
#include "fit_table.h"
#include "periodogram_cases.h"
#include "support/near.h"

namespace zet::analysis {
namespace {

using testing::Near;

TEST(ComputePeriodogram, KnownPeriodPeaksWithinOneStep) {
  auto table = MakeTable(ScatteredTimes(2000, 30), {Signal});
  PeriodogramResult result = ComputePeriodogram(table, {1, table.RowCount}, 1, FitSettings{},
                                                Grid(0.2L, 1, 0, 1, 2000), {4});
  ASSERT_EQ(result.Frequency.size(), 2001u);
  EXPECT_TRUE(Near(result.Frequency.front(), 1, 1e-17L));
  EXPECT_TRUE(Near(result.Frequency.back(), 5, 1e-17L));
  const auto& theta = result.Theta[0];
  const std::size_t best = std::max_element(theta.begin(), theta.end()) - theta.begin();
  const Real step = result.DeltaOmega / TwoPi;
  EXPECT_LE(std::fabs(result.Frequency[best] - 1 / 0.3137L), step);
  EXPECT_GT(theta[best], 0.8L);
  for (Real value : theta) {
    EXPECT_GE(value, -1e-12L);
    EXPECT_LE(value, 1);
  }
}

// Every frequency's theta is what the main fit gives there: 1 - S / S0 of two RunFit calls.
TEST(ComputePeriodogram, ThetaIsThatOfTheFitAtEachFrequency) {
  const struct {
    int Trend, Harmonics;
    bool Symmetric, UseSigma;
  } models[] = {{0, 1, false, false},
                {1, 2, false, true},
                {2, 3, true, false},
                {1, 4, false, false},
                {0, 2, true, true}};
  auto table = MakeTable(ScatteredTimes(700, 12), {Signal});
  std::vector<double> errors;
  for (int i = 0; i < 700; ++i) errors.push_back(0.01 + 0.005 * (i % 4));
  SetErrors(table, errors);
  for (const auto& m : models) {
    SCOPED_TRACE(::testing::Message()
                 << m.Trend << " " << m.Harmonics << " " << m.Symmetric << " " << m.UseSigma);
    FitSettings fit;
    fit.Symmetric = m.Symmetric;
    fit.UseSigma = m.UseSigma;
    const PeriodogramSettings grid = Grid(0.25L, 2, m.Trend, m.Harmonics, 300);
    PeriodogramResult result = ComputePeriodogram(table, {1, 700}, 1, fit, grid, {3});
    FitSettings trend = fit;
    trend.PolynomialDegree = m.Trend;
    trend.TrigDegree = {0, 0, 0};
    NormalSystem system;
    RunFit(table, {1, 700}, 1, trend, system);
    const Real s0 = system.ResidualSum[1];
    EXPECT_TRUE(Near(result.S0[0], s0, 1e-15L * s0));
    for (int k : {0, 1, 5, 127, 128, 131, 200, 300}) {
      FitSettings at = trend;
      at.TrigDegree = {m.Harmonics, 0, 0};
      at.AngularFrequency[0] = TwoPi / grid.MaxPeriod + k * result.DeltaOmega;
      RunFit(table, {1, 700}, 1, at, system);
      EXPECT_TRUE(Near(result.Theta[0][k], 1 - system.ResidualSum[1] / s0, 1e-11L)) << k;
    }
  }
}

TEST(ComputePeriodogram, ParallelAndSequentialAreIdentical) {
  auto table =
      MakeTable(ScatteredTimes(1500, 20), {Signal, [](Real t) { return std::cos(t * 9); }});
  for (int harmonics : {1, 4}) {
    const PeriodogramSettings grid = Grid(0.3L, 3, 1, harmonics, 1000);
    PeriodogramResult one = ComputePeriodogram(table, {1, 1500}, 2, FitSettings{}, grid, {1});
    PeriodogramResult many = ComputePeriodogram(table, {1, 1500}, 2, FitSettings{}, grid, {7});
    ASSERT_EQ(one.Theta.size(), 2u);
    EXPECT_EQ(one.Theta, many.Theta);
    EXPECT_EQ(one.Frequency, many.Frequency);
  }
}

// Integer times around a half-integer mean: at the frequency 1 every sine column vanishes, the
// system is singular and theta repeats the frequency before.
TEST(ComputePeriodogram, UnusableFrequencyRepeatsThePreviousTheta) {
  std::vector<Real> times;
  for (int i = 0; i < 40; ++i) times.push_back(i);
  auto table = MakeTable(times, {[](Real t) { return std::sin(t * 0.7L) + 0.1L * t; }});
  PeriodogramResult result =
      ComputePeriodogram(table, {1, 40}, 1, FitSettings{}, Grid(1, 4, 0, 1, 30), {2});
  const auto& theta = result.Theta[0];
  EXPECT_TRUE(Near(result.Frequency[30], 1, 1e-17L));
  EXPECT_EQ(theta[30], theta[29]);
  EXPECT_NE(theta[29], theta[28]);
}

// The sines of the scan come by recurrence; they stay within 1e-15 of the exact ones over the
// whole grid, for arguments up to a span of 50 days around the mean time.
TEST(ScanSineError, BelowOnePartIn1e15) {
  std::vector<Real> arguments;
  for (int i = 0; i < 500; ++i)
    arguments.push_back(-25 + 50.0L * i / 499 + 0.001L * std::sin(i * 1.0L));
  // Periods from 1 down to 0.1 are frequencies from 1 to 10, so 4500 steps are 0.002 apart: over a
  // span of 50 the phase moves by 0.1 of a cycle per step.
  const Real omegaMin = TwoPi / 1, deltaOmega = (TwoPi / 0.1L - TwoPi / 1) / 4500;
  const Real error = ScanSineError(arguments, omegaMin, deltaOmega, 4500);
  EXPECT_LT(error, 1e-15L);
  EXPECT_GT(error, 0);  // doubles between the extended steps: not exact, only close
}

// A split holds an extended value exactly where a double's range allows, 0 too; any other value
// becomes NaN, so that the system holding it is computed again with extended values.
TEST(SplitReal, HoldsExactlyWithinTheDoubleRangeAndMarksTheRest) {
  // The values lie close to both ends of the accepted range, which is narrower than that of a
  // double: 2^1001 is a valid double and is still marked. The held value just below 2^1000 uses
  // all 64 bits of an extended number, more than the 53 of one double, so a split that dropped the
  // low bits would fail.
  const struct {
    Real Value;
    bool Held;
  } cases[] = {{1, true},
               {-1.0L / 3, true},
               {0.1L, true},
               {0x1.fffffffffffffffep+999L, true},
               {-0x1.8000000000000001p-959L, true},
               {0, true},
               {0x1p+1001L, false},
               {-1e400L, false},
               {0x1.0000000000000001p-961L, false},
               {1e-320L, false},
               {1e-4000L, false},
               {std::numeric_limits<Real>::infinity(), false},
               {std::numeric_limits<Real>::quiet_NaN(), false}};
  for (const auto& c : cases) {
    // Shown as a double, so the trace prints -1e400 as -inf and 1e-4000 as 0.
    SCOPED_TRACE(static_cast<double>(c.Value));
    SplitReal split;
    SetElement(split, c.Value);
    EXPECT_EQ(Held(split), c.Held);
    if (c.Held) {
      EXPECT_EQ(ElementValue(split), c.Value);
      EXPECT_EQ(ElementValue(Negated(split)), -c.Value);
    } else {
      EXPECT_TRUE(std::isnan(ElementValue(split)));
    }
  }
}

// Weights scaled by 2^960 scale every sum and S0 exactly, so theta stays the same to the last
// bit; but the trend sums then outgrow a double, and the scan takes its extended path.
TEST(ComputePeriodogram, SumsBeyondADoubleGiveTheSameTheta) {
  auto table = MakeTable(ScatteredTimes(90, 3000), {Signal});
  std::vector<double> errors, scaled;
  for (int i = 0; i < 90; ++i) {
    errors.push_back(0.01 + 0.004 * std::sin(i * 2.3));
    scaled.push_back(std::ldexp(errors.back(), -480));
  }
  FitSettings fit;
  fit.UseSigma = true;
  const PeriodogramSettings grid = Grid(0.5L, 50, 2, 2, 1500);
  SetErrors(table, errors);
  const PeriodogramResult plain = ComputePeriodogram(table, {1, 90}, 1, fit, grid, {2});
  SetErrors(table, scaled);
  const PeriodogramResult large = ComputePeriodogram(table, {1, 90}, 1, fit, grid, {2});
  EXPECT_EQ(large.S0[0], std::ldexp(plain.S0[0], 960));
  ASSERT_EQ(plain.Theta[0].size(), 1501u);
  EXPECT_EQ(large.Theta[0], plain.Theta[0]);
  EXPECT_GT(*std::max_element(plain.Theta[0].begin(), plain.Theta[0].end()), 0.3L);
}

TEST(ComputePeriodogram, TooFewPointsForTheHarmonicsGiveThetaZero) {
  auto table = MakeTable({1, 2, 3}, {[](Real t) { return t * t; }});
  PeriodogramResult result =
      ComputePeriodogram(table, {1, 3}, 1, FitSettings{}, Grid(0.5L, 2, 0, 1, 10), {1});
  EXPECT_GT(result.S0[0], 0);
  for (Real theta : result.Theta[0]) EXPECT_EQ(theta, 0);
}

// The stem drops the last extension only; the files add "p" s "t" m.
TEST(PeriodogramStem, NamesOfTheTwoFiles) {
  EXPECT_EQ(PeriodogramStem("/data/cep.obs.txt"), "/data/cep.obs");
  EXPECT_EQ(PeriodogramFileName(PeriodogramStem("/data/cep.obs.txt"), 0, 1, ".p"),
            "/data/cep.obsp0t1.p");
  EXPECT_EQ(PeriodogramFileName("n", 12, 3, ".dat"), "np12t3.dat");
  EXPECT_EQ(PeriodogramStem("night3.dat"), "night3");
  EXPECT_EQ(PeriodogramStem("night3"), "night3");
  EXPECT_EQ(PeriodogramStem("dir.v2/night3"), "dir.v2/night3");
}

TEST(ComputePeriodogram, RefusedSettingsComputeNothing) {
  auto table = MakeTable(ScatteredTimes(300, 10), {Signal});
  // The settings file's and the dialog's old limit let these through to a 53 x 53 system.
  for (const PeriodogramSettings& grid :
       {Grid(0.01L, 1, 0, 26, 10000), Grid(0.1L, 1, 52, 0, 10), Grid(0.1L, 1, 0, 1, 0),
        Grid(1, 0.5L, 0, 1, 10), Grid(0.1L, 1, 0, 1, MaxFrequencyCount + 1)}) {
    const PeriodogramResult result =
        ComputePeriodogram(table, {1, 300}, 1, FitSettings{}, grid, {2});
    EXPECT_EQ(result.ChannelsComputed, 0);
    ASSERT_EQ(result.NotComputed.size(), 1u);
    EXPECT_EQ(result.NotComputed[0],
              "channel 1: periodogram not computed: " + PeriodogramRefusal(grid));
    EXPECT_TRUE(result.Frequency.empty());
  }
}

TEST(ComputePeriodogram, WithoutMeanTimeSubtractionThetaIsTheCentredOne) {
  // A trend about the origin 0 at t ~ 2459000: theta must not lose digits to the shortcut.
  auto table = MakeTable(ScatteredTimes(600, 20), {Signal});
  FitSettings centred, uncentred;
  uncentred.AutoMeanTime = false;
  const PeriodogramSettings grid = Grid(0.2L, 1, 1, 1, 300);
  const PeriodogramResult a = ComputePeriodogram(table, {1, 600}, 1, centred, grid, {2});
  const PeriodogramResult b = ComputePeriodogram(table, {1, 600}, 1, uncentred, grid, {2});
  ASSERT_EQ(a.Theta[0].size(), b.Theta[0].size());
  for (std::size_t k = 0; k < a.Theta[0].size(); k += 7)
    EXPECT_TRUE(Near(b.Theta[0][k], a.Theta[0][k], 1e-13L)) << k;
}

// One set of dialog texts with the expected verdict. Stored and OkEnabled are separate: values can
// be valid and kept while OK stays disabled because the grid is too coarse. Hint tells only
// whether a hint is expected, not its text.
struct CheckCase {
  const char* Name;
  PeriodogramFields Fields;
  Real DeltaT;
  bool Stored, OkEnabled, Hint;
};

// D_phi is DeltaT * (1 / min - 1 / max) / count. In the first case 50 * 9 / 1000 = 0.45 is too
// coarse, so the values are stored but OK is off; 4500 steps give exactly 0.1, which still passes.
// The cases with a DeltaT of 1 keep D_phi small unless the count is refused, so that their verdict
// comes from another rule. "0,1" shows that a comma is read even when the point is the separator.
const CheckCase CheckCases[] = {
    {"D_phi 0.45", {"0.1", "1", "0", "1", "1000", false}, 50, true, false, true},
    {"D_phi 0.1 exactly", {"0,1", "1", "0", "1", "4500", false}, 50, true, true, false},
    {"s + m = 52", {"0.1", "1", "50", "2", "100000", false}, 1, false, false, false},
    // The model has s + 1 + 2 m parameters, at most 52.
    {"s + 1 + 2 m = 53", {"0.1", "1", "50", "1", "100000", false}, 1, false, false, false},
    {"s + 1 + 2 m = 52", {"0.1", "1", "49", "1", "100000", false}, 1, true, true, false},
    {"26 harmonics", {"0.1", "1", "0", "26", "10000000", false}, 1, false, false, false},
    {"25 harmonics over a line", {"0.1", "1", "1", "25", "10000000", false}, 1, true, true, false},
    {"ten million frequencies", {"0.1", "1", "0", "1", "10000000", false}, 1, true, true, false},
    {"frequencies beyond an int",
     {"0.1", "1", "0", "1", "2147483648", false},
     1,
     false,
     false,
     false},
    {"no frequencies", {"0.1", "1", "0", "1", "0", false}, 1, false, false, false},
    {"period not a number", {"0.1x", "1", "0", "1", "10", false}, 1, false, false, false},
    {"zero period", {"0", "1", "0", "1", "10", false}, 1, false, false, false},
    {"reversed range", {"2", "1", "0", "1", "10", false}, 1, false, false, false},
    {"negative trend", {"0.1", "1", "-1", "1", "10", false}, 1, false, false, false},
};

TEST(CheckPeriodogramFields, Cases) {
  for (const CheckCase& c : CheckCases) {
    SCOPED_TRACE(c.Name);
    PeriodogramCheck check = CheckPeriodogramFields(c.Fields, c.DeltaT, '.');
    EXPECT_EQ(check.Stored, c.Stored);
    EXPECT_EQ(check.OkEnabled, c.OkEnabled);
    EXPECT_EQ(!check.Hint.empty(), c.Hint);
    if (c.Hint) {
      EXPECT_EQ(check.Hint, "Increase number of points or decrease period interval");
    }
  }
  // The same fields with a comma as separator: they are shown with the comma, whatever was typed.
  PeriodogramCheck check = CheckPeriodogramFields(CheckCases[0].Fields, 50, ',');
  EXPECT_EQ(check.Shown.MinPeriod, "0,1");
  EXPECT_EQ(check.DeltaTText, "Delta t=50");
  EXPECT_EQ(check.DPhiText, "D_phi=0.45  must be <0.1");
  EXPECT_TRUE(Near(check.D_phi, 0.45L, 1e-17L));
}

// The fewest test frequencies is the first count the check itself shows no hint for: one less
// shows it, and a refused count nobody gave is replaced by it.
TEST(CheckPeriodogramFields, FewestFrequenciesThatPassTheSpan) {
  struct Case {
    const char* Name;
    PeriodogramFields Fields;
    Real DeltaT;
    int Fewest;
  };
  const Case cases[] = {
      // 3.7 d over 0.1 .. 1 d: D_phi = 33.3 / NF, at most 0.1 from 333.
      {"several nights", {"0.1", "1", "0", "1", "1000", false}, 3.7L, 333},
      {"two harmonics", {"0.1", "1", "0", "2", "10", false}, 3.7L, 666},
      {"one night", {"0.1", "1", "0", "1", "1", false}, 1, 90},
      {"a span of nothing", {"0.1", "1", "0", "1", "7", false}, 0, 1},
      {"beyond ten million", {"0.1", "1", "0", "25", "1000", false}, 50000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const PeriodogramCheck check = CheckPeriodogramFields(c.Fields, c.DeltaT, '.');
    ASSERT_TRUE(check.Stored);
    EXPECT_EQ(check.FewestFrequencies, c.Fewest);
    if (c.Fewest == 0) {
      EXPECT_FALSE(check.OkEnabled);
      EXPECT_FALSE(CheckPeriodogramFieldsOverSpan(c.Fields, c.DeltaT, '.').CountChosen);
      continue;
    }
    PeriodogramFields at = c.Fields;
    at.FrequencyCount = std::to_string(c.Fewest);
    const PeriodogramCheck fewest = CheckPeriodogramFields(at, c.DeltaT, '.');
    EXPECT_TRUE(fewest.OkEnabled);
    EXPECT_TRUE(fewest.Hint.empty()) << fewest.DPhiText;
    if (c.Fewest > 1) {
      at.FrequencyCount = std::to_string(c.Fewest - 1);
      EXPECT_FALSE(CheckPeriodogramFields(at, c.DeltaT, '.').Hint.empty());
    }
    const PeriodogramCheck chosen = CheckPeriodogramFieldsOverSpan(c.Fields, c.DeltaT, '.');
    EXPECT_TRUE(chosen.OkEnabled);
    EXPECT_EQ(chosen.CountChosen, !check.OkEnabled);
    EXPECT_EQ(chosen.Values.FrequencyCount,
              check.OkEnabled ? check.Values.FrequencyCount : c.Fewest);
  }
}

TEST(CheckPeriodogramFields, MoreThanTenMillionFrequenciesAreRefusedWithTheReason) {
  const PeriodogramCheck check =
      CheckPeriodogramFields({"0.1", "1", "0", "1", "10000001", false}, 1, '.');
  EXPECT_FALSE(check.Stored);
  EXPECT_FALSE(check.OkEnabled);
  EXPECT_EQ(check.Refusal, "at most 10000000 test frequencies");
  EXPECT_EQ(check.Hint, check.Refusal);
  // Here 0 + 1 + 2 * 26 = 53 parameters are refused. The reason is in Refusal but not repeated in
  // Hint, unlike the one for too many frequencies above.
  const PeriodogramCheck tooMany =
      CheckPeriodogramFields({"0.1", "1", "0", "26", "1000", false}, 1, '.');
  EXPECT_EQ(tooMany.Refusal, "Decrease the number of parameters from 53 to <=52");
  EXPECT_TRUE(tooMany.Hint.empty());
}

TEST(PeriodogramRefusal, EveryLimitOfTheValues) {
  const struct {
    Real MinPeriod, MaxPeriod;
    int Trend, Harmonics, Frequencies;
    const char* Refusal;
  } cases[] = {
      {0.1L, 1, 0, 1, 1000, ""},
      {0, 1, 0, 1, 1000, "the periods must be numbers with 0 < minimal period < maximal period"},
      {1, 1, 0, 1, 1000, "the periods must be numbers with 0 < minimal period < maximal period"},
      {-1, 1, 0, 1, 1000, "the periods must be numbers with 0 < minimal period < maximal period"},
      {1e-4940L, 1, 0, 1, 1000,
       "the periods must be numbers with 0 < minimal period < maximal period"},
      {1e-6L, 1e9L, 0, 1, 1000, ""},
      {9.9e-7L, 1, 0, 1, 1000, "the periods must lie within 1E-6 and 1000000000"},
      {1e-4000L, 1, 0, 1, 1000, "the periods must lie within 1E-6 and 1000000000"},
      {1, 1.1e9L, 0, 1, 1000, "the periods must lie within 1E-6 and 1000000000"},
      {0.1L, 1, -1, 1, 1000, "the degrees must be integers >= 0"},
      {0.1L, 1, 0, -1, 1000, "the degrees must be integers >= 0"},
      {0.1L, 1, 51, 0, 1000, ""},
      {0.1L, 1, 52, 0, 1000, "Decrease the number of parameters from 53 to <=52"},
      {0.1L, 1, 0, 26, 1000, "Decrease the number of parameters from 53 to <=52"},
      {0.1L, 1, 0, 1, 0, "the number of test frequencies must be at least 1"},
      {0.1L, 1, 0, 1, MaxFrequencyCount, ""},
      {0.1L, 1, 0, 1, MaxFrequencyCount + 1, "at most 10000000 test frequencies"},
  };
  for (const auto& c : cases) {
    PeriodogramSettings settings =
        Grid(c.MinPeriod, c.MaxPeriod, c.Trend, c.Harmonics, c.Frequencies);
    EXPECT_EQ(PeriodogramRefusal(settings), c.Refusal)
        << c.MinPeriod << " " << c.Trend << " " << c.Harmonics << " " << c.Frequencies;
  }
}

TEST(BatchTimeSpan, LargestNumberAfterTheFirstBlank) {
  std::vector<std::string> messages;
  // The 1 is above both 0.25 and 0.5, so it comes from the entries whose text is not a plain
  // number. It is not a general minimum, since the second list gives 0.75.
  EXPECT_EQ(BatchTimeSpan({"n1 0.25", "n2 0.5 9", "", "n3 x", "n4"}, messages), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "2 1");
  messages.clear();
  // Several blanks before the number and a decimal comma are both accepted without a message.
  EXPECT_EQ(BatchTimeSpan({"n1 0.25", "n2   0,75"}, messages), 0.75L);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace zet::analysis
