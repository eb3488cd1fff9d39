// Folding a 500,000-row table of 4 channels into its 1,000,000-row phase table, and back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "analysis/ephemeris.h"

namespace {

using zet::base::Real;

// A night of photometry at 1e-5 day steps, one point in fifty missing per channel.
std::unique_ptr<zet::table::ObservationTable> MakeTable(int rows) {
  auto t = std::make_unique<zet::table::ObservationTable>();
  t->ReserveRows(rows);
  for (int c = 1; c <= 4; ++c) t->UseChannel(c);
  std::uint64_t seed = 7;
  for (int r = 1; r <= rows; ++r) {
    t->Time[r] = 2455000 + Real(r) * 1e-5L;
    for (int c = 1; c <= 4; ++c) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      t->Channels[c].Value[r] = 12 + c + Real(seed >> 40) * 1e-8L;
      t->Channels[c].PointFlag[r] = (seed >> 20) % 50 == 0 ? 0 : 1;
    }
  }
  t->RowCount = rows;
  t->ChannelCount = t->ShownChannels = 4;
  return t;
}

const zet::analysis::PhaseElements Elements =
    zet::analysis::MakePhaseElements(0.3137L, 2455000.05L, 1e-9L);

void BM_Fold(benchmark::State& state) {
  auto table = MakeTable(zet::analysis::MaxFoldRows);
  int cursor = 1;
  for (auto _ : state) {
    const bool folded = zet::analysis::FoldIntoPhases(*table, Elements, cursor);
    benchmark::DoNotOptimize(folded);
    state.PauseTiming();
    zet::analysis::UnfoldPhases(*table, cursor);
    state.ResumeTiming();
  }
  state.counters["rows"] = zet::analysis::MaxFoldRows;
  state.counters["rows_per_s"] =
      benchmark::Counter(zet::analysis::MaxFoldRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Fold)->Unit(benchmark::kMillisecond);

void BM_Unfold(benchmark::State& state) {
  auto table = MakeTable(zet::analysis::MaxFoldRows);
  int cursor = 1;
  for (auto _ : state) {
    state.PauseTiming();
    zet::analysis::FoldIntoPhases(*table, Elements, cursor);
    state.ResumeTiming();
    zet::analysis::UnfoldPhases(*table, cursor);
    benchmark::DoNotOptimize(table->RowCount);
  }
  state.counters["rows"] = 2 * zet::analysis::MaxFoldRows;
  state.counters["rows_per_s"] = benchmark::Counter(2 * zet::analysis::MaxFoldRows,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Unfold)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
