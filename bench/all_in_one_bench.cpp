// One full redraw (Pictures) of the all-in-one picture: 1,000,001 rows of 4 channels, symbol
// "circle", 1920 x 1000; and the phase picture of a 500,000-row table folded into 1,000,000 rows,
// its points coloured by cycle (every point painted: the colours interleave).
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <memory>

#include "analysis/ephemeris.h"
#include "night_table.h"
#include "view/all_in_one_renderer.h"
#include "view/pictures_renderer.h"
#include "view/scaling.h"
#include "view/view_changes.h"

namespace {

// The window's picture the redraws draw at.
constexpr QSize PictureSize(1920, 1000);

using zet::base::Real;

zet::view::ViewState AllInOneView(zet::table::ObservationTable& table) {
  zet::view::ViewState view;
  view.Threads = zet::base::AllCores();  // as the window draws
  zet::view::ViewAfterLoad(view, table);
  view.AllInOne = true;
  zet::view::Rescale(view, table);
  return view;
}

void Redraw(benchmark::State& state, const zet::table::ObservationTable& table,
            zet::view::ViewState view, const zet::view::AllInOneInputs& allInOne) {
  zet::view::PictureBuffers buffers;
  zet::view::PictureInputs inputs;
  inputs.AllInOne = allInOne;
  for (auto _ : state) {
    auto result = zet::view::Pictures(buffers, view, table, inputs, PictureSize);
    benchmark::DoNotOptimize(result.Drawn);
  }
  state.counters["rows"] = table.RowCount;
}

void BM_AllInOnePictures(benchmark::State& state) {
  // The library may call this function several times while it looks for a suitable iteration
  // count. The static table is built on the first call only.
  static auto table = zet::bench::MakeNightTable(zet::base::MaxRows);
  Redraw(state, *table, AllInOneView(*table), {});
}
BENCHMARK(BM_AllInOnePictures)->Unit(benchmark::kMillisecond);

void BM_PhasePictureAllInOne(benchmark::State& state) {
  // Folding changes the table in place, so it belongs in the static initialiser. Run on every
  // call, it would fold rows that are already phases.
  static auto table = [] {
    auto t = zet::bench::MakeNightTable(zet::analysis::MaxFoldRows);
    int cursor = 1;
    zet::analysis::FoldIntoPhases(*t, zet::analysis::MakePhaseElements(0.3L, 2455000, 0), cursor);
    return t;
  }();
  zet::view::ViewState view = AllInOneView(*table);
  view.PhaseCurveOn = true;
  // The window covers two cycles, from phase -0.5 to 1.5. AllInOneView scaled for the earlier
  // limits, hence the second Rescale below.
  view.TimeStart = -0.5L;
  view.TimeEnd = 1.5L;
  zet::view::Rescale(view, *table);
  zet::view::AllInOneInputs allInOne;
  // These must match the epoch and period given to MakePhaseElements above, or the picture would
  // work with other elements than the fold.
  allInOne.T0 = 2455000;
  allInOne.P = 0.3L;
  Redraw(state, *table, view, allInOne);
}
BENCHMARK(BM_PhasePictureAllInOne)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is constructed, so this has to come first. A
  // platform already set in the environment is kept.
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt sees only the program name, which leaves the benchmark options in argc for Initialize.
  // QGuiApplication keeps a reference to this variable, so it must outlive the application object.
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
