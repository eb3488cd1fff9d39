#include "analysis/periodogram.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "analysis/periodogram_scan.h"
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "fit_table.h"
#include "support/near.h"
#include "support/temp_dir.h"
#include "table/night_file.h"

namespace zet::analysis {
namespace {

using testing::Near;
namespace fs = std::filesystem;

std::vector<Real> ScatteredTimes(int count, Real span) {
  std::vector<Real> times(count);
  for (int i = 0; i < count; ++i)
    times[i] = 2459000 + span * (i + 0.37L * std::sin(i * 7.1L) + 0.5L) / count;
  return times;
}

Real Signal(Real t) {
  return 11 + 0.15L * std::sin(TwoPi / 0.3137L * t + 0.4L) +
         0.05L * std::cos(TwoPi / 0.3137L * 2 * t) + 0.02L * std::sin(t * t * 1.3L);
}

PeriodogramSettings Grid(Real pmin, Real pmax, int s, int m, int nf) {
  PeriodogramSettings settings;
  settings.MinPeriod = pmin;
  settings.MaxPeriod = pmax;
  settings.TrendDegree = s;
  settings.HarmonicDegree = m;
  settings.FrequencyCount = nf;
  return settings;
}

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
  const Real omegaMin = TwoPi / 1, deltaOmega = (TwoPi / 0.1L - TwoPi / 1) / 4500;
  const Real error = ScanSineError(arguments, omegaMin, deltaOmega, 4500);
  EXPECT_LT(error, 1e-15L);
  EXPECT_GT(error, 0);  // doubles between the extended steps: not exact, only close
}

// A split holds an extended value exactly where a double's range allows, 0 too; any other value
// becomes NaN, so that the system holding it is computed again with extended values.
TEST(SplitReal, HoldsExactlyWithinTheDoubleRangeAndMarksTheRest) {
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

class PeriodogramFilesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::vector<std::string> Lines(const std::string& name) const {
    const std::string text = base::ReadFileText(Path(name), 1 << 26);
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
      lines.push_back(text.substr(begin, end - begin));
    EXPECT_EQ(begin, text.size());
    return lines;
  }
  zet::testing::TempDir temp_;
  const fs::path dir_ = temp_.Path();
};

TEST_F(PeriodogramFilesTest, StemNamesAndFileContents) {
  EXPECT_EQ(PeriodogramStem(Path("cep.obs.txt")), Path("cep.obs"));
  EXPECT_EQ(PeriodogramFileName(PeriodogramStem(Path("cep.obs.txt")), 0, 1, ".p"),
            Path("cep.obsp0t1.p"));
  EXPECT_EQ(PeriodogramStem("night3.dat"), "night3");
  EXPECT_EQ(PeriodogramStem("night3"), "night3");
  EXPECT_EQ(PeriodogramStem("dir.v2/night3"), "dir.v2/night3");

  auto table = MakeTable(ScatteredTimes(300, 10), {Signal, [](Real t) { return t - 2459000; }});
  table.Channels[1].Value[1] = 0;  // the first non-zero value of channel 1 is row 2
  FitSettings fit;
  FitShown shown{true};
  const PeriodogramSettings grid = Grid(0.2L, 1, 0, 1, 50);
  PeriodogramResult result = ScanPeriodogram(table, {1, 300}, 2, fit, grid, shown,
                                             PeriodogramStem(Path("cep.obs.txt")), {2});
  EXPECT_FALSE(shown.On);
  EXPECT_EQ(result.ParameterFile, Path("cep.obsp0t1.p"));
  EXPECT_NE(result.Message.find(" seconds passed"), std::string::npos);
  const auto parameters = Lines("cep.obsp0t1.p");
  ASSERT_EQ(parameters.size(), 1u);
  const Real n = 300, span = 5 - 1;
  const Real r = (table.Time[300] - table.Time[2]) * n / (n - 1) * span;
  using base::ExponentialText;
  EXPECT_EQ(parameters[0], ExponentialText(0.2L) + " " + ExponentialText(1) + " 0 1 50 " +
                               ExponentialText(result.S0[0]) + " 300 " +
                               ExponentialText(table.Time[2]) + " " +
                               ExponentialText(table.Time[300]) + " " + ExponentialText(r));
  const auto lines = Lines("cep.obsp0t1.dat");
  ASSERT_EQ(lines.size(), 51u);
  // The scan writes theta as it goes and keeps none; the same computation in memory gives it.
  const PeriodogramResult computed = ComputePeriodogram(table, {1, 300}, 2, fit, grid, {1});
  EXPECT_EQ(lines[0], ExponentialText(1) + " " + ExponentialText(computed.Theta[0][0]) + " " +
                          ExponentialText(computed.Theta[1][0]));
  EXPECT_EQ(lines[50].substr(0, 23), ExponentialText(5));
}

TEST_F(PeriodogramFilesTest, BatchSummaryOverTheNights) {
  for (const char* name : {"n1", "n2"}) {
    std::ofstream out(Path(std::string(name) + ".dat"));
    for (Real t : ScatteredTimes(200, 3))
      out << base::FixedText(t, 0, 6) << " "
          << base::FixedText(Signal(t) * (name[1] == '1' ? 1 : 2), 0, 9) << "\n";
  }
  table::ObservationTable table;
  FitSettings fit;
  FitShown shown;
  const PeriodogramSettings grid = Grid(0.2L, 1, 0, 1, 40);
  BatchResult batch = ScanBatch(table, {Path("n1") + " 3", Path("n2") + " 3"}, fit, grid, shown,
                                Path("period.dat"), {3});
  EXPECT_EQ(batch.Nights, 2);
  EXPECT_EQ(table.RowCount, 200);
  const auto lines = Lines("period.dat");
  ASSERT_EQ(lines.size(), 41u);
  // Night 2 is night 1 scaled by 2: the same theta, so sigma 0 and mean = minimum = maximum.
  PeriodogramResult night = ComputePeriodogram(table, {1, 200}, 1, fit, grid, {1});
  const Real theta = night.Theta[0][7];
  // d = trunc(log10(d omega) + 1) is not positive here; the column gets 1 - floor(log10) decimals.
  const int decimals = 1 - static_cast<int>(std::floor(std::log10(night.DeltaOmega)));
  std::string expected = base::FixedText(night.Frequency[7], decimals + 2, decimals);
  for (auto [v, w] : std::initializer_list<std::pair<Real, int>>{
           {0, 9}, {theta, 10}, {theta, 9}, {theta, 9}, {theta, 9}, {theta, 9}})
    expected += base::FixedText(v, w, 6);
  EXPECT_EQ(lines[7], expected);
  EXPECT_TRUE(base::FileCanBeRead(Path("n2p0t1.dat")));

  EXPECT_THROW(ScanBatch(table, {Path("missing")}, fit, grid, shown, Path("period.dat"), {1}),
               base::IoError);
}

TEST_F(PeriodogramFilesTest, BatchNotesTheBadLinesOfANightAndNamesTheLastPeriodogram) {
  std::string good, damaged;
  for (Real t : ScatteredTimes(120, 3)) {
    const std::string line = base::FixedText(t, 0, 6) + " " + base::FixedText(Signal(t), 0, 9);
    good += line + "\n";
    damaged += line + "\n";
  }
  damaged += "2459004.5 INDEF\n";
  std::ofstream(Path("good.dat")) << good;
  std::ofstream(Path("bad.dat")) << damaged;
  table::ObservationTable table;
  FitSettings fit;
  FitShown shown;
  const PeriodogramSettings grid = Grid(0.2L, 1, 0, 2, 40);
  const BatchResult batch = ScanBatch(table, {Path("bad") + " 3", " ", Path("good") + " 3"}, fit,
                                      grid, shown, Path("period.dat"), {2});
  EXPECT_EQ(batch.Nights, 2);
  EXPECT_EQ(batch.LastPeriodogramFile, Path("goodp0t2.dat"));
  EXPECT_EQ(batch.Report.LinesLeftOut, 1);
  ASSERT_EQ(batch.Report.Notes.size(), 1u);
  EXPECT_EQ(batch.Report.Notes[0], Path("bad.dat") +
                                       ", line 121: \"2459004.5 INDEF\" is not a "
                                       "time and a value; the line was left out.");
  // The damaged night is scanned from the lines it has.
  EXPECT_EQ(Lines("badp0t2.dat"), Lines("goodp0t2.dat"));
}

TEST_F(PeriodogramFilesTest, AChannelWhoseTrendFitFailsIsNamedAndWrittenAbsent) {
  auto table = MakeTable(ScatteredTimes(300, 10), {Signal, Signal});
  for (int r = 1; r <= 300; ++r) table.SetPresent(r, 2, false);
  FitSettings fit;
  FitShown shown{true};
  const PeriodogramSettings grid = Grid(0.2L, 1, 0, 1, 50);
  PeriodogramResult result =
      ScanPeriodogram(table, {1, 300}, 2, fit, grid, shown, Path("two"), {2});
  EXPECT_EQ(result.ChannelsComputed, 1);
  ASSERT_EQ(result.NotComputed.size(), 1u);
  EXPECT_EQ(result.NotComputed[0],
            "channel 2: periodogram not computed: the trend-only fit "
            "failed: no present point");
  EXPECT_EQ(result.Message.rfind(result.NotComputed[0] + "\n", 0), 0u);
  const auto lines = Lines("twop0t1.dat");
  ASSERT_EQ(lines.size(), 51u);
  const PeriodogramResult computed = ComputePeriodogram(table, {1, 300}, 2, fit, grid, {1});
  EXPECT_EQ(lines[3], base::ExponentialText(computed.Frequency[3]) + " " +
                          base::ExponentialText(computed.Theta[0][3]) + " r");

  // "use sigma" without usable errors: no channel, no file, the real reason.
  SetErrors(table, std::vector<double>(300, 0.0));
  fit.UseSigma = true;
  result = ScanPeriodogram(table, {1, 300}, 1, fit, grid, shown, Path("none"), {2});
  EXPECT_EQ(result.ChannelsComputed, 0);
  ASSERT_EQ(result.NotComputed.size(), 1u);
  EXPECT_EQ(result.NotComputed[0],
            "channel 1: periodogram not computed: the trend-only fit "
            "failed: use sigma: no present point has an error above 0");
  EXPECT_TRUE(result.PeriodogramFile.empty());
  EXPECT_FALSE(fs::exists(Path("nonep0t1.dat")));
  EXPECT_FALSE(fs::exists(Path("nonep0t1.p")));
}

// A sparse light curve (40 points over 3,000 days) whose files were recorded before the scan was
// reworked for speed: every byte must stay the same, theta to the last digit.
TEST_F(PeriodogramFilesTest, SparseCurveWritesTheRecordedFiles) {
  const char* const points =
      "2455000.000000 12.14809\n"
      "2455091.778367 11.80018\n"
      "2455127.641952 11.77250\n"
      "2455238.014895 11.77143\n"
      "2455305.015023 12.10587\n"
      "2455355.302326 12.17551\n"
      "2455471.233153 11.81286\n"
      "2455516.403393 11.94264\n"
      "2455590.222274 11.96780\n"
      "2455696.625936 12.15264\n"
      "2455730.960041 12.10726\n"
      "2455828.745800 11.83270\n"
      "2455914.048486 11.92935\n"
      "2455952.533862 12.15640\n"
      "2456065.888813 12.17125\n"
      "2456126.293468 11.85356\n"
      "2456182.387573 11.85492\n"
      "2456297.176007 11.84849\n"
      "2456338.061744 11.92291\n"
      "2456418.732341 11.95980\n"
      "2456520.290238 11.88045\n"
      "2456554.229861 12.19879\n"
      "2456657.387054 12.08848\n"
      "2456735.926506 11.82435\n"
      "2456778.052809 11.98351\n"
      "2456893.319269 12.14978\n"
      "2456947.535812 12.15306\n"
      "2457009.964390 11.80139\n"
      "2457122.499921 11.83180\n"
      "2457160.053295 12.10392\n"
      "2457247.417342 11.93847\n"
      "2457343.388232 11.86854\n"
      "2457378.079382 12.18695\n"
      "2457485.822132 11.79467\n"
      "2457557.499564 11.77589\n"
      "2457604.184309 11.82565\n"
      "2457720.238428 12.10317\n"
      "2457768.846933 11.85569\n"
      "2457837.960855 12.08785\n"
      "2457947.195855 11.86997\n";
  {
    std::ofstream out(Path("sparse.dat"), std::ios::binary);
    out << points;
  }
  table::ObservationTable table;
  table::LoadReport report;
  table::ReadNight(Path("sparse.dat"), table, report);
  ASSERT_EQ(table.RowCount, 40);
  FitSettings fit;
  FitShown shown;
  ScanPeriodogram(table, {1, 40}, 1, fit, Grid(0.5L, 50, 0, 1, 2000), shown, Path("sparse"), {3});
  EXPECT_EQ(Lines("sparsep0t1.p"),
            std::vector<std::string>{
                " 5.00000000000000E-0001  5.00000000000000E+0001 0 1 2000  8.45452355710000E-0001"
                " 40  2.45500000000000E+0006  2.45794719585500E+0006  5.98507465938462E+0003"});
  const auto lines = Lines("sparsep0t1.dat");
  ASSERT_EQ(lines.size(), 2001u);
  EXPECT_EQ(lines[0], " 2.00000000000000E-0002  1.16177210375902E-0001");
  EXPECT_EQ(lines[262], " 2.79380000000000E-0001  3.64249002293406E-0001");  // the highest peak
  EXPECT_EQ(lines[2000], " 2.00000000000000E+0000  3.03802126656855E-0002");
  // Every other line through a 64-bit FNV-1a digest of the whole file.
  const std::string text = base::ReadFileText(Path("sparsep0t1.dat"), 1 << 20);
  std::uint64_t digest = 0xcbf29ce484222325u;
  for (unsigned char byte : text) digest = (digest ^ byte) * 0x100000001b3u;
  EXPECT_EQ(text.size(), 98049u);
  EXPECT_EQ(digest, 0x4a7c5dd5f7afdff1u);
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

struct CheckCase {
  const char* Name;
  PeriodogramFields Fields;
  Real DeltaT;
  bool Stored, OkEnabled, Hint;
};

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
  PeriodogramCheck check = CheckPeriodogramFields(CheckCases[0].Fields, 50, ',');
  EXPECT_EQ(check.Shown.MinPeriod, "0,1");
  EXPECT_EQ(check.DeltaTText, "Delta t=50");
  EXPECT_EQ(check.DPhiText, "D_phi=0.45  must be <0.1");
  EXPECT_TRUE(Near(check.D_phi, 0.45L, 1e-17L));
}

TEST(CheckPeriodogramFields, MoreThanTenMillionFrequenciesAreRefusedWithTheReason) {
  const PeriodogramCheck check =
      CheckPeriodogramFields({"0.1", "1", "0", "1", "10000001", false}, 1, '.');
  EXPECT_FALSE(check.Stored);
  EXPECT_FALSE(check.OkEnabled);
  EXPECT_EQ(check.Refusal, "at most 10000000 test frequencies");
  EXPECT_EQ(check.Hint, check.Refusal);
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
  EXPECT_EQ(BatchTimeSpan({"n1 0.25", "n2 0.5 9", "", "n3 x", "n4"}, messages), 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "2 1");
  messages.clear();
  EXPECT_EQ(BatchTimeSpan({"n1 0.25", "n2   0,75"}, messages), 0.75L);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace zet::analysis
