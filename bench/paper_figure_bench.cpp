// The paper figure of 1,000,001 rows x 4 channels at 180 mm and 600 dpi (4252 x 3189 pixels),
// laid out, drawn and written as PDF and as PNG through the figure writer zet-batch uses.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <filesystem>

#include "night_table.h"
#include "view/export_file_renderer.h"
#include "view/figure_style.h"
#include "view/scaling.h"
#include "view/view_changes.h"

namespace {

zet::table::ObservationTable& BigTable() {
  static auto table = zet::bench::MakeNightTable(1000001);
  return *table;
}

void BM_PaperFigure(benchmark::State& state, const char* extension) {
  auto& table = BigTable();
  zet::view::ViewState view;
  zet::view::ViewAfterLoad(view, table);
  zet::view::LocateWindow(view, table);
  constexpr int Dpi = 600;
  const int width = *zet::view::ParseFigureLength("180mm", Dpi);
  zet::view::ExportFigure figure;
  figure.Settings.ExportWidth = width;
  figure.Settings.ExportHeight = width * 3 / 4;
  figure.Style = zet::view::FigureStyle::Paper;
  figure.Dpi = Dpi;
  const zet::view::PaperScale scale = zet::view::PaperScaleFor(Dpi);
  figure.TextPixels = scale.TextPixels;
  figure.SymbolRadius = scale.SymbolRadius;
  figure.LineWidth = scale.LineWidth;
  const std::string file =
      (std::filesystem::temp_directory_path() / (std::string("zet_paper_bench") + extension))
          .string();
  for (auto _ : state) zet::view::WriteExportFigure(view, table, figure, file);
  state.counters["width"] = figure.Settings.ExportWidth;
  state.counters["height"] = figure.Settings.ExportHeight;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
  std::filesystem::remove(file);
}
BENCHMARK_CAPTURE(BM_PaperFigure, pdf, ".pdf")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_PaperFigure, png, ".png")->Unit(benchmark::kMillisecond)->Iterations(3);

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
