// The periodogram scan: trend 0 and one harmonic over 4,501 trial frequencies for N points, on
// one thread and on every core; prints the time per point and frequency. Then sparse survey
// curves (N points over 3,000 days, the grid of periods 0.2 to 100 days that D_phi = 0.1 allows)
// on one thread, computed in memory and written to files: the difference is the writing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "analysis/periodogram.h"
#include "base/thread_pool.h"
#include "session/periodogram.h"
#include "table/observation_table.h"

namespace {

using namespace zet;

// Uneven sampling of `points` points over `days` days from `start`, a sinusoid of `period` days
// and some scatter.
table::ObservationTable MakeTable(int points, long double start = 2459000, long double days = 50,
                                  long double period = 0.37L) {
  table::ObservationTable t;
  t.ReserveRows(points);
  t.UseChannel(1);
  t.RowCount = points;
  t.ChannelCount = t.ShownChannels = 1;
  for (int r = 1; r <= points; ++r) {
    const long double time = start + days * (r - 0.5L + 0.4L * std::sin(r * 1.7L)) / points;
    t.Time[r] = time;
    t.Channels[1].Value[r] =
        12 + 0.2L * std::sin(6.283185307179586L * time / period) + 0.05L * std::sin(r * 12.9898L);
    t.Channels[1].PointFlag[r] = 1;
  }
  return t;
}

void Scan(benchmark::State& state, int threads) {
  const int points = static_cast<int>(state.range(0));
  const table::ObservationTable table = MakeTable(points);
  analysis::PeriodogramSettings settings;
  settings.MinPeriod = 0.1L;
  settings.MaxPeriod = 1;
  settings.TrendDegree = 0;
  settings.HarmonicDegree = 1;
  settings.FrequencyCount = 4500;
  const analysis::FitSettings fit;
  for (auto _ : state) {
    analysis::PeriodogramResult result =
        analysis::ComputePeriodogram(table, {1, points}, 1, fit, settings, {threads});
    benchmark::DoNotOptimize(result.Theta[0].data());
  }
  const double work = static_cast<double>(points) * 4501;
  state.counters["ns/(point*freq)"] = benchmark::Counter(
      work, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::kIs1000);
  state.counters["threads"] = threads;
}

void BM_PeriodogramOneThread(benchmark::State& state) {
  Scan(state, 1);
}
void BM_PeriodogramAllCores(benchmark::State& state) {
  Scan(state, base::CoreCount());
}

BENCHMARK(BM_PeriodogramOneThread)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PeriodogramAllCores)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// N points over 3,000 days, a 0.731-day period.
table::ObservationTable MakeSparseTable(int points) {
  return MakeTable(points, 2455000, 3000, 0.731L);
}

analysis::PeriodogramSettings SparseGrid(const table::ObservationTable& table) {
  analysis::PeriodogramSettings settings;
  settings.MinPeriod = 0.2L;
  settings.MaxPeriod = 100;
  settings.TrendDegree = 0;
  settings.HarmonicDegree = 1;
  const long double span = table.Time[table.RowCount] - table.Time[1];
  settings.FrequencyCount = static_cast<int>(std::ceil(span * (5 - 0.01L) / 0.1L));
  return settings;
}

void BM_SparseInMemory(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const table::ObservationTable table = MakeSparseTable(points);
  const analysis::PeriodogramSettings settings = SparseGrid(table);
  const analysis::FitSettings fit;
  for (auto _ : state) {
    analysis::PeriodogramResult result =
        analysis::ComputePeriodogram(table, {1, points}, 1, fit, settings, {1});
    benchmark::DoNotOptimize(result.Theta[0].data());
  }
  state.counters["frequencies"] = settings.FrequencyCount + 1;
}

void BM_SparseToFiles(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  session::Workspace work;
  work.Table = MakeSparseTable(points);
  const session::PeriodogramRequest request{SparseGrid(work.Table)};
  const std::string stem = (std::filesystem::temp_directory_path() / "zet_sparse_bench").string();
  work.Document.DocumentPath = stem + ".dat";
  for (auto _ : state) {
    const session::PeriodogramScan scan = session::ScanPeriodogram(work, request);
    benchmark::DoNotOptimize(scan.Result.N);
  }
  for (const char* extension : {".p", ".dat"})
    std::filesystem::remove(analysis::PeriodogramFileName(stem, 0, 1, extension));
  state.counters["frequencies"] = request.Grid.FrequencyCount + 1;
}

BENCHMARK(BM_SparseInMemory)->Arg(60)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SparseToFiles)->Arg(60)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
