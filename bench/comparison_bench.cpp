// The weight determination (41 passes, with its "_lc" and "_stat" reports) and the light curve
// (with its "fin" report) on 1,000,001 rows of a variable and nine comparison stars, about 1% of
// the cells absent as in make_big_file.py's table. Reports go to the system's temporary folder.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "base/text_file.h"
#include "base/thread_pool.h"
#include "reduction/comparison_report.h"
#include "table/observation_table.h"

namespace {

using namespace zet;

constexpr int Channels = 10;

// Built once, on the first call, and then shared read-only by both benchmarks.
const table::ObservationTable& BigTable() {
  static const table::ObservationTable table = [] {
    table::ObservationTable t;
    const int rows = base::MaxRows;
    t.ReserveRows(rows);
    for (int c = 1; c <= Channels; ++c) t.UseChannel(c);
    t.RowCount = rows;
    t.ChannelCount = t.ShownChannels = Channels;
    t.ChannelMark[1] = true;
    // The fixed seed repeats the same random sequence in every run, which keeps timings
    // comparable.
    std::mt19937_64 random(20231020);
    std::normal_distribution<double> normal(0, 1);
    std::uniform_real_distribution<double> uniform(0, 1);
    for (int r = 1; r <= rows; ++r) {
      t.Time[r] = 2455000 + r * 0.00347L;
      // One draw per row is shared by all channels, like a change of sky that a difference between
      // two stars cancels. Each channel then adds its own scatter, from 0.005 in channel 1 to 0.05
      // in channel 10, so the comparison stars deserve unequal weights.
      const long double common = 0.2L * normal(random);
      for (int c = 1; c <= Channels; ++c) {
        t.Channels[c].Value[r] = 10 + 0.5L * c + common + 0.005L * c * normal(random);
        // Each cell is absent with probability 0.01, independently of the others. All ten are
        // present in about 0.99^10 = 90.4% of the rows, some 904,000.
        t.Channels[c].PointFlag[r] = uniform(random) < 0.01 ? 0 : 1;
      }
    }
    return t;
  }();
  return table;
}

std::string DataFile() {
  return (std::filesystem::temp_directory_path() / "zet-comparison-bench.dat").string();
}

void Counters(benchmark::State& state) {
  state.counters["rows/s"] = benchmark::Counter(static_cast<double>(base::MaxRows),
                                                benchmark::Counter::kIsIterationInvariantRate);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes. It is the highest value of the whole process and never
  // falls, so it includes the table and whatever ran earlier.
  state.counters["peak MB"] = usage.ru_maxrss / 1024.0;
}

void BM_WeightDetermination(benchmark::State& state) {
  const table::ObservationTable& table = BigTable();
  reduction::ComparisonStar settings;
  for (auto _ : state) {
    reduction::ComparisonSolution solution;
    const base::Parallelism threads{static_cast<int>(state.range(0))};
    const reduction::WeightOutcome outcome =
        reduction::DetermineWeights(table, settings, solution, threads);
    base::ReplacingFile lc(reduction::ReportFileName(DataFile(), "_lc"));
    base::ReplacingFile stat(reduction::ReportFileName(DataFile(), "_stat"));
    reduction::WriteLightCurveReport(lc, outcome.Rows, solution, settings, threads);
    reduction::WriteStatReport(stat, outcome.Rows, solution, settings);
    base::CommitAll({&lc, &stat});
    state.counters["K"] = solution.CompleteRowCount;
  }
  Counters(state);
}
BENCHMARK(BM_WeightDetermination)
    ->Arg(1)
    ->Arg(zet::base::CoreCount())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

void BM_LightCurve(benchmark::State& state) {
  reduction::ComparisonStar settings;
  reduction::ComparisonSolution solution;
  reduction::DetermineWeights(BigTable(), settings, solution, base::AllCores());
  for (auto _ : state) {
    state.PauseTiming();
    table::ObservationTable table;
    table.ReserveRows(base::MaxRows);
    for (int c = 1; c <= Channels; ++c) table.UseChannel(c);
    static_cast<table::TableRows&>(table) = static_cast<const table::TableRows&>(BigTable());
    table.RowCount = BigTable().RowCount;
    table.ChannelCount = table.ShownChannels = Channels;
    table.ChannelMark = BigTable().ChannelMark;
    state.ResumeTiming();
    const base::Parallelism threads{static_cast<int>(state.range(0))};
    const reduction::LightCurveOutcome outcome =
        reduction::LightCurve(table, settings, solution, threads);
    base::ReplacingFile fin(reduction::ReportFileName(DataFile(), "fin"));
    reduction::WriteFinReport(fin, table, settings, solution, outcome, threads);
    fin.Commit();
  }
  Counters(state);
}
BENCHMARK(BM_LightCurve)
    ->Arg(1)
    ->Arg(zet::base::CoreCount())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
