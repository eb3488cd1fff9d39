// "search extremum" on 5,000 rows (the whole command with its files on every core; the
// candidates alone on one core, screened in double and with every window in extended sums), the
// candidates of 10,000 rows of noise on one core (the windows that
// bench/extremum_search_vs_numpy.py has numpy compute), the candidates fitted point by point and
// from running sums on 300 rows for comparison, and the refinement of two periods with 4
// harmonics each on 100,000 points. Peak memory is printed at the end (run one benchmark per
// process to read it).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "analysis/extremum_search.h"
#include "analysis/fit_settings.h"
#include "analysis/period_correction.h"
#include "base/real.h"
#include "base/thread_pool.h"
#include "session/extrema.h"
#include "session/report_file.h"
#include "table/observation_table.h"

namespace {

using namespace zet;
using base::Real;

// A light curve of `rows` points: a pulsation of 0.09 d (two harmonics), a slower wave of
// 0.37 d, a trend and a uniform noise of 0.01.
table::ObservationTable LightCurve(int rows, Real step) {
  table::ObservationTable t;
  t.ReserveRows(rows);
  t.UseChannel(1);
  t.RowCount = rows;
  t.ChannelCount = t.ShownChannels = 1;
  std::uint64_t state = 99;
  for (int r = 1; r <= rows; ++r) {
    state = (1103515245u * state + 12345u) % (1ull << 31);
    const Real noise = (static_cast<Real>(state) / (1ull << 31) - 0.5L) * 0.01L;
    const Real time = 2455000 + r * step;
    const Real x = time - 2455000;
    t.Time[r] = time;
    t.Channels[1].Value[r] = 12 + 0.001L * x + 0.3L * std::sin(analysis::TwoPi / 0.09L * x) +
                             0.08L * std::cos(2 * analysis::TwoPi / 0.09L * x + 0.4L) +
                             0.1L * std::sin(analysis::TwoPi / 0.37L * x) + noise;
    t.Channels[1].PointFlag[r] = 1;
  }
  return t;
}

// Readings of a constant star with a Gaussian scatter of 0.05 every 0.00347 d (5 minutes), all
// in double: xorshift64 and Box-Muller, as bench/extremum_search_vs_numpy.py makes them.
table::ObservationTable Noise(int rows) {
  table::ObservationTable t;
  t.ReserveRows(rows);
  t.UseChannel(1);
  t.RowCount = rows;
  t.ChannelCount = t.ShownChannels = 1;
  std::uint64_t state = 20231020;
  auto uniform = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return static_cast<double>((state >> 11) + 1) * 0x1p-53;  // in (0, 1]
  };
  for (int r = 1; r <= rows; ++r) {
    const double u1 = uniform(), u2 = uniform();
    const double z = std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.141592653589793 * u2);
    t.Time[r] = 2455000.0 + (r - 1) * 0.00347;
    t.Channels[1].Value[r] = 10 + 0.05 * z;
    t.Channels[1].PointFlag[r] = 1;
  }
  return t;
}

void Search(benchmark::State& state, const table::ObservationTable& table,
            analysis::SearchMethod method, int threads) {
  const int rows = table.RowCount;
  std::size_t candidates = 0;
  long long fitted = 0;
  for (auto _ : state) {
    auto found = analysis::FindExtremumCandidates(table, method, {threads}, {},
                                                  analysis::SearchBandWindows, &fitted);
    candidates = found->size();
  }
  double windows = 0;
  for (int w = 3; w <= rows / 2; ++w) windows += rows - w;
  state.counters["rows"] = rows;
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["fitted"] = static_cast<double>(fitted);
  state.counters["threads"] = threads;
  state.counters["windows/s"] =
      benchmark::Counter(windows, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["ns/window"] = benchmark::Counter(
      windows * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Search(benchmark::State& state, int rows, analysis::SearchMethod method, int threads) {
  Search(state, LightCurve(rows, 0.0007L), method, threads);
}

// The whole command: candidates, the four files (in the temporary folder), the thinning.
void BM_SearchExtremumCommand5000Rows(benchmark::State& state) {
  session::Workspace work;
  work.Threads = base::AllCores();
  work.Table = LightCurve(5000, 0.0007L);
  const std::string dir = std::filesystem::temp_directory_path().string();
  analysis::SearchOutcome outcome;
  for (auto _ : state) outcome = *session::SearchExtremum(work, dir).Found;
  for (const char* name : {session::SearchMaximaFile, session::SearchMinimaFile,
                           session::SearchCleanMaximaFile, session::SearchCleanMinimaFile})
    std::filesystem::remove(session::InFolder(dir, name));
  state.counters["rows"] = 5000;
  state.counters["candidates"] = outcome.Maxima + outcome.Minima;
  state.counters["kept"] = outcome.CleanMaxima + outcome.CleanMinima;
  state.counters["threads"] = base::CoreCount();
}
BENCHMARK(BM_SearchExtremumCommand5000Rows)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_SearchExtremum5000RowsOneThread(benchmark::State& state) {
  Search(state, 5000, analysis::SearchMethod::Screened, 1);
}
BENCHMARK(BM_SearchExtremum5000RowsOneThread)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_SearchExtremum5000RowsExtendedOneThread(benchmark::State& state) {
  Search(state, 5000, analysis::SearchMethod::RunningSums, 1);
}
BENCHMARK(BM_SearchExtremum5000RowsExtendedOneThread)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_SearchNoise10000RowsOneThread(benchmark::State& state) {
  Search(state, Noise(10000), analysis::SearchMethod::Screened, 1);
}
BENCHMARK(BM_SearchNoise10000RowsOneThread)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_SearchNoise10000RowsExtendedOneThread(benchmark::State& state) {
  Search(state, Noise(10000), analysis::SearchMethod::RunningSums, 1);
}
BENCHMARK(BM_SearchNoise10000RowsExtendedOneThread)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_SearchPointByPoint300Rows(benchmark::State& state) {
  Search(state, 300, analysis::SearchMethod::PointByPoint, 1);
}
BENCHMARK(BM_SearchPointByPoint300Rows)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_SearchRunningSums300Rows(benchmark::State& state) {
  Search(state, 300, analysis::SearchMethod::RunningSums, 1);
}
BENCHMARK(BM_SearchRunningSums300Rows)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_RefineTwoPeriodsFourHarmonics100000Points(benchmark::State& state) {
  const table::ObservationTable table = LightCurve(100000, 0.0003L);
  int passes = 0;
  for (auto _ : state) {
    analysis::FitSettings settings;
    settings.PolynomialDegree = 1;
    settings.TrigDegree = {4, 4, 0};
    settings.AngularFrequency = {analysis::TwoPi / 0.09001L, analysis::TwoPi / 0.3702L, 1};
    analysis::NormalSystem system;
    const analysis::PeriodCorrectionResult result = analysis::RefinePeriods(
        table, settings, {true, true, false}, analysis::FitCorrectionThreshold, system);
    if (!result.Periods[0].Refined || !result.Periods[1].Refined)
      state.SkipWithError(result.Message.c_str());
    passes = result.Passes;
  }
  state.counters["points"] = 100000;
  state.counters["passes"] = passes;
}
BENCHMARK(BM_RefineTwoPeriodsFourHarmonics100000Points)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %ld MB\n", usage.ru_maxrss / 1024);
  return 0;
}
