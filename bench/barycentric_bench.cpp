// "Barycentric correction" on a full table: 1,000,001 times converted to the barycentre, then
// back, with the short series (argument 0 there, 1 back) and with the precise mode of ERFA.
#include <benchmark/benchmark.h>

#include <vector>

#include "astro/barycentric.h"
#include "astro/precise_barycentric.h"
#include "base/real.h"

namespace {

using namespace zet;

std::vector<base::Real> Times() {
  std::vector<base::Real> time(base::MaxRows + 1);
  for (int r = 1; r <= base::MaxRows; ++r) time[r] = 2455000 + r * 0.001L;
  return time;
}

template <bool Precise>
void ConvertAMillionTimes(benchmark::State& state) {
  const std::vector<base::Real> original = Times();
  std::vector<base::Real> time = original;
  const astro::StarCoordinates star{19.2318333L, 12.3006389L};
  const bool toGeocentric = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    time = original;
    state.ResumeTiming();
    const astro::ConversionResult result =
        Precise
            ? astro::ConvertPreciseTimes(time, base::MaxRows, star, toGeocentric, base::AllCores())
            : astro::ConvertBarycentricTimes(time, base::MaxRows, star, toGeocentric,
                                             base::AllCores());
    benchmark::DoNotOptimize(result.Failed);
    benchmark::DoNotOptimize(time.data());
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(base::MaxRows),
                                                benchmark::Counter::kIsIterationInvariantRate);
}
void BM_ConvertAMillionTimes(benchmark::State& state) {
  ConvertAMillionTimes<false>(state);
}
void BM_ConvertAMillionTimesPrecisely(benchmark::State& state) {
  ConvertAMillionTimes<true>(state);
}
// The work runs on every core: rows per second of the wall clock.
BENCHMARK(BM_ConvertAMillionTimes)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK(BM_ConvertAMillionTimesPrecisely)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
