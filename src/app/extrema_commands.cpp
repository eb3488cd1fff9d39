#include "app/extrema_commands.h"

#include <optional>

#include "analysis/ephemeris.h"
#include "analysis/extrema.h"
#include "analysis/extremum_search.h"
#include "analysis/period_correction.h"
#include "app/dialogs/local_fit_dialog.h"
#include "app/dialogs/period_correction_dialog.h"
#include "app/main_window.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "table/document.h"
#include "view/extremum_mark_renderer.h"

namespace zet::app {

void ExtremaCommands::PeriodCorrection() {
  Workspace& work = window_.Work();
  window_.Approximation().TakeSessionSettings();
  PeriodCorrectionDialog::Context context;
  context.DocumentOpen = work.Document.Opened;
  context.DecimalPoint = work.DecimalPoint;
  context.LightElementsPeriod = work.Settings.LightElements.Period;
  context.PolynomialDegree = work.Fit.PolynomialDegree;
  context.HarmonicDegree = work.Periodogram.HarmonicDegree;
  const std::optional<analysis::PeriodCorrectionRequest> request =
      window_.PeriodCorrectionSettings().Ask(context);
  if (!request) return;
  const analysis::SinglePeriodOutcome outcome =
      analysis::CorrectSinglePeriod(work.Table, work.Fit, *request, work.Normal);
  window_.Ask().Inform("ZET", QString::fromStdString(outcome.Message));
  // The correction used the store of the fit: a shown fit is fitted again with the model now in
  // force.
  window_.Approximation().RefitShown();
}

void ExtremaCommands::SearchExtremum() {
  Workspace& work = window_.Work();
  std::optional<analysis::SearchOutcome> outcome;
  window_.LongWork().Run("search extremum", [&](const LongTask::Progress& goOn) {
    outcome = analysis::SearchExtremum(work.Table, analysis::SearchFiles{}, work.Threads, goOn);
  });
}

namespace {

std::string DataFile(const Workspace& work) {
  return work.Document.DocumentFiles.empty() ? work.Document.DocumentPath
                                             : work.Document.DocumentFiles[0];
}

}  // namespace

void ExtremaCommands::Extrema() {
  Workspace& work = window_.Work();
  const std::string name = table::PointListPathOf(DataFile(work));
  if (!base::FileCanBeRead(name)) {
    window_.Ask().Inform(
        "ZET", QString::fromStdString("file with intervals for extrema " + name + " not found"));
    return;
  }
  intervals_ = analysis::ReadExtremumIntervals(name, work.Table.RowCount).Intervals;
  current_ = -1;
  const analysis::PhaseElements elements = analysis::PhaseElementsOf(work.Settings.LightElements);
  work.ExtremumMarkOn = true;
  window_.LocalFit().Open(base::GeneralText(elements.T0), base::GeneralText(elements.P),
                          {[this] { Step(-1); }, [this] { Step(1); }, [this] { Refit(); },
                           [this] { ForAll(); }, [this] { Finish(); }});
}

void ExtremaCommands::AddExtremumMark(view::ChannelOverlays& overlays) const {
  const Workspace& work = window_.Work();
  if (work.ExtremumMarkOn && work.ExtremumTimed)
    overlays.Extremum = view::ExtremumMark(work.Extremum.T_ext, work.Extremum.SigmaT);
}

void ExtremaCommands::Step(int by) {
  if (intervals_.empty()) return;
  window_.LocalFit().ClearTable();
  const int count = static_cast<int>(intervals_.size());
  current_ += by;
  if (current_ < 0) current_ = count - 1;
  if (current_ >= count) current_ = 0;
  ShowInterval(current_);
  ChooseOnCurrent();
  window_.Redraw();
}

void ExtremaCommands::Refit() {
  if (current_ < 0 || current_ >= static_cast<int>(intervals_.size())) return;
  ShowInterval(current_);
  ChooseOnCurrent();
  window_.Redraw();
}

void ExtremaCommands::ForAll() {
  Workspace& work = window_.Work();
  LocalFitDialog& dialog = window_.LocalFit();
  dialog.ClearTable();
  if (dialog.Current().WriteToFile)
    analysis::AppendExtremumFile(analysis::ExtremumFileOf(DataFile(work)),
                                 std::string(analysis::ExtremumFileHeader) + "\r\n");
  for (int k = 0; k < static_cast<int>(intervals_.size()); ++k) {
    current_ = k;
    ShowInterval(k);
    ChooseOnCurrent();
    dialog.AddLines({""});
  }
  window_.Redraw();
}

void ExtremaCommands::Finish() {
  Workspace& work = window_.Work();
  work.View.ScaleToWindow = true;
  work.FitShown.On = true;
  window_.LocalFit().close();
  work.ExtremumMarkOn = false;
  window_.Redraw();
}

void ExtremaCommands::ShowInterval(int k) {
  view::ViewState& view = window_.Work().View;
  const table::ObservationTable& table = window_.Work().Table;
  const analysis::RowRange rows = intervals_[k];
  view.FirstRow = rows.First;
  view.LastRow = rows.Last;
  view.TimeStart = table.Time[rows.First];
  view.TimeEnd = table.Time[rows.Last];
  view.TimeWidth = view.TimeEnd - view.TimeStart;
}

void ExtremaCommands::ChooseOnCurrent() {
  Workspace& work = window_.Work();
  LocalFitDialog& dialog = window_.LocalFit();
  const LocalFitDialog::Choice choice = dialog.Current();
  analysis::PhaseElements elements = analysis::PhaseElementsOf(work.Settings.LightElements);
  if (analysis::TakeEpochAndPeriod(choice.Epoch, choice.Period, elements)) {
    analysis::StorePhaseElements(elements, work.Settings.LightElements);
    window_.Approximation().SaveSessionSettings();
  }
  work.FitShown.On = true;
  analysis::LocalFitRequest request;
  request.Rows = intervals_[current_];
  request.Choice = choice.Degrees;
  request.FixedDegree = choice.FixedDegree;
  request.ShowPhases = choice.ShowPhases;
  request.WriteToFile = choice.WriteToFile;
  request.Elements = elements;
  const analysis::LocalFitOutcome outcome =
      analysis::choose_p(work.Table, request, work.Fit, work.Normal);
  dialog.AddLines(outcome.Lines);
  work.ExtremumTimed = outcome.Best.has_value();
  if (outcome.Best) work.Extremum = outcome.Best->Extremum;
  if (!outcome.ExtRecord.empty())
    analysis::AppendExtremumFile(analysis::ExtremumFileOf(DataFile(work)), outcome.ExtRecord);
}

}  // namespace zet::app
