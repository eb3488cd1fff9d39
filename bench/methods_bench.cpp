// The period searches besides the least-squares scan, on one thread: box least squares on
// 20,000 points x 10,000 periods x 5 durations (a 27.8-day light curve of 2-minute cadence,
// periods 0.5 to 10 days, durations 1 to 4 hours), and phase dispersion minimisation on N points
// x 100,000 frequencies for N = 1,000, 10,000 (its scaling with points). Prints points x
// frequencies per second.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/bls.h"
#include "analysis/pdm.h"

namespace {

using namespace zet;

// `points` times over `days` days with a transit of 0.4% every 3.52 days and some scatter.
analysis::ChannelPoints MakePoints(int points, long double days) {
  analysis::ChannelPoints p;
  p.Count = points;
  for (int i = 0; i < points; ++i) {
    const long double t = 2459000 + days * i / points;
    const long double phase = std::fmod(t - 2459000.3L, 3.5217L);
    p.Time.push_back(t);
    p.Value.push_back(1 - (phase < 0.11L ? 0.004L : 0) + 0.001L * std::sin(i * 12.9898L));
    p.Weight.push_back(1);
  }
  return p;
}

analysis::FrequencyGrid Grid(long double minPeriod, long double maxPeriod, int frequencies) {
  analysis::PeriodogramSettings settings;
  settings.MinPeriod = minPeriod;
  settings.MaxPeriod = maxPeriod;
  settings.FrequencyCount = frequencies - 1;
  return analysis::GridOf(settings);
}

void Rate(benchmark::State& state, double points, double frequencies) {
  state.counters["points*freq/s"] =
      benchmark::Counter(points * frequencies, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_BlsOneThread(benchmark::State& state) {
  const analysis::ChannelPoints points = MakePoints(20000, 20000 / 720.0L);
  const analysis::FrequencyGrid grid = Grid(0.5L, 10, 10000);
  analysis::BlsSettings settings;
  settings.Durations = {0.04L, 0.06L, 0.08L, 0.12L, 0.16L};
  settings.Magnitudes = false;
  for (auto _ : state) {
    std::vector<analysis::BlsPeriod> boxes = analysis::BoxLeastSquares(points, grid, settings, {1});
    benchmark::DoNotOptimize(boxes.data());
  }
  Rate(state, 20000, 10000);
}

void BM_PdmOneThread(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const analysis::ChannelPoints points = MakePoints(count, 100);
  const analysis::FrequencyGrid grid = Grid(0.1L, 10, 100000);
  for (auto _ : state) {
    std::vector<base::Real> theta = analysis::PdmTheta(points, grid, {10, 1}, {1});
    benchmark::DoNotOptimize(theta.data());
  }
  Rate(state, count, 100000);
}

BENCHMARK(BM_BlsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PdmOneThread)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
