// Prewhitening of a TESS-like light curve: 100,000 points over 80 days (gaps of a day every 13
// days), 50 sinusoids of 1 to 50 c/d with amplitudes from 10 to 0.5 mmag, white noise of 1 mmag;
// 50 frequencies searched up to 60 c/d on every core, no resampling. Prints the seconds and how
// many of the injected frequencies were found within 1/T.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/multisine_fit.h"
#include "analysis/prewhitening.h"
#include "base/thread_pool.h"

namespace {

using namespace zet;

struct Curve {
  std::vector<long double> Time;
  std::vector<double> Value;
  std::vector<double> Injected;
};

Curve MakeCurve() {
  Curve curve;
  std::mt19937_64 random(29);
  std::uniform_real_distribution<double> frequency(1, 50), phase(0, 1);
  std::normal_distribution<double> noise(0, 1e-3);
  std::vector<double> amplitude(50), shift(50);
  for (int j = 0; j < 50; ++j) {
    curve.Injected.push_back(frequency(random));
    amplitude[j] = 1e-2 * std::pow(0.05, j / 49.0);
    shift[j] = phase(random);
  }
  const double step = 80.0 / 100000 * 13 / 12;  // so that the gaps leave 100,000 points
  for (double t = 0; curve.Time.size() < 100000; t += step) {
    if (std::fmod(t, 13) >= 12) continue;
    double v = noise(random);
    for (int j = 0; j < 50; ++j)
      v += amplitude[j] * std::sin(2 * M_PI * (curve.Injected[j] * t + shift[j]));
    curve.Time.push_back(2459000 + t);
    curve.Value.push_back(v);
  }
  return curve;
}

void Prewhitening(benchmark::State& state) {
  const Curve curve = MakeCurve();
  analysis::PrewhiteningSettings settings;
  settings.MaxFrequencies = 50;
  settings.FMax = 60;
  settings.SnrLimit = 0;
  const base::Parallelism threads = base::AllCores();
  int found = 0, matched = 0;
  for (auto _ : state) {
    const analysis::PrewhiteningResult result =
        analysis::Prewhiten(curve.Time, curve.Value, settings, threads);
    found = static_cast<int>(result.Found.size());
    matched = 0;
    for (double f : curve.Injected)
      for (const analysis::FoundFrequency& term : result.Found)
        if (std::fabs(term.Term.Frequency - f) < 1 / result.Span) {
          ++matched;
          break;
        }
  }
  state.counters["found"] = found;
  state.counters["matched"] = matched;
  state.counters["threads"] = threads.Threads;
}
BENCHMARK(Prewhitening)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// One search's amplitude spectrum of the curve: 48,000 frequencies up to 60 c/d.
void Spectrum(benchmark::State& state, int threads) {
  const Curve curve = MakeCurve();
  std::vector<double> time(curve.Time.size());
  for (std::size_t i = 0; i < time.size(); ++i)
    time[i] = static_cast<double>(curve.Time[i] - 2459040);
  for (auto _ : state)
    benchmark::DoNotOptimize(
        analysis::AmplitudeSpectrum(time, curve.Value, 0, 1.0 / 800, 48000, {threads}));
  state.counters["point_frequencies_per_s"] =
      benchmark::Counter(4.8e9, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(Spectrum, one_thread, 1)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK_CAPTURE(Spectrum, all_cores, zet::base::CoreCount())
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
