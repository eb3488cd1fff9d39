#include "analysis/prewhitening.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "base/decimal_text.h"

namespace zet::analysis {

namespace {

bool TakeInteger(const std::string& text, const char* name, int least, int most, int& value,
                 std::string& refusal) {
  if (text.empty()) return true;
  if (!base::ParseInteger(text, value) || value < least || value > most) {
    refusal = std::string(name) + ": \"" + text + "\" is not an integer from " +
              std::to_string(least) + " to " + std::to_string(most);
    return false;
  }
  return true;
}

bool TakeNumber(const std::string& text, const char* name, bool positive, double& value,
                std::string& refusal) {
  if (text.empty()) return true;
  base::Real number = 0;
  if (!base::ParseDecimal(text, number) || !std::isfinite(static_cast<double>(number)) ||
      (positive ? !(number > 0) : number < 0)) {
    refusal = std::string(name) + ": \"" + text + "\" is not a " +
              (positive ? "positive number" : "number of at least 0");
    return false;
  }
  value = static_cast<double>(number);
  return true;
}

double MedianStep(const std::vector<double>& time) {
  std::vector<double> sorted(time);
  std::sort(sorted.begin(), sorted.end());
  std::vector<double> steps;
  for (std::size_t i = 1; i < sorted.size(); ++i)
    if (sorted[i] > sorted[i - 1]) steps.push_back(sorted[i] - sorted[i - 1]);
  if (steps.empty()) return 0;
  std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
  return steps[steps.size() / 2];
}

// The phase difference taken into -0.5..0.5 cycles.
double PhaseDifference(double a, double b) {
  double d = a - b;
  return d - std::round(d);
}

// The spread of every term's frequency, amplitude and phase over refits of data made by `make`
// from the fitted model; each trial has its own seeded generator, so the numbers do not depend
// on the threads.
template <typename Make>
void ResampleErrors(PrewhiteningResult& result, int trials, std::uint64_t seed,
                    base::Parallelism threads, Make&& make) {
  const int terms = static_cast<int>(result.Model.Terms.size());
  std::vector<std::vector<Sinusoid>> fits(trials);
  const std::vector<double> fitted = [&] {
    std::vector<double> values(result.Data.Time.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = result.Data.Value[i] - result.Residual[i];
    return values;
  }();
  base::ParallelFor(trials, threads.Threads, [&](int trial) {
    std::mt19937_64 random(seed * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(trial));
    Series synthetic{result.Data.T0, result.Data.Time, make(fitted, random)};
    fits[trial] = RefineMultiSine(synthetic, result.Model, base::Parallelism{1}).Model.Terms;
  });
  for (int j = 0; j < terms; ++j) {
    const Sinusoid& base = result.Model.Terms[j];
    double f2 = 0, a2 = 0, p2 = 0;
    for (const auto& fit : fits) {
      f2 += std::pow(fit[j].Frequency - base.Frequency, 2);
      a2 += std::pow(fit[j].Amplitude - base.Amplitude, 2);
      p2 += std::pow(PhaseDifference(fit[j].Phase, base.Phase), 2);
    }
    SinusoidErrors& errors = result.Found[j].Resampled;
    errors.Frequency = std::sqrt(f2 / trials);
    errors.Amplitude = std::sqrt(a2 / trials);
    errors.Phase = std::sqrt(p2 / trials);
  }
  result.ResampledErrors = true;
  result.Trials = trials;
}

}  // namespace

std::string ParsePrewhiteningFields(const PrewhiteningFields& fields,
                                    PrewhiteningSettings& settings) {
  std::string refusal;
  int seed = static_cast<int>(settings.Seed);
  if (!TakeInteger(fields.Max, "--max", 1, MaxPrewhiteningFrequencies, settings.MaxFrequencies,
                   refusal) ||
      !TakeNumber(fields.Snr, "--snr", false, settings.SnrLimit, refusal) ||
      !TakeNumber(fields.FMin, "--fmin", false, settings.FMin, refusal) ||
      !TakeNumber(fields.FMax, "--fmax", false, settings.FMax, refusal) ||
      !TakeNumber(fields.Oversample, "--oversample", true, settings.Oversample, refusal) ||
      !TakeNumber(fields.Box, "--box", true, settings.NoiseBox, refusal) ||
      !TakeInteger(fields.Degree, "--degree", 0, 10, settings.TrendDegree, refusal) ||
      !TakeInteger(fields.Bootstrap, "--bootstrap", 0, 100000, settings.BootstrapTrials,
                   refusal) ||
      !TakeInteger(fields.Block, "--block", 1, 1000000, settings.BlockLength, refusal) ||
      !TakeInteger(fields.MonteCarlo, "--monte-carlo", 0, 100000, settings.MonteCarloTrials,
                   refusal) ||
      !TakeInteger(fields.Seed, "--seed", 0, 2147483647, seed, refusal))
    return refusal;
  settings.Seed = static_cast<std::uint64_t>(seed);
  if (settings.BootstrapTrials > 0 && settings.MonteCarloTrials > 0)
    return "give --bootstrap or --monte-carlo, not both";
  if (settings.FMax > 0 && !(settings.FMax > settings.FMin))
    return "--fmax must exceed --fmin";
  return {};
}

double BoxNoise(const std::vector<double>& spectrum, double fMin, double step, double f,
                double width) {
  const int count = static_cast<int>(spectrum.size());
  const int first = std::max(0, static_cast<int>(std::ceil((f - width / 2 - fMin) / step - 1e-9)));
  const int last =
      std::min(count - 1, static_cast<int>(std::floor((f + width / 2 - fMin) / step + 1e-9)));
  if (last < first) return 0;
  double sum = 0;
  for (int k = first; k <= last; ++k) sum += spectrum[k];
  return sum / (last - first + 1);
}

std::vector<std::string> FrequencyFlags(const std::vector<double>& f, double resolution) {
  const int count = static_cast<int>(f.size());
  std::vector<std::string> flags(count);
  auto name = [](int order, int i) {
    return (order == 1 ? std::string() : std::to_string(order)) + "f" + std::to_string(i + 1);
  };
  for (int k = 0; k < count; ++k) {
    std::string combination;
    // The lowest orders first: a harmonic or a sum of two before the higher ones.
    for (int total = 2; total <= 3 && combination.empty(); ++total)
      for (int i = 0; i < k && combination.empty(); ++i) {
        if (std::abs(f[k] - total * f[i]) < resolution) combination = name(total, i);
        for (int j = 0; j < k && combination.empty(); ++j) {
          if (j == i) continue;
          for (int n = 1; n < total && combination.empty(); ++n)
            for (int sign : {1, -1}) {
              const int m = total - n;
              if (std::abs(f[k] - (n * f[i] + sign * m * f[j])) < resolution) {
                combination = name(n, i) + (sign > 0 ? "+" : "-") + name(m, j);
                break;
              }
            }
        }
      }
    std::string& flag = flags[k];
    flag = combination;
    for (int i = 0; i < k; ++i)
      if (std::abs(f[k] - f[i]) < 1.5 * resolution) {
        flag += (flag.empty() ? "" : ";") + std::string("close:f") + std::to_string(i + 1);
        break;
      }
  }
  return flags;
}

PrewhiteningResult Prewhiten(const std::vector<long double>& time,
                             const std::vector<double>& value,
                             const PrewhiteningSettings& settings, base::Parallelism threads,
                             const PrewhiteningProgress& progress) {
  PrewhiteningResult result;
  const int points = static_cast<int>(time.size());
  if (points < settings.TrendDegree + 5) {
    result.Refusal = "too few points for a frequency search";
    return result;
  }
  long double mean = 0;
  for (long double t : time) mean += t;
  mean /= points;
  Series& data = result.Data;
  data.T0 = static_cast<double>(mean);
  data.Time.resize(points);
  for (int i = 0; i < points; ++i) data.Time[i] = static_cast<double>(time[i] - mean);
  data.Value = value;
  const auto [low, high] = std::minmax_element(data.Time.begin(), data.Time.end());
  result.Span = *high - *low;
  if (!(result.Span > 0)) {
    result.Refusal = "the times span no interval";
    return result;
  }
  result.FMax = settings.FMax > 0 ? settings.FMax : 0.5 / MedianStep(data.Time);
  result.Step = 1 / (settings.Oversample * result.Span);
  const double count = std::floor((result.FMax - settings.FMin) / result.Step) + 1;
  if (!(result.FMax > settings.FMin) || !(count < 2e8)) {
    result.Refusal = "the frequency range gives no usable grid";
    return result;
  }
  result.GridCount = static_cast<int>(count);
  result.NoiseBox = std::max(settings.NoiseBox, MinimumBoxResolutions / result.Span);

  MultiSineFit fit = FitMultiSine(data, settings.TrendDegree, {}, threads);
  if (!fit.Converged) {
    result.Refusal = "the trend cannot be fitted";
    return result;
  }
  result.Model = fit.Model;
  result.Residual = Residuals(data, fit.Model, threads);
  std::vector<double> detection;
  bool stopped = false;
  auto cancelled = [&] {
    return progress && !progress(static_cast<int>(detection.size()), settings.MaxFrequencies);
  };
  // A peak is judged after it is fitted and removed: its amplitude over the noise of what is left
  // around it. Measured before removal, the peak and its side lobes fill a box narrower than a few
  // 1/T, and no peak of a short run could ever pass.
  std::vector<double> spectrum =
      AmplitudeSpectrum(data.Time, result.Residual, settings.FMin, result.Step, result.GridCount,
                        threads, [&](int, int) { return !cancelled(); });
  stopped = spectrum.empty();
  while (!stopped) {
    if (static_cast<int>(detection.size()) >= settings.MaxFrequencies) {
      result.StopReason = "the most frequencies asked were found";
      break;
    }
    const int peak =
        static_cast<int>(std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin());
    std::vector<double> frequencies;
    for (const Sinusoid& term : result.Model.Terms) frequencies.push_back(term.Frequency);
    frequencies.push_back(settings.FMin + peak * result.Step);
    MultiSineFit next = FitMultiSine(data, settings.TrendDegree, frequencies, threads);
    if (next.Model.Terms.size() != frequencies.size() || !std::isfinite(next.ResidualSum)) {
      result.StopReason = "the fit with the next peak failed";
      break;
    }
    std::vector<double> residual = Residuals(data, next.Model, threads);
    std::vector<double> rest =
        AmplitudeSpectrum(data.Time, residual, settings.FMin, result.Step, result.GridCount,
                          threads, [&](int, int) { return !cancelled(); });
    if (rest.empty()) {
      stopped = true;
      break;
    }
    const Sinusoid& taken = next.Model.Terms.back();
    const double noise =
        BoxNoise(rest, settings.FMin, result.Step, taken.Frequency, result.NoiseBox);
    const double snr = noise > 0 ? taken.Amplitude / noise : 0;
    if (snr < settings.SnrLimit) {
      result.StopReason = "the next peak has S/N below the limit";
      break;
    }
    fit = std::move(next);
    result.Model = fit.Model;
    result.Residual = std::move(residual);
    spectrum = std::move(rest);
    detection.push_back(snr);
  }
  result.Cancelled = stopped;
  if (stopped) result.StopReason = "cancelled";

  double squares = 0;
  for (double r : result.Residual) squares += r * r;
  result.ResidualRms = std::sqrt(squares / points);
  const int terms = static_cast<int>(result.Model.Terms.size());
  std::vector<double> frequencies;
  for (const Sinusoid& term : result.Model.Terms) frequencies.push_back(term.Frequency);
  const std::vector<std::string> flags = FrequencyFlags(frequencies, 1 / result.Span);
  for (int j = 0; j < terms; ++j) {
    FoundFrequency found;
    found.Term = result.Model.Terms[j];
    found.Formal = MontgomeryErrors(points, result.Span, result.ResidualRms, found.Term.Amplitude);
    found.DetectionSnr = detection[j];
    const double noise =
        BoxNoise(spectrum, settings.FMin, result.Step, found.Term.Frequency, result.NoiseBox);
    found.Snr = noise > 0 ? found.Term.Amplitude / noise : 0;
    found.Flags = flags[j];
    result.Found.push_back(found);
  }
  if (terms == 0 || stopped) return result;
  if (settings.BootstrapTrials > 0) {
    const int block = std::min(settings.BlockLength, points);
    result.ResamplingMethod = block > 1 ? "moving-block bootstrap of the residuals, blocks of " +
                                              std::to_string(block) + " points"
                                        : "bootstrap of the residuals";
    ResampleErrors(result, settings.BootstrapTrials, settings.Seed, threads,
                   [&](const std::vector<double>& fitted, std::mt19937_64& random) {
                     std::vector<double> values(fitted);
                     std::uniform_int_distribution<int> start(0, points - block);
                     for (int i = 0; i < points;) {
                       const int from = start(random);
                       for (int k = 0; k < block && i < points; ++k, ++i)
                         values[i] += result.Residual[from + k];
                     }
                     return values;
                   });
  } else if (settings.MonteCarloTrials > 0) {
    result.ResamplingMethod = "Monte Carlo: white noise of the residual rms";
    ResampleErrors(result, settings.MonteCarloTrials, settings.Seed, threads,
                   [&](const std::vector<double>& fitted, std::mt19937_64& random) {
                     std::vector<double> values(fitted);
                     std::normal_distribution<double> noise(0, result.ResidualRms);
                     for (double& v : values) v += noise(random);
                     return values;
                   });
  }
  return result;
}

}  // namespace zet::analysis
