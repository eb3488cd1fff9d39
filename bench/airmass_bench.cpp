// "z(m)" on a full table: the air mass of 1,000,001 rows into the list and a new channel, on
// every core (argument 0) and on one (argument 1, the cost per row); and a long prediction.
#include <benchmark/benchmark.h>

#include <variant>

#include "astro/air_mass.h"
#include "astro/prediction.h"
#include "base/thread_pool.h"

namespace {

using namespace zet;

// Fills rows 1 to MaxRows, because row indices start at 1. The step of 0.00001 day spreads the
// times over ten days, from 55000.00001 to 55010.00001. Channel 1 only gets its presence flags
// here, and no values are written to it.
table::ObservationTable FullTable() {
  table::ObservationTable table;
  table.ReserveRows(base::MaxRows);
  table.RowCount = base::MaxRows;
  table.ChannelCount = table.ShownChannels = 1;
  table.UseChannel(1);
  for (int r = 1; r <= base::MaxRows; ++r) {
    table.Time[r] = 55000 + r * 0.00001L;
    table.SetPresent(r, 1, true);
  }
  return table;
}

void BM_AirMassOfAMillionRows(benchmark::State& state) {
  table::ObservationTable table = FullTable();
  astro::AirMass airMass;
  for (auto _ : state) {
    state.PauseTiming();
    table.ShownChannels = table.ChannelCount = 1;
    state.ResumeTiming();
    const astro::AirMassRun run =
        astro::ComputeAirMass(table, astro::DefaultAirMassCoordinates, airMass, base::AllCores());
    benchmark::DoNotOptimize(run.BelowHorizon);
  }
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(base::MaxRows),
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AirMassOfAMillionRows)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

void BM_AirMassPerRowOnOneCore(benchmark::State& state) {
  const astro::AirMassModel model(astro::DefaultAirMassCoordinates);
  base::Real t = 55785.3L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(model.At(t));
    // Moving the time on by 0.0001 day gives every call a new argument, so no earlier result can
    // be reused.
    t += 0.0001L;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AirMassPerRowOnOneCore);

void BM_PredictionOfAHundredThousandLines(benchmark::State& state) {
  astro::PredictionRequest request;
  request.Epoch = 2455000.1L;
  // A period of 0.05 day gives 20 extrema a day, so the 4,999 days between the two limits hold
  // about 100,000 lines.
  request.Period = 0.05L;
  request.StartDay = 2455000;
  request.EndDay = 2459999;
  request.Geocentric = true;
  request.Star = {19.2318333L, 12.3006389L};
  for (auto _ : state) {
    const auto lines = astro::PredictExtrema(request, '.');
    benchmark::DoNotOptimize(std::get_if<std::vector<std::string>>(&lines));
  }
}
BENCHMARK(BM_PredictionOfAHundredThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
