// One full redraw (Pictures) and one Rescale of a 1,000,001-row table with 4 shown channels,
// symbol "circle", into a 1920 x 1000 picture; the exported picture of the same view at the
// presets "4200 * 3150" and "1956 * 1467", stacked and all in one, drawn and written as a JPEG at
// quality 100. The "every point" run paints each point with QPainter and is compared pixel by
// pixel with the skipping redraw.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "night_table.h"
#include "table/observation_table.h"
#include "view/export_renderer.h"
#include "view/pictures_renderer.h"
#include "view/scaling.h"
#include "view/view_changes.h"

namespace {

// The window's picture the redraws draw at.
constexpr QSize PictureSize(1920, 1000);

using zet::base::Real;

zet::table::ObservationTable& BigTable() {
  static std::unique_ptr<zet::table::ObservationTable> table =
      zet::bench::MakeNightTable(zet::base::MaxRows);
  return *table;
}

zet::view::ViewState LoadedView() {
  zet::view::ViewState view;
  view.Threads = zet::base::AllCores();  // as the window draws
  zet::view::ViewAfterLoad(view, BigTable());
  return view;
}

void BM_Pictures(benchmark::State& state) {
  auto& table = BigTable();
  zet::view::ViewState view = LoadedView();
  zet::view::PictureBuffers buffers;
  zet::view::PictureInputs inputs;
  for (auto _ : state) {
    auto result = zet::view::Pictures(buffers, view, table, inputs, PictureSize);
    benchmark::DoNotOptimize(result.Drawn);
  }
  state.counters["rows"] = table.RowCount;
}
BENCHMARK(BM_Pictures)->Unit(benchmark::kMillisecond);

// The same with "circle and line": the polyline through every point as well.
void BM_PicturesCircleAndLine(benchmark::State& state) {
  auto& table = BigTable();
  zet::view::ViewState view = LoadedView();
  zet::view::PictureBuffers buffers;
  zet::view::PictureInputs inputs;
  inputs.Channel.Symbol.Name = "circle and line";
  for (auto _ : state) {
    auto result = zet::view::Pictures(buffers, view, table, inputs, PictureSize);
    benchmark::DoNotOptimize(result.Drawn);
  }
}
BENCHMARK(BM_PicturesCircleAndLine)->Unit(benchmark::kMillisecond);

void BM_Rescale(benchmark::State& state) {
  auto& table = BigTable();
  zet::view::ViewState view = LoadedView();
  for (auto _ : state) {
    zet::view::Rescale(view, table);
    benchmark::DoNotOptimize(view.RangeSum);
  }
}
BENCHMARK(BM_Rescale)->Unit(benchmark::kMillisecond);

// Paints every point (no skipping) once, and counts the pixels that differ from the fast redraw.
void BM_PicturesEveryPoint(benchmark::State& state) {
  auto& table = BigTable();
  zet::view::PictureInputs inputs;
  zet::view::ViewState fastView = LoadedView();
  zet::view::PictureBuffers fast;
  zet::view::Pictures(fast, fastView, table, inputs, PictureSize);
  inputs.Channel.SkipRepeatedCentres = false;
  zet::view::PictureBuffers every;
  for (auto _ : state) {
    zet::view::ViewState view = LoadedView();
    auto result = zet::view::Pictures(every, view, table, inputs, PictureSize);
    benchmark::DoNotOptimize(result.Drawn);
  }
  long long differing = 0;
  for (int y = 0; y < every.Picture.height(); ++y)
    for (int x = 0; x < every.Picture.width(); ++x)
      if (fast.Picture.pixel(x, y) != every.Picture.pixel(x, y)) ++differing;
  state.counters["differing_pixels"] = static_cast<double>(differing);
}
BENCHMARK(BM_PicturesEveryPoint)->Unit(benchmark::kMillisecond)->Iterations(1);

// Export of preset N: drawn (RenderExport) and encoded and written (WritePictureFile); the
// second argument 1 for the all-in-one export (laid out as with "All in one" checked).
void BM_ExportPreset(benchmark::State& state) {
  auto& table = BigTable();
  zet::view::ViewState view = LoadedView();
  const bool allInOne = state.range(1) != 0;
  if (allInOne) zet::view::ToggleAllInOne(view, table);
  zet::view::LocateWindow(view, table);
  zet::view::ExportFields fields = zet::view::FieldsOf(zet::view::ExportSettings{});
  zet::view::ApplyPreset(fields, static_cast<int>(state.range(0)));
  zet::view::ExportInputs inputs;
  inputs.Settings = std::get<zet::view::ExportSettings>(
      zet::view::ParseExportFields(fields, zet::view::ExportSettings{}));
  inputs.Settings.Colour = true;
  if (allInOne) inputs.Kind = zet::view::PictureKind::AllInOne;
  const std::string file =
      std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/zet_export_bench.jpg";
  for (auto _ : state) {
    const QImage image = zet::view::RenderExport(view, table, inputs);
    zet::view::WritePictureFile(image, file, "JPG");
  }
  std::remove(file.c_str());
  state.counters["width"] = inputs.Settings.ExportWidth;
  state.counters["height"] = inputs.Settings.ExportHeight;
}
BENCHMARK(BM_ExportPreset)
    ->ArgNames({"preset", "all_in_one"})
    ->Args({4, 0})
    ->Args({3, 0})
    ->Args({4, 1})
    ->Args({3, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
