// What the fit overlay adds to one redraw: Pictures of a night of 2,000 points in a 1920 x 1000
// picture, without the fit and with it (10001 samples per fitted channel), for a small model
// (trend + 1 harmonic, n = 3), a middle one (s = 2, m1 = 5, n = 13) and the largest (n = 52),
// and for four channels fitted at once.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <cstdint>

#include "analysis/polynomial_fit.h"
#include "table/observation_table.h"
#include "view/fit_overlay_renderer.h"
#include "view/pictures_renderer.h"
#include "view/view_changes.h"

namespace {

// The window's picture the redraws draw at.
constexpr QSize PictureSize(1920, 1000);

using zet::base::Real;

zet::table::ObservationTable MakeNight() {
  zet::table::ObservationTable t;
  const int rows = 2000;
  t.ReserveRows(rows);
  for (int c = 1; c <= 4; ++c) t.UseChannel(c);
  std::uint64_t seed = 7;
  auto uniform = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    // The shift keeps the upper 53 bits, and dividing by 2^53 puts the result in the range from 0
    // up to but not including 1. The unsigned multiplication above wraps round by definition.
    return Real(seed >> 11) / Real(1ULL << 53);
  };
  for (int r = 1; r <= rows; ++r) {
    const Real time = 2455000 + Real(r) * 3e-4L;
    t.Time[r] = time;
    for (int c = 1; c <= 4; ++c) {
      t.Channels[c].Value[r] =
          12 + c + 0.4L * std::sin(time / 0.3L * 6.283185307L) + (uniform() - 0.5L) * 0.05L;
      t.Channels[c].PointFlag[r] = 1;
    }
  }
  t.RowCount = rows;
  t.ChannelCount = t.ShownChannels = 4;
  t.ChannelCaption = {"var.dat  0", "c1.dat  0", "c2.dat  0", "c3.dat  0"};
  return t;
}

void Run(benchmark::State& state, int trend, int harmonics, int channels) {
  static zet::table::ObservationTable table = MakeNight();
  zet::view::ViewState view;
  view.Threads = zet::base::AllCores();  // as the window draws
  zet::view::ViewAfterLoad(view, table);
  zet::analysis::FitSettings fit;
  fit.PolynomialDegree = trend;
  fit.Period = {0.3L, 3, 7};
  fit.AngularFrequency = {zet::analysis::TwoPi / 0.3L, zet::analysis::TwoPi / 3,
                          zet::analysis::TwoPi / 7};
  fit.TrigDegree = {harmonics, 0, 0};
  zet::analysis::NormalSystem system;
  if (channels > 0) zet::analysis::RunFit(table, {1, table.RowCount}, channels, fit, system);
  zet::view::PictureBuffers buffers;
  zet::view::PictureInputs inputs;
  if (channels > 0) inputs.Channel.Overlays.Fit = zet::view::FitOverlay(fit, system, channels);
  for (auto _ : state) {
    auto result = zet::view::Pictures(buffers, view, table, inputs, PictureSize);
    benchmark::DoNotOptimize(result.Drawn);
  }
  state.counters["parameters"] = zet::analysis::ParameterCount(fit);
}

void BM_RedrawWithoutFit(benchmark::State& state) {
  Run(state, 0, 1, 0);
}
void BM_RedrawFitThreeParameters(benchmark::State& state) {
  Run(state, 0, 1, 1);
}
void BM_RedrawFitThirteenParameters(benchmark::State& state) {
  Run(state, 2, 5, 1);
}
void BM_RedrawFitFiftyTwoParameters(benchmark::State& state) {
  Run(state, 1, 25, 1);
}
void BM_RedrawFitFourChannelsThirteenParameters(benchmark::State& state) {
  // The same model as the thirteen-parameter run, so the difference between the two is the cost of
  // three more curves.
  Run(state, 2, 5, 4);
}
BENCHMARK(BM_RedrawWithoutFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFitThreeParameters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFitThirteenParameters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFitFiftyTwoParameters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFitFourChannelsThirteenParameters)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt takes the options it knows out of argc and argv, and Initialize then reads what is left.
  QGuiApplication application(argc, argv);  // fonts for the axis labels
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
