// The reader on a million-line file, and the sort on sorted and reversed tables of the full
// capacity. The input comes from bench/make_big_file.py; its path is ZET_BENCH_DATA
// (default /tmp/zet_bench_big.dat).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "base/text_file.h"
#include "table/data_file_reader.h"
#include "table/document.h"
#include "table/observation_table.h"

namespace {

using zet::table::ObservationTable;

// Times loading and sorting with two pairs of benchmarks. The first pair reads the file that
// DataPath names, where an empty variable counts as unset, and skips itself with an error if that
// file cannot be read. The second pair needs no file: FillTable makes ten channels in memory, and
// SortByTime gets times that rise or fall with the row.
std::string DataPath() {
  const char* path = std::getenv("ZET_BENCH_DATA");
  return path && *path ? path : "/tmp/zet_bench_big.dat";
}

// The peak belongs to the whole process and never falls, so a benchmark's figure also covers what
// ran before it. To compare memory use, run one benchmark at a time.
double PeakRssMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes: 204800 becomes 200.
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// addchanel with its sort and merge, into a fresh table each time as an Open does.
void BM_AddchanelBigFile(benchmark::State& state) {
  const std::string path = DataPath();
  if (!zet::base::FileCanBeRead(path)) {
    state.SkipWithError(("no input; run bench/make_big_file.py " + path).c_str());
    return;
  }
  int rows = 0;
  for (auto _ : state) {
    ObservationTable table;
    zet::table::LoadReport report;
    zet::table::addchanel(table, path, report, zet::base::AllCores());
    rows = table.RowCount;
    benchmark::DoNotOptimize(table.Time.data());
  }
  state.counters["rows"] = rows;
  state.counters["rows_per_second"] =
      benchmark::Counter(static_cast<double>(rows), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_AddchanelBigFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole Open command on the same file: settings, reset, addchanel, sort and merge.
void BM_OpenDocumentBigFile(benchmark::State& state) {
  const std::string path = DataPath();
  if (!zet::base::FileCanBeRead(path)) {
    state.SkipWithError(("no input; run bench/make_big_file.py " + path).c_str());
    return;
  }
  ObservationTable table;
  zet::table::DocumentState document;
  zet::table::SessionSettings settings;
  for (auto _ : state) {
    zet::table::LoadResult result =
        zet::table::OpenDocument(table, document, settings, {path}, true, zet::base::AllCores());
    benchmark::DoNotOptimize(result.LastTime);
  }
  state.counters["rows"] = table.RowCount;
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_OpenDocumentBigFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// Leaves Time to the caller. Rows and channels count from 1, and a value tells where it was
// written: row 500,000 of channel 3 holds 3.5.
void FillTable(ObservationTable& table, int channels) {
  table.ReserveRows(zet::base::MaxRows);
  table.RowCount = zet::base::MaxRows;
  table.ChannelCount = table.ShownChannels = channels;
  for (int c = 1; c <= channels; ++c) {
    table.UseChannel(c);
    for (int r = 1; r <= table.RowCount; ++r) {
      table.Channels[c].Value[r] = c + r * 1e-6L;
      table.Channels[c].PointFlag[r] = 1;
    }
  }
}

void BM_SortByTimeSorted(benchmark::State& state) {
  ObservationTable table;
  FillTable(table, 10);
  for (int r = 1; r <= table.RowCount; ++r) table.Time[r] = 2455000 + r * 0.00347L;
  for (auto _ : state) {
    int cursor = 1;
    zet::table::SortByTime(table, cursor, zet::base::AllCores());
    benchmark::DoNotOptimize(cursor);
  }
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_SortByTimeSorted)->Unit(benchmark::kMillisecond);

void BM_SortByTimeReversed(benchmark::State& state) {
  ObservationTable table;
  FillTable(table, 10);
  for (auto _ : state) {
    state.PauseTiming();
    for (int r = 1; r <= table.RowCount; ++r)
      table.Time[r] = 2455000 + (table.RowCount - r) * 0.00347L;
    state.ResumeTiming();
    int cursor = 1;
    zet::table::SortByTime(table, cursor, zet::base::AllCores());
    benchmark::DoNotOptimize(cursor);
  }
  state.counters["peak_rss_MB"] = PeakRssMegabytes();
}
BENCHMARK(BM_SortByTimeReversed)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
