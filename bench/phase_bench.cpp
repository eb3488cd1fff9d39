// Folding a 500,000-row table of 4 channels into its 1,000,000-row phase table, and back.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/ephemeris.h"
#include "night_table.h"

namespace {

using zet::base::Real;

// Times the fold and its inverse as two benchmarks over one fixed set of phase elements. Every
// loop pass does both steps on the same table, but the clock runs for just one of them: the
// untimed step puts the table back into the state that the timed one needs.
const zet::analysis::PhaseElements Elements =
    zet::analysis::MakePhaseElements(0.3137L, 2455000.05L, 1e-9L);

void BM_Fold(benchmark::State& state) {
  auto table = zet::bench::MakeNightTable(zet::analysis::MaxFoldRows);
  int cursor = 1;
  for (auto _ : state) {
    const bool folded = zet::analysis::FoldIntoPhases(*table, Elements, cursor);
    benchmark::DoNotOptimize(folded);
    state.PauseTiming();
    // Brings the table back to its unfolded rows; without this the next pass would fold a table
    // that is already folded.
    zet::analysis::UnfoldPhases(*table, cursor);
    state.ResumeTiming();
  }
  state.counters["rows"] = zet::analysis::MaxFoldRows;
  state.counters["rows_per_s"] =
      benchmark::Counter(zet::analysis::MaxFoldRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Fold)->Unit(benchmark::kMillisecond);

void BM_Unfold(benchmark::State& state) {
  auto table = zet::bench::MakeNightTable(zet::analysis::MaxFoldRows);
  int cursor = 1;
  for (auto _ : state) {
    state.PauseTiming();
    zet::analysis::FoldIntoPhases(*table, Elements, cursor);
    state.ResumeTiming();
    zet::analysis::UnfoldPhases(*table, cursor);
    benchmark::DoNotOptimize(table->RowCount);
  }
  // Doubled because the rows unfolded are those of the phase table: 2 * 500,000 = 1,000,000.
  state.counters["rows"] = 2 * zet::analysis::MaxFoldRows;
  state.counters["rows_per_s"] = benchmark::Counter(2 * zet::analysis::MaxFoldRows,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Unfold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
