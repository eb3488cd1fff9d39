// What the periodogram adds on request: theta with the semi-amplitude, the spectral window, and
// the false-alarm probability from shuffles.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "analysis/fit_table.h"
#include "analysis/multisine_fit.h"
#include "analysis/periodogram_cases.h"
#include "analysis/permutation_false_alarm.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "session/periodogram.h"
#include "session/periodogram_view.h"
#include "support/temp_dir.h"

namespace zet::session {
namespace {

using namespace zet::analysis;

std::vector<std::string> Lines(const std::string& file) {
  const std::string text = base::ReadFileText(file, 1 << 24);
  std::vector<std::string> lines;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find("\r\n", begin)) != std::string::npos; begin = end + 2)
    lines.push_back(text.substr(begin, end - begin));
  EXPECT_EQ(begin, text.size());
  return lines;
}

constexpr std::size_t Field = base::ExponentialLength + 1;  // a number and its blank

// 0.3 sin(2 pi 4 t + 0.7) every 0.01 d over 10 d, 40 whole cycles: sine and cosine are orthogonal
// over the points, so the semi-amplitude at 4 c/d is the signal's. Channel 2 is constant and
// cannot be computed. With constant errors the weights change nothing.
TEST(PeriodogramSpectra, TheAmplitudeFileHoldsThetaAndTheSemiAmplitude) {
  for (const bool weighted : {false, true}) {
    SCOPED_TRACE(weighted);
    zet::testing::TempDir dir;
    Workspace work;
    work.Table = MakeTable(EvenTimes(1000, 2455000, 0.01L),
                           {[](Real t) { return 10 + 0.3L * std::sin(TwoPi * 4 * t + 0.7L); },
                            [](Real) { return 2.0L; }});
    if (weighted) SetErrors(work.Table, std::vector<double>(1000, 0.5));
    work.Document.DocumentPath = (dir / "star.dat");
    work.Threads = {3};
    PeriodogramRequest request{Grid(0.2L, 0.5L, 0, 1, 300), weighted, true};
    request.Amplitude = true;
    const PeriodogramScan scan = ScanPeriodogram(work, request);
    const std::string dat = (dir / "starp0t1.dat"), amp = (dir / "starp0t1.amp");
    EXPECT_EQ(scan.Outcome.FilesWritten,
              (std::vector<std::string>{(dir / "starp0t1.p"), dat, amp}));
    const std::vector<std::string> theta = Lines(dat), amplitude = Lines(amp);
    ASSERT_EQ(theta.size(), 301u);
    ASSERT_EQ(amplitude.size(), 301u);
    for (std::size_t k = 0; k < theta.size(); ++k) {
      // frequency, theta and amplitude of channel 1, then "r r" for channel 2
      ASSERT_EQ(amplitude[k].size(), 3 * Field + 3) << k;
      EXPECT_EQ(amplitude[k].substr(0, 2 * Field), theta[k].substr(0, 2 * Field)) << k;
      EXPECT_EQ(amplitude[k].substr(3 * Field - 1), " r r") << k;
    }
    const std::string& peak = amplitude[200];  // 2 + 200 x 0.01 = 4 c/d
    EXPECT_EQ(peak.substr(0, 23), base::ExponentialText(4));
    EXPECT_NEAR(std::stod(peak.substr(2 * Field, 23)), 0.3, 1e-9);
    // Away from the peak the amplitude is that of the plain amplitude spectrum (the sampling
    // is even, the trend the mean) within a small share of the peak.
    std::vector<double> t(1000), v(1000);
    for (int i = 0; i < 1000; ++i) {
      t[i] = static_cast<double>(work.Table.Time[i + 1] - 2455000);
      v[i] = static_cast<double>(work.Table.Channels[1].Value[i + 1] - 10);
    }
    for (int k : {150, 190, 230}) {
      const double f = 2 + 0.01 * k;
      const double dft = AmplitudeSpectrum(t, v, f, 0.01, 1, {1})[0];
      EXPECT_NEAR(std::stod(amplitude[k].substr(2 * Field, 23)), dft, 0.01) << k;
    }
  }
}

// Every 0.1 d: the window is 1 at 10 and 20 c/d, written over the periodogram's frequencies.
TEST(PeriodogramSpectra, TheWindowFileAndItsPeaks) {
  zet::testing::TempDir dir;
  Workspace work;
  work.Table = MakeTable(EvenTimes(200, 2455000.05L, 0.1L),
                         {[](Real t) { return std::sin(TwoPi * t / 0.25L); }});
  work.Document.DocumentPath = (dir / "star.dat");
  work.Threads = {2};
  PeriodogramRequest request{Grid(0.04L, 0.5L, 0, 1, 2300)};
  request.Window = true;
  const PeriodogramScan scan = ScanPeriodogram(work, request);
  const std::string win = (dir / "star.win");
  ASSERT_EQ(scan.Outcome.FilesWritten.size(), 3u);
  EXPECT_EQ(scan.Outcome.FilesWritten[2], win);
  const std::vector<std::string> theta = Lines((dir / "starp0t1.dat")), window = Lines(win);
  ASSERT_EQ(window.size(), 2301u);
  for (std::size_t k = 0; k < window.size(); ++k) {
    ASSERT_EQ(window[k].size(), 2 * Field - 1);
    EXPECT_EQ(window[k].substr(0, Field), theta[k].substr(0, Field)) << k;
  }
  EXPECT_NEAR(std::stod(window[800].substr(Field)), 1, 1e-9);   // 10 c/d
  EXPECT_NEAR(std::stod(window[1800].substr(Field)), 1, 1e-9);  // 20 c/d
  EXPECT_LT(std::stod(window[500].substr(Field)), 0.05);
  ASSERT_EQ(scan.WindowPeaks.size(), static_cast<std::size_t>(ListedWindowPeaks));
  const double top[2] = {scan.WindowPeaks[0].Frequency, scan.WindowPeaks[1].Frequency};
  EXPECT_NEAR(std::min(top[0], top[1]), 10, 1e-9);
  EXPECT_NEAR(std::max(top[0], top[1]), 20, 1e-9);
  ASSERT_EQ(scan.Outcome.Messages.size(), 1u + ListedWindowPeaks);
  for (int j = 0; j < ListedWindowPeaks; ++j)
    EXPECT_EQ(scan.Outcome.Messages[1 + j], WindowPeakText(scan.WindowPeaks[j]));
}

