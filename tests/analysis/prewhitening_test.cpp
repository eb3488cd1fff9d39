#include "analysis/prewhitening.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>

#include "analysis/multisine_fit.h"

namespace zet::analysis {
namespace {

constexpr double Tau = 2 * std::numbers::pi;
const base::Parallelism Four{4};

struct Injected {
  double Frequency, Amplitude, Phase;
};

// Values of the injected sinusoids (about t0) plus white noise of `sigma` at the times.
std::vector<double> Star(const std::vector<double>& time, double t0,
                         const std::vector<Injected>& terms, double sigma, std::mt19937_64& random) {
  std::normal_distribution<double> noise(0, sigma);
  std::vector<double> value;
  for (double t : time) {
    double y = 3.5 + noise(random);
    for (const Injected& term : terms)
      y += term.Amplitude * std::sin(Tau * (term.Frequency * (t - t0) + term.Phase));
    value.push_back(y);
  }
  return value;
}

// Ground-based nights: 8 hours a night, a point every 5 minutes, over `nights` nights.
std::vector<double> NightlyTimes(int nights) {
  std::vector<double> time;
  for (int night = 0; night < nights; ++night)
    for (int k = 0; k < 96; ++k) time.push_back(2458000 + night + k * 5.0 / 1440);
  return time;
}

double Mean(const std::vector<double>& t) {
  long double sum = 0;
  for (double x : t) sum += x;
  return static_cast<double>(sum / t.size());
}

double Wrapped(double phase) { return phase - std::round(phase); }

TEST(SpectralWindowTest, EvenSamplingGivesTheDirichletKernel) {
  const int n = 400;
  const double dt = 0.02;
  std::vector<double> time;
  for (int i = 0; i < n; ++i) time.push_back(i * dt - 3.99);
  const double df = 0.013;
  const int count = 4000;  // beyond the alias at 1 / dt = 50
  const std::vector<double> window = SpectralWindow(time, 0, df, count, Four);
  ASSERT_EQ(window.size(), static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) {
    const double f = k * df;
    const double denominator = n * std::sin(std::numbers::pi * f * dt);
    const double expected = std::abs(denominator) < 1e-12
                                ? 1.0
                                : std::abs(std::sin(std::numbers::pi * f * n * dt) / denominator);
    ASSERT_NEAR(window[k], expected, 1e-9) << "f = " << f;
  }
  EXPECT_NEAR(window[0], 1, 1e-12);
}

// Point counts that leave partial quads and blocks, frequency counts that leave partial groups
// and pieces: every shape of the kernel against the direct sum, and the same bits on any threads.
TEST(AmplitudeSpectrumTest, EqualsTheDirectSumForEveryShape) {
  struct Shape {
    int Points, Frequencies;
  };
  for (const Shape shape : {Shape{7, 5}, Shape{2051, 263}, Shape{1024, 520}, Shape{3, 9}}) {
    SCOPED_TRACE(std::to_string(shape.Points) + " x " + std::to_string(shape.Frequencies));
    std::vector<double> time, value;
    for (int i = 0; i < shape.Points; ++i) {
      time.push_back(-20 + 40.0 * i / shape.Points + 0.003 * std::sin(i * 1.3));
      value.push_back(std::sin(2 * std::numbers::pi * 1.7 * time.back()) + 0.3 * std::cos(i * 2.1));
    }
    const double fMin = 0.05, df = 0.011;
    const std::vector<double> spectrum =
        AmplitudeSpectrum(time, value, fMin, df, shape.Frequencies, base::Parallelism{1});
    ASSERT_EQ(spectrum.size(), static_cast<std::size_t>(shape.Frequencies));
    for (int k = 0; k < shape.Frequencies; ++k) {
      long double re = 0, im = 0;
      for (int i = 0; i < shape.Points; ++i) {
        const long double x = 2 * std::numbers::pi_v<long double> * (fMin + k * df) * time[i];
        re += value[i] * std::cos(x);
        im += value[i] * std::sin(x);
      }
      const double direct = static_cast<double>(2 * std::hypot(re, im) / shape.Points);
      ASSERT_NEAR(spectrum[k], direct, 1e-11) << k;
    }
    EXPECT_EQ(AmplitudeSpectrum(time, value, fMin, df, shape.Frequencies, base::Parallelism{5}),
              spectrum);
  }
}

TEST(MultiSineFitTest, LeastSquaresErrorsMatchTheClosedForms) {
  // One sinusoid sampled evenly: the covariance of the full nonlinear fit against the
  // expressions of Montgomery & O'Donoghue 1999.
  std::vector<double> time;
  for (int i = 0; i < 3000; ++i) time.push_back(i * 0.01);
  std::mt19937_64 random(7);
  Series series{0, time, Star(time, 0, {{1.7, 0.05, 0.3}}, 0.01, random)};
  const double t0 = Mean(time);
  for (double& t : series.Time) t -= t0;
  const MultiSineFit fit = FitMultiSine(series, 0, {1.7003}, Four);
  ASSERT_TRUE(fit.Converged);
  ASSERT_EQ(fit.Model.Terms.size(), 1u);
  const double rms = std::sqrt(fit.ResidualSum / time.size());
  const double span = time.back() - time.front();
  const SinusoidErrors closed = MontgomeryErrors(3000, span, rms, fit.Model.Terms[0].Amplitude);
  EXPECT_NEAR(fit.CovarianceFrequencyError[0] / closed.Frequency, 1, 0.01);
  EXPECT_NEAR(fit.CovarianceAmplitudeError[0] / closed.Amplitude, 1, 0.01);
  EXPECT_NEAR(fit.CovariancePhaseError[0] / closed.Phase, 1, 0.01);
  EXPECT_NEAR(closed.Amplitude, std::sqrt(2.0 / 3000) * 0.01, 0.05 * closed.Amplitude);
}

TEST(MultiSineFitTest, FormalErrorsAreCalibratedOverNoiseRealisations) {
  // Uneven times with a gap; three sinusoids, one pair 2/T apart. Pulls over many realisations:
  // an rms near 1 and 95% within 2 sigma, for frequencies, amplitudes and phases.
  std::mt19937_64 times(3);
  std::uniform_real_distribution<double> uniform(0, 30);
  std::vector<double> time;
  while (time.size() < 500) {
    const double t = uniform(times);
    if (t < 12 || t > 17) time.push_back(t);
  }
  std::sort(time.begin(), time.end());
  const double t0 = Mean(time), span = time.back() - time.front();
  const std::vector<Injected> injected = {
      {2.31, 0.08, 0.1}, {2.31 + 2 / span, 0.05, 0.6}, {5.07, 0.03, 0.85}};
  const int trials = 300;
  double squares[3] = {}, within[3] = {};
  int pulls = 0;
  for (int trial = 0; trial < trials; ++trial) {
    std::mt19937_64 random(100 + trial);
    Series series{t0, time, Star(time, t0, injected, 0.02, random)};
    for (double& t : series.Time) t -= t0;
    std::vector<double> start;
    for (const Injected& term : injected) start.push_back(term.Frequency + 0.05 / span);
    const MultiSineFit fit = FitMultiSine(series, 0, start, base::Parallelism{1});
    ASSERT_TRUE(fit.Converged);
    const double rms = std::sqrt(fit.ResidualSum / time.size());
    for (std::size_t j = 0; j < injected.size(); ++j) {
      const Sinusoid& found = fit.Model.Terms[j];
      const SinusoidErrors e = MontgomeryErrors(500, span, rms, found.Amplitude);
      const double pull[3] = {(found.Frequency - injected[j].Frequency) / e.Frequency,
                              (found.Amplitude - injected[j].Amplitude) / e.Amplitude,
                              Wrapped(found.Phase - injected[j].Phase) / e.Phase};
      for (int q = 0; q < 3; ++q) {
        squares[q] += pull[q] * pull[q];
        within[q] += std::abs(pull[q]) <= 2;
      }
      ++pulls;
    }
  }
  for (int q = 0; q < 3; ++q) {
    SCOPED_TRACE(q);
    // The close pair's covariance widens its errors beyond the one-sinusoid expressions; the
    // expressions stay within 20% of the scatter.
    EXPECT_NEAR(std::sqrt(squares[q] / pulls), 1, 0.2);
    EXPECT_GE(within[q] / pulls, 0.9);
  }
}

TEST(PrewhiteningTest, RecoversAMultiperiodicStarWithinItsErrors) {
  const std::vector<double> time = NightlyTimes(30);
  const double t0 = Mean(time);
  const double span = time.back() - time.front();
  // A close pair 1.4/T apart, a combination f1 + f2 and four more, amplitudes well above the noise.
  const std::vector<Injected> injected = {
      {10.37, 0.060, 0.12}, {13.91, 0.045, 0.77}, {10.37 + 1.4 / span, 0.030, 0.40},
      {24.28, 0.020, 0.55}, {7.53, 0.018, 0.91},  {17.2, 0.015, 0.33},
      {19.05, 0.012, 0.05}};
  std::mt19937_64 random(11);
  const std::vector<double> value = Star(time, t0, injected, 0.005, random);
  const std::vector<long double> absolute(time.begin(), time.end());
  PrewhiteningSettings settings;
  settings.FMax = 30;
  const PrewhiteningResult result = Prewhiten(absolute, value, settings, Four);
  ASSERT_TRUE(result.Refusal.empty()) << result.Refusal;
  EXPECT_EQ(result.StopReason, "the next peak has S/N below the limit");
  ASSERT_EQ(result.Found.size(), injected.size());
  EXPECT_NEAR(result.Data.T0, t0, 1e-6);
  for (const Injected& term : injected) {
    SCOPED_TRACE(term.Frequency);
    const auto found = std::min_element(
        result.Found.begin(), result.Found.end(), [&](const auto& a, const auto& b) {
          return std::abs(a.Term.Frequency - term.Frequency) <
                 std::abs(b.Term.Frequency - term.Frequency);
        });
    EXPECT_LT(std::abs(found->Term.Frequency - term.Frequency), 4 * found->Formal.Frequency);
    EXPECT_LT(std::abs(found->Term.Amplitude - term.Amplitude), 4 * found->Formal.Amplitude);
    EXPECT_LT(std::abs(Wrapped(found->Term.Phase - term.Phase)), 4 * found->Formal.Phase);
    EXPECT_GE(found->Snr, 4);
    // 24.28 is f1 + f2.
    if (term.Frequency == 24.28) {
      EXPECT_EQ(found->Flags, "f1+f2");
    }
  }
  EXPECT_NEAR(result.ResidualRms, 0.005, 0.0003);
  // The pair's second member lies within 1.5/T of the first.
  int close = 0;
  for (const FoundFrequency& found : result.Found) close += found.Flags.find("close:") == 0;
  EXPECT_EQ(close, 1);
}

// One night: every peak is wider than the asked 1 c/d box. The S/N comes from what is left after
// the peak is removed, in a box widened to many resolutions.
TEST(PrewhiteningTest, FindsThePeaksOfASingleNight) {
  const std::vector<double> time = NightlyTimes(1);
  const double span = time.back() - time.front();
  const std::vector<Injected> injected = {{14.04, 0.10, 0.2}, {31.7, 0.04, 0.6}};
  std::mt19937_64 random(3);
  const std::vector<double> value = Star(time, Mean(time), injected, 0.004, random);
  const std::vector<long double> absolute(time.begin(), time.end());
  PrewhiteningSettings settings;
  settings.FMax = 100;
  const PrewhiteningResult result = Prewhiten(absolute, value, settings, Four);
  ASSERT_TRUE(result.Refusal.empty()) << result.Refusal;
  EXPECT_DOUBLE_EQ(result.NoiseBox, MinimumBoxResolutions / span);
  ASSERT_EQ(result.Found.size(), injected.size());
  for (std::size_t j = 0; j < injected.size(); ++j) {
    EXPECT_NEAR(result.Found[j].Term.Frequency, injected[j].Frequency,
                4 * result.Found[j].Formal.Frequency);
    EXPECT_GE(result.Found[j].DetectionSnr, 4);
  }
  EXPECT_EQ(result.StopReason, "the next peak has S/N below the limit");
}

TEST(PrewhiteningTest, StopsAtTheMostAskedAndWhenCancelled) {
  const std::vector<double> time = NightlyTimes(10);
  std::mt19937_64 random(5);
  const std::vector<double> value =
      Star(time, Mean(time), {{3.1, 0.05, 0}, {5.3, 0.04, 0}, {8.9, 0.03, 0}}, 0.002, random);
  const std::vector<long double> absolute(time.begin(), time.end());
  PrewhiteningSettings settings;
  settings.FMax = 12;
  settings.MaxFrequencies = 2;
  const PrewhiteningResult most = Prewhiten(absolute, value, settings, Four);
  EXPECT_EQ(most.Found.size(), 2u);
  EXPECT_EQ(most.StopReason, "the most frequencies asked were found");
  settings.MaxFrequencies = 200;
  const PrewhiteningResult cancelled = Prewhiten(
      absolute, value, settings, Four, [](int found, int) { return found < 1; });
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_EQ(cancelled.Found.size(), 1u);
}

TEST(PrewhiteningTest, ResampledErrorsFollowTheNoise) {
  // White noise: bootstrap and Monte Carlo near the formal errors. Red noise (AR(1), rho 0.95):
  // the formal errors are too small; the block bootstrap sees it, the white Monte Carlo not.
  std::vector<double> time;
  for (int i = 0; i < 2000; ++i) time.push_back(2458000 + i * 0.005);
  const std::vector<long double> absolute(time.begin(), time.end());
  std::mt19937_64 random(21);
  const std::vector<double> white = Star(time, Mean(time), {{0.9, 0.05, 0.2}}, 0.01, random);
  std::vector<double> red = Star(time, Mean(time), {{0.9, 0.05, 0.2}}, 0, random);
  std::normal_distribution<double> noise(0, 0.01 * std::sqrt(1 - 0.95 * 0.95));
  double state = 0;
  for (double& y : red) y += state = 0.95 * state + noise(random);

  struct Case {
    const char* Name;
    const std::vector<double>& Values;
    int Bootstrap, Block, MonteCarlo;
    double Least, Most;  // of the resampled sigma_A over the formal one
  };
  const Case cases[] = {
      {"white, bootstrap", white, 200, 1, 0, 0.8, 1.25},
      {"white, Monte Carlo", white, 0, 1, 200, 0.8, 1.25},
      {"red, block bootstrap", red, 200, 100, 0, 2.0, 20},
      {"red, Monte Carlo", red, 0, 1, 200, 0.8, 1.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    PrewhiteningSettings settings;
    settings.FMax = 5;
    settings.MaxFrequencies = 1;
    settings.BootstrapTrials = c.Bootstrap;
    settings.BlockLength = c.Block;
    settings.MonteCarloTrials = c.MonteCarlo;
    const PrewhiteningResult result = Prewhiten(absolute, c.Values, settings, Four);
    ASSERT_EQ(result.Found.size(), 1u);
    ASSERT_TRUE(result.ResampledErrors);
    const FoundFrequency& found = result.Found[0];
    const double ratio = found.Resampled.Amplitude / found.Formal.Amplitude;
    EXPECT_GE(ratio, c.Least);
    EXPECT_LE(ratio, c.Most);
    EXPECT_GT(found.Resampled.Frequency, 0);
    EXPECT_GT(found.Resampled.Phase, 0);
    // The same seed gives the same errors, whatever the threads.
    const PrewhiteningResult again = Prewhiten(absolute, c.Values, settings, base::Parallelism{1});
    EXPECT_EQ(again.Found[0].Resampled.Amplitude, found.Resampled.Amplitude);
  }
}

TEST(FrequencyFlagsTest, NamesCombinationsAndCloseFrequencies) {
  const double resolution = 0.05;
  struct Case {
    std::vector<double> Frequencies;
    std::string LastFlag;
  };
  const Case cases[] = {
      {{5.0, 7.0}, ""},
      {{5.0, 10.02}, "2f1"},
      {{5.0, 15.04}, "3f1"},
      {{5.0, 7.0, 12.01}, "f1+f2"},
      {{5.0, 7.0, 2.03}, "f2-f1"},
      {{5.0, 7.0, 17.0}, "2f1+f2"},
      {{5.0, 7.0, 3.0}, "2f1-f2"},
      {{5.0, 5.06}, "close:f1"},
      {{5.0, 7.0, 5.2}, ""},
      {{2.0, 3.0, 5.0, 5.04}, "f1+f2;close:f3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Frequencies.back());
    const std::vector<std::string> flags = FrequencyFlags(c.Frequencies, resolution);
    ASSERT_EQ(flags.size(), c.Frequencies.size());
    EXPECT_EQ(flags[0], "");
    EXPECT_EQ(flags.back(), c.LastFlag);
  }
}

TEST(BoxNoiseTest, AveragesTheBoxClippedAtTheGrid) {
  const std::vector<double> spectrum = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};  // f = 0, 0.1, ...
  EXPECT_DOUBLE_EQ(BoxNoise(spectrum, 0, 0.1, 0.5, 0.4), 6);   // 0.3..0.7
  EXPECT_DOUBLE_EQ(BoxNoise(spectrum, 0, 0.1, 0.0, 0.4), 2);   // 0..0.2
  EXPECT_DOUBLE_EQ(BoxNoise(spectrum, 0, 0.1, 0.9, 10), 5.5);  // the whole grid
}

TEST(PrewhiteningFieldsTest, RefusesWhatCannotBeSearched) {
  struct Case {
    std::function<void(PrewhiteningFields&)> Set;
    std::string Refusal;
  };
  const Case cases[] = {
      {[](auto& f) { f.Max = "201"; }, "--max: \"201\" is not an integer from 1 to 200"},
      {[](auto& f) { f.Snr = "-1"; }, "--snr: \"-1\" is not a number of at least 0"},
      {[](auto& f) { f.FMax = "-1"; }, "--fmax: \"-1\" is not a number of at least 0"},
      {[](auto& f) { f.FMin = "5", f.FMax = "4"; }, "--fmax must exceed --fmin"},
      {[](auto& f) { f.Box = "x"; }, "--box: \"x\" is not a positive number"},
      {[](auto& f) { f.Bootstrap = "10", f.MonteCarlo = "10"; },
       "give --bootstrap or --monte-carlo, not both"},
      {[](auto& f) { f.Max = "12", f.Snr = "3.5", f.Bootstrap = "50", f.Block = "20"; }, ""},
  };
  for (const Case& c : cases) {
    PrewhiteningSettings settings;
    PrewhiteningFields fields;
    c.Set(fields);
    EXPECT_EQ(ParsePrewhiteningFields(fields, settings), c.Refusal);
    if (c.Refusal.empty()) {
      EXPECT_EQ(settings.MaxFrequencies, 12);
      EXPECT_EQ(settings.SnrLimit, 3.5);
      EXPECT_EQ(settings.BootstrapTrials, 50);
      EXPECT_EQ(settings.BlockLength, 20);
    }
  }
}

}  // namespace
}  // namespace zet::analysis
