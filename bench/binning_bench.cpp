// The running means and line fits that every redraw recomputes, and the nightly split, on the
// largest table: 1,000,001 rows of one channel, 1,000 nights of 1,000 points (a point every
// 0.0004 day, nights a day apart; the last night holds one more). The cut alone, the overlay
// alone over a blank 1920 x 1000 picture, and a whole redraw with each overlay; the split writes
// its 1,004 files into a temporary folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "analysis/binning.h"
#include "analysis/nightly_means.h"
#include "table/observation_table.h"
#include "view/binning_overlay_renderer.h"
#include "view/picture_layout.h"
#include "view/pictures_renderer.h"
#include "view/scaling.h"
#include "view/view_changes.h"

namespace {

// The window's picture the redraws draw at.
constexpr QSize PictureSize(1920, 1000);

using zet::base::Real;

zet::table::ObservationTable& BigTable() {
  static zet::table::ObservationTable table = [] {
    zet::table::ObservationTable t;
    const int rows = 1000001;
    t.ReserveRows(rows);
    t.UseChannel(1);
    std::uint64_t seed = 11;
    for (int r = 1; r <= rows; ++r) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      // The last row closes the last night, which holds 1,001 points.
      const int i = r - 1, night = std::min(i / 1000, 999);
      t.Time[r] = 2455000 + night + Real(i - 1000 * night) * 4e-4L;
      t.Channels[1].Value[r] = 12 + 0.3L * std::sin(Real(i) * 1e-3L) +
                               (Real(seed >> 11) / Real(1ULL << 53) - 0.5L) * 0.05L;
      t.Channels[1].PointFlag[r] = 1;
    }
    t.RowCount = rows;
    t.ChannelCount = t.ShownChannels = 1;
    t.ChannelCaption = {"var.dat  0"};
    return t;
  }();
  return table;
}

void BM_RunningMeanGroups(benchmark::State& state) {
  auto& table = BigTable();
  std::size_t groups = 0;
  for (auto _ : state) {
    const auto cut = zet::analysis::RunningMeanGroups(table, 1, 8, 0.5L);
    groups = cut.size();
    benchmark::DoNotOptimize(cut.data());
  }
  state.counters["groups"] = static_cast<double>(groups);
  state.counters["rows/s"] =
      benchmark::Counter(double(table.RowCount) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_LineIntervalFits(benchmark::State& state) {
  auto& table = BigTable();
  std::size_t fits = 0;
  for (auto _ : state) {
    const auto cut =
        zet::analysis::LineIntervalFits(table, 1, static_cast<int>(state.range(0)), false);
    fits = cut.size();
    benchmark::DoNotOptimize(cut.data());
  }
  state.counters["fits"] = static_cast<double>(fits);
  state.counters["rows/s"] =
      benchmark::Counter(double(table.RowCount) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_NightlySplit(benchmark::State& state) {
  auto& table = BigTable();
  const std::filesystem::path previous = std::filesystem::current_path();
  std::string folder = (std::filesystem::temp_directory_path() / "zet-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::filesystem::current_path(folder);
  int nights = 0;
  for (auto _ : state)
    nights = zet::analysis::WriteNightlyMeans(table, 1, "V", false, zet::base::AllCores()).Nights;
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
  state.counters["nights"] = nights;
}

// A redraw of the whole table, with the overlay of `kind`: 0 none, 1 running means, 2 lines.
void BM_Redraw(benchmark::State& state) {
  auto& table = BigTable();
  zet::view::ViewState view;
  zet::view::ViewAfterLoad(view, table);
  zet::view::PictureBuffers buffers;
  zet::view::PictureInputs inputs;
  if (state.range(0) == 1)
    inputs.Channel.Overlays.RunningMeans = zet::view::RunningMeanOverlay(8, 0.5L);
  if (state.range(0) == 2)
    inputs.Channel.Overlays.LineIntervals = zet::view::LineIntervalOverlay(90);
  for (auto _ : state) {
    auto result = zet::view::Pictures(buffers, view, table, inputs, PictureSize);
    benchmark::DoNotOptimize(result.Drawn);
  }
}

// The overlay alone over a blank picture: the cut of every group and its lines.
void BM_OverlayAlone(benchmark::State& state) {
  auto& table = BigTable();
  zet::view::ViewState view;
  zet::view::ViewAfterLoad(view, table);
  zet::view::LocateWindow(view, table);
  const zet::view::PictureLayout layout =
      zet::view::LayOut(view, table, 1920, 1000, zet::view::PictureKind::Stacked);
  QImage image(1920, 1000, QImage::Format_RGB32);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    zet::view::OverlayContext context{painter, layout, view, table, Qt::black, Qt::black};
    if (state.range(0) == 1)
      zet::view::DrawRunningMeanOverlay(context, 8, 0.5L);
    else
      zet::view::DrawLineIntervalOverlay(context, 90);
  }
}

BENCHMARK(BM_OverlayAlone)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningMeanGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineIntervalFits)->Arg(90)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NightlySplit)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Redraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);  // fonts for the axis labels
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