// The view's window over the periodogram's frequencies, and none where it would take too long.
TEST(PeriodogramSpectra, TheViewsWindowOverThePeriodogramsFrequencies) {
  Workspace work;
  work.Table = MakeTable(EvenTimes(200, 2455000, 0.1L), {[](Real t) { return std::sin(t); }});
  work.DataLoaded = true;
  PeriodogramCurve over;
  for (int k = 0; k <= 2300; ++k) {
    over.Frequency.push_back(2 + 0.01L * k);
    over.Theta.push_back(0);
  }
  const std::optional<SpectralWindowView> view = SpectralWindowCurve(work, over, 3);
  ASSERT_TRUE(view);
  ASSERT_EQ(view->Curve.Frequency.size(), over.Frequency.size());
  EXPECT_NEAR(static_cast<double>(view->Curve.Frequency[800]), 10, 1e-12);
  EXPECT_NEAR(static_cast<double>(view->Curve.Theta[800]), 1, 1e-9);  // the alias at 1 / 0.1 d
  ASSERT_EQ(view->Peaks.size(), 3u);
  EXPECT_NEAR(std::max(view->Peaks[0].Frequency, view->Peaks[1].Frequency), 20, 1e-9);
  EXPECT_FALSE(SpectralWindowCurve(work, {{2}, {0}}, 3));  // one frequency is no grid
  // Only the count decides: a table of this many rows over as many frequencies is refused.
  work.Table.RowCount = static_cast<int>(MaxViewWindowWork / over.Frequency.size()) + 1;
  EXPECT_FALSE(SpectralWindowCurve(work, over, 3));
  work.DataLoaded = false;
  work.Table.RowCount = 200;
  EXPECT_FALSE(SpectralWindowCurve(work, over, 3));
}

// Shuffles give the number where Baluev's form does not cover the model; where it does, it stays.
TEST(PeriodogramSpectra, TheFalseAlarmFromShufflesWhereBaluevDoesNotCover) {
  struct Case {
    int Trend, Harmonics;
    bool Shuffled;
  };
  for (const Case c : {Case{0, 1, false}, Case{1, 1, true}, Case{0, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.Trend) + " " + std::to_string(c.Harmonics));
    zet::testing::TempDir dir;
    Workspace work;
    // Noise with a faint signal: a probability between the extremes, which the seed moves.
    std::mt19937_64 random(2);
    std::normal_distribution<double> noise(0, 1);
    work.Table = MakeTable(ScatteredTimes(120, 10),
                           {[&](Real t) { return 0.05L * Signal(t) + noise(random); }});
    work.Document.DocumentPath = (dir / "star.dat");
    work.Threads = {3};
    PeriodogramRequest request{Grid(0.2L, 1, c.Trend, c.Harmonics, 200)};
    const PeriodogramScan plain = ScanPeriodogram(work, request);
    request.FalseAlarmTrials = 30;
    request.FalseAlarmSeed = 4;
    const PeriodogramScan shuffled = ScanPeriodogram(work, request);
    ASSERT_TRUE(plain.Peaks && shuffled.Peaks);
    EXPECT_EQ(shuffled.Peaks->BestTheta, plain.Peaks->BestTheta);
    if (!c.Shuffled) {
      EXPECT_EQ(shuffled.Peaks->FalseAlarm, plain.Peaks->FalseAlarm);
      EXPECT_EQ(PeakText(*shuffled.Peaks), PeakText(*plain.Peaks));
      continue;
    }
    const PermutationFalseAlarm direct =
        PermutationFalseAlarmOf(work.Table, {1, work.Table.RowCount}, FitSettings{}, request.Grid,
                                plain.Peaks->BestTheta, 30, 4, {1});
    EXPECT_EQ(shuffled.Peaks->FalseAlarm, direct.Probability);
    EXPECT_GT(direct.Reaching, 0);
    EXPECT_LT(direct.Reaching, 30);
    EXPECT_EQ(shuffled.Peaks->PermutationTrials, 30);
    EXPECT_FALSE(shuffled.Peaks->FTestFrequencies);
    const std::string text = PeakText(*shuffled.Peaks);
    EXPECT_NE(text.find("false-alarm probability " + base::GeneralText(direct.Probability) +
                        " (the values shuffled over the times, 30 shuffles)"),
              std::string::npos)
        << text;
  }
}

}  // namespace
}  // namespace zet::session
