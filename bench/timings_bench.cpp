// Timing every eclipse the light elements predict in a TESS-like light curve of 1,000,001 rows
// (a two-minute cadence over 1389 days, an eclipsing binary of 0.926 d: about 1,500 primary and
// 1,500 secondary minima), by the local polynomials and by Kwee-van Woerden, with the ".ext"
// records and the timings table written, on every core and on one. The data file's load is
// timed by reader_bench; here the table is built in memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "base/thread_pool.h"
#include "session/timings.h"
#include "table/observation_table.h"

namespace {

using namespace zet;
using base::Real;

constexpr int Rows = 1000001;
constexpr Real Period = 0.926L, Epoch = 2458325.3L, Cadence = 2.0L / 1440;

void MakeEclipses(session::Workspace& work, const std::string& folder) {
  table::ObservationTable& t = work.Table;
  t.ReserveRows(Rows);
  t.UseChannel(1);
  t.RowCount = Rows;
  t.ChannelCount = t.ShownChannels = 1;
  std::uint64_t state = 7;
  for (int r = 1; r <= Rows; ++r) {
    state = (1103515245u * state + 12345u) % (1ull << 31);
    const Real noise = (static_cast<Real>(state) / (1ull << 31) - 0.5L) * 0.002L;
    const Real time = 2458325 + (r - 1) * Cadence;
    Real phase = std::fmod((time - Epoch) / Period, 1.0L);
    if (phase < 0) phase += 1;
    const Real p = std::min(phase, 1 - phase), s = std::fabs(phase - 0.5L);
    t.Time[r] = time;
    t.Channels[1].Value[r] = 10 + 0.6L * std::exp(-0.5L * p * p / 0.0004L) +
                             0.25L * std::exp(-0.5L * s * s / 0.0004L) + noise;
    t.Channels[1].PointFlag[r] = 1;
  }
  work.Document.DocumentPath = folder + "/tess.dat";
  work.Document.DocumentFiles = {work.Document.DocumentPath};
}

void AroundEphemeris(benchmark::State& state, analysis::TimingMethod method, bool allCores) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("zet_timings_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  session::Workspace work;
  MakeEclipses(work, folder.string());
  work.Threads = allCores ? base::AllCores() : base::Parallelism{1};
  session::TimingRequest request;
  request.AroundEphemeris = true;
  request.Secondary = true;
  request.Run.Method = method;
  request.Run.Local.Elements = analysis::MakePhaseElements(Period, Epoch, 0);
  request.Run.Local.WriteToFile = true;
  request.Run.Local.ShowPhases = true;
  request.TimingsFile = (folder / "timings.ecsv").string();
  int timed = 0;
  for (auto _ : state) {
    std::filesystem::remove(request.TimingsFile);
    std::filesystem::remove(folder / "tess.ext");
    timed = session::TimeTimingWindows(work, request).Timed;
  }
  std::filesystem::remove_all(folder);
  state.counters["rows"] = Rows;
  state.counters["timed"] = timed;
  state.counters["threads"] = work.Threads.Threads;
  state.counters["rows_per_s"] =
      benchmark::Counter(Rows, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(AroundEphemeris, polynomial_all_cores, analysis::TimingMethod::Polynomial, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(AroundEphemeris, kvw_all_cores, analysis::TimingMethod::Kvw, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(AroundEphemeris, polynomial_one_core, analysis::TimingMethod::Polynomial, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
