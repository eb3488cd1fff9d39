// The main fit on a full table: s = 2 and two periods of 4 harmonics each (n = 19) on
// 1,000,001 rows of one channel, accumulation, inversion, solution and residuals.
#include <benchmark/benchmark.h>

#include <cmath>

#include "analysis/polynomial_fit.h"
#include "base/real.h"
#include "table/observation_table.h"

namespace {

using namespace zet;

// The table is built on the first call and kept, so its million rows are not part of the measured
// loop.
table::ObservationTable& BigTable() {
  static table::ObservationTable table = [] {
    table::ObservationTable t;
    const int rows = base::MaxRows;
    t.ReserveRows(rows);
    t.UseChannel(1);
    t.RowCount = rows;
    t.ChannelCount = t.ShownChannels = 1;
    for (int r = 1; r <= rows; ++r) {
      const long double time = 2455000 + r * 0.0001L;
      t.Time[r] = time;
      // The waves have periods of 2 pi x 0.31 = 1.948 and 2 pi x 0.07 = 0.440 days, close to the
      // 1.9 and 0.44 that the fit is given. The last term is a repeatable scatter of amplitude
      // 0.01.
      t.Channels[1].Value[r] = 12 + 0.3L * std::sin(time / 0.31L) + 0.1L * std::cos(time / 0.07L) +
                               0.01L * std::sin(r * 12.9898L);
      t.Channels[1].PointFlag[r] = 1;
    }
    return t;
  }();
  return table;
}

void BM_FitNineteenParametersOnAMillionRows(benchmark::State& state) {
  table::ObservationTable& table = BigTable();
  analysis::FitSettings settings;
  settings.PolynomialDegree = 2;
  settings.Period = {1.9L, 0.44L, 7};
  // The parameters are 1 constant, 2 trend terms and a sine and cosine for each of 4 + 4
  // harmonics: 1 + 2 + 16 = 19. The third period has no harmonics and adds none, but it must not
  // be zero because the next line divides by it.
  settings.TrigDegree = {4, 4, 0};
  for (int p = 0; p < 3; ++p) settings.AngularFrequency[p] = analysis::TwoPi / settings.Period[p];
  analysis::NormalSystem system;
  for (auto _ : state) {
    analysis::FitOutcome outcome =
        analysis::RunFit(table, {1, table.RowCount}, 1, settings, system);
    benchmark::DoNotOptimize(outcome.ChannelsFitted);
  }
  state.counters["n"] = analysis::ParameterCount(settings);
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(table.RowCount),
                                                benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FitNineteenParametersOnAMillionRows)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
