// The data transforms on the largest table they meet: 1,000,001 rows by 10 channels of positive
// intensities with a few absent cells. Each run starts from a fresh copy of the columns (the copy
// is outside the timing). Cleaning runs on the same table with outliers and gaps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <functional>

#include "analysis/normal_system.h"
#include "analysis/polynomial_fit.h"
#include "table/observation_table.h"
#include "transforms/cleaning.h"
#include "transforms/colour_channels.h"
#include "transforms/data_transforms.h"

namespace {

using zet::base::Real;
using zet::table::ObservationTable;
namespace tf = zet::transforms;

// Times the data transforms through one harness. Source builds the reference table once, Refresh
// copies its columns into a working table, and Run does so before every pass and then calls the
// transform with the clock running. A benchmark is thus little more than a lambda for Run; two
// need more, one a step that prepares the copy and one a fit made beforehand.
constexpr int Rows = 1000001;
constexpr int Channels = 10;

const ObservationTable& Source() {
  // Built on the first call and kept for the whole process. That call comes from Refresh, which
  // runs outside the timed part, so the cost of building does not show in a result.
  static const ObservationTable table = [] {
    ObservationTable t;
    t.ReserveRows(Rows);
    t.RowCount = Rows;
    t.ChannelCount = t.ShownChannels = Channels;
    std::uint64_t seed = 7;
    for (int c = 1; c <= Channels; ++c) t.UseChannel(c);
    for (int r = 1; r <= Rows; ++r) {
      t.Time[r] = 2455000 + r * Real(0.0004);
      for (int c = 1; c <= Channels; ++c) {
        // A linear congruential step: the unsigned product wraps modulo 2^64 by design, and the
        // fixed start of 7 gives the same table in every run.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 53 bits, so the quotient lies in [0, 1) and the noise in [-0.5,
        // 0.5).
        const Real noise = Real(seed >> 11) / Real(1ULL << 53) - Real(0.5);
        // Within half a percent of 100 * c: channel 3 lies between 298.5 and 301.5 before the
        // outliers go in.
        t.Channels[c].Value[r] = 100 * c * (1 + Real(0.01) * noise);
        // The flag is 0, an absent cell, when the remainder is 0, about once in 1000 cells.
        t.Channels[c].PointFlag[r] = (seed >> 5) % 1000 != 0;
      }
    }
    // Outliers for the cleaning.
    for (int r = 1000; r < Rows; r += 100000) t.Channels[3].Value[r] *= 20;
    return t;
  }();
  return table;
}

void Refresh(ObservationTable& table) {
  const ObservationTable& source = Source();
  if (table.RowCount == 0) {
    table.ReserveRows(Rows);
    table.RowCount = Rows;
    for (int c = 1; c <= Channels; ++c) table.UseChannel(c);
  }
  // Set on every pass, not just the first, so that a transform which changes the number of
  // channels does not pass it on to the next run.
  table.ChannelCount = table.ShownChannels = Channels;
  table.Time = source.Time;
  // Goes one column past the ten, so whatever a transform wrote into column 11 is replaced too.
  for (int c = 1; c <= Channels + 1; ++c) table.Channels[c] = source.Channels[c];
}

// `prepare` changes the fresh copy outside the timing.
void Run(benchmark::State& state, const std::function<void(ObservationTable&)>& transform,
         const std::function<void(ObservationTable&)>& prepare = {}) {
  // One table serves all passes: its rows are reserved once, and later passes overwrite the
  // columns.
  ObservationTable table;
  for (auto _ : state) {
    state.PauseTiming();
    Refresh(table);
    if (prepare) prepare(table);
    state.ResumeTiming();
    transform(table);
    benchmark::DoNotOptimize(table.Time[1]);
  }
  state.counters["rows/s"] =
      benchmark::Counter(Rows, benchmark::Counter::kIsIterationInvariantRate);
}

// Shared by the benchmarks whose transforms take a cursor, and not set back between passes.
int cursor = 1;

void BM_NegateTimes(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::NegateTimes(t, 1, Rows, cursor, zet::base::AllCores()); });
}
void BM_ReciprocalTimes(benchmark::State& s) {
  Run(s,
      [](ObservationTable& t) { tf::ReciprocalTimes(t, 1, Rows, cursor, zet::base::AllCores()); });
}
void BM_LgAllChannels(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::LgChannels(t, 1, Channels, zet::base::AllCores()); });
}
void BM_Pow10AllChannels(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::Pow10Channels(t, 1, Channels, zet::base::AllCores()); });
}
void BM_MagToIntensity(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::MagToIntensity(t, 1, zet::base::AllCores()); });
}
void BM_IntensityToMag(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::IntensityToMag(t, 1, zet::base::AllCores()); });
}
void BM_SwapTimeAndFirstChannel(benchmark::State& s) {
  Run(s,
      [](ObservationTable& t) { tf::SwapTimeAndFirstChannel(t, cursor, zet::base::AllCores()); });
}
// Channel 1 as magnitudes to three decimals: about a thousand distinct times, so the sort must
// keep the order of equal times.
void BM_SwapTimeAndFirstChannelEqualTimes(benchmark::State& s) {
  Run(
      s, [](ObservationTable& t) { tf::SwapTimeAndFirstChannel(t, cursor, zet::base::AllCores()); },
      [](ObservationTable& t) {
        for (int r = 1; r <= Rows; ++r)
          t.Channels[1].Value[r] = std::round(t.Channels[1].Value[r] * 1000) / 1000;
      });
}
void BM_SplitChannel(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::SplitChannel(t, 1, 100); });
}
void BM_TimeToFirstChannel(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::TimeToFirstChannel(t); });
}
void BM_ZeroIsBadPoint(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::ZeroIsBadPoint(t, zet::base::AllCores()); });
}
void BM_ReplaceWithColours(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::ReplaceWithColours(t); });
}
// The fit runs once outside the timing; the colours evaluate it at every row of every channel.
void BM_AddFittedColours(benchmark::State& s) {
  zet::analysis::FitSettings settings;
  settings.PolynomialDegree = 2;
  settings.Period = {0.1L, 0.37L, 7};
  settings.TrigDegree = {2, 0, 0};
  for (int k = 0; k < 3; ++k)
    settings.AngularFrequency[k] = zet::analysis::TwoPi / settings.Period[k];
  zet::analysis::NormalSystem system;
  ObservationTable fitted;
  Refresh(fitted);
  zet::analysis::RunFit(fitted, {1, Rows}, Channels, settings, system);
  Run(s, [&](ObservationTable& t) {
    tf::AddFittedColours(t, settings, system, zet::base::AllCores());
  });
}
void BM_InterpolateAllChannels(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::InterpolateAllChannels(t, std::nullopt); });
}
void BM_Cleaning(benchmark::State& s) {
  Run(s, [](ObservationTable& t) { tf::Clean(t); });
}

}  // namespace

// Benchmarks run in the order of registration, so this order also decides which cursor value a
// later one starts with.
BENCHMARK(BM_NegateTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReciprocalTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LgAllChannels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pow10AllChannels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MagToIntensity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntensityToMag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapTimeAndFirstChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwapTimeAndFirstChannelEqualTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeToFirstChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZeroIsBadPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceWithColours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddFittedColours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InterpolateAllChannels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cleaning)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
