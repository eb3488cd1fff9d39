#include "app/approximation_commands.h"

#include <optional>

#include "analysis/fit_report.h"
#include "analysis/period_correction.h"
#include "analysis/polynomial_fit.h"
#include "app/dialogs/coefficients_window.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/main_window.h"
#include "table/settings_file.h"
#include "view/fit_overlay_renderer.h"
#include "view/scaling.h"

namespace zet::app {

bool ApproximationCommands::Loaded() const {
  return window_.Work().DataLoaded;
}

void ApproximationCommands::TakeSessionSettings() {
  for (const std::string& note : TakeSessionSettingsNotes())
    window_.Ask().Inform("ZET", QString::fromStdString(note));
}

std::vector<std::string> ApproximationCommands::TakeSessionSettingsNotes() {
  Workspace& work = window_.Work();
  std::vector<std::string> notes;
  if (table::TakeChange(work.Settings, table::FitGroup)) {
    notes = analysis::LoadFitSettings(work.Settings, work.Fit);
    window_.PolynomialSettings().Show(work.Fit);
  }
  if (table::TakeChange(work.Settings, table::PeriodogramGroup)) {
    for (std::string& note : analysis::LoadPeriodogramSettings(work.Settings, work.Periodogram))
      notes.push_back(std::move(note));
    window_.PeriodogramParameters().Show(work.Periodogram);
  }
  return notes;
}

void ApproximationCommands::SaveSessionSettings() {
  Workspace& work = window_.Work();
  analysis::StoreFitSettings(work.Fit, work.Settings);
  analysis::StorePeriodogramSettings(work.Periodogram, work.Settings);
  const std::string& file = work.Document.SessionSettingsFile;
  if (!file.empty()) table::saveini(file, work.Settings);
}

int ApproximationCommands::FitChannels() const {
  const Workspace& work = window_.Work();
  return work.Fit.AllChannels ? std::max(1, work.Table.ShownChannels) : 1;
}

void ApproximationCommands::AddFitOverlay(view::ChannelOverlays& overlays) const {
  const Workspace& work = window_.Work();
  if (work.FitShown.On) overlays.Fit = view::FitOverlay(work.Fit, work.Normal, FitChannels());
}

void ApproximationCommands::Fit() {
  Workspace& work = window_.Work();
  if (!work.FitShown.On) return;
  std::string message;
  const auto& corrections = work.Fit.PeriodCorrection;
  if (corrections[0] || corrections[1] || corrections[2]) {
    const analysis::PeriodCorrectionResult corrected =
        analysis::CorrectPeriods(work.Table, work.Fit, work.Normal, PeriodCorrectionsFile);
    // The dialog's period fields show the refined periods; its next "Ok" reads them back.
    analysis::FitSettings shown = work.Fit;
    for (int p = 0; p < 3; ++p)
      if (corrected.Periods[p].Refined)
        shown.Period[p] = analysis::TwoPi / work.Fit.AngularFrequency[p];
    window_.PolynomialSettings().Show(shown);
    message = corrected.Message;
  }
  const analysis::RowRange rows =
      analysis::FitRows(work.Table, work.Fit, work.View.FirstRow, work.View.LastRow);
  const analysis::FitOutcome outcome =
      analysis::RunFit(work.Table, rows, FitChannels(), work.Fit, work.Normal);
  // Without one fitted channel there is nothing to draw, report or subtract.
  if (outcome.ChannelsFitted == 0) work.FitShown.On = false;
  if (!outcome.Message.empty()) message += (message.empty() ? "" : "\n") + outcome.Message;
  if (!message.empty()) window_.Ask().Inform("ZET", QString::fromStdString(message));
}

void ApproximationCommands::RefitShown() {
  if (!window_.Work().FitShown.On) return;
  Fit();
  window_.Redraw();
}

void ApproximationCommands::Polynomial() {
  Workspace& work = window_.Work();
  if (work.FitShown.On) {
    work.FitShown.On = false;
    window_.Redraw();
    return;
  }
  TakeSessionSettings();
  PolynomialDialog::Context context;
  context.DecimalPoint = work.DecimalPoint;
  context.ErrorPairsOn = work.Table.ErrorPairsOn;
  context.LightElementsPeriod = work.Settings.LightElements.Period;
  const std::optional<analysis::FitSettings> accepted =
      window_.PolynomialSettings().Ask(work.Fit, context, work.DialogSwitches);
  if (!accepted) return;
  work.Fit = *accepted;
  SaveSessionSettings();
  work.FitShown.On = true;
  Fit();
  window_.Redraw();
}

void ApproximationCommands::ToggleFit() {
  Workspace& work = window_.Work();
  TakeSessionSettings();
  work.FitShown.On = !work.FitShown.On;
  Fit();
  window_.Redraw();
}

void ApproximationCommands::ToolApproximation() {
  Workspace& work = window_.Work();
  window_.SyncPictureSize();
  view::LocateWindow(work.View, work.Table);
  Fit();
  work.PictureSaved = false;
}

void ApproximationCommands::WriteReport() {
  const Workspace& work = window_.Work();
  analysis::WriteCoefficientReport(CoefficientReportFile, work.Table, work.Fit, work.Normal,
                                   work.FitShown);
}

void ApproximationCommands::Coefficients() {
  const Workspace& work = window_.Work();
  if (!work.FitShown.On) {
    window_.Ask().Inform("ZET", analysis::PolynomialNotCalculated);
    return;
  }
  WriteReport();
  window_.CoefficientsOfTheFit().ShowReport(QString::fromStdString(
      analysis::CoefficientWindowText(CoefficientReportFile, PeriodCorrectionsFile, work.Fit)));
}

void ApproximationCommands::SaveApproximation() {
  const Workspace& work = window_.Work();
  const analysis::ApproximationGrid grid =
      analysis::ApproximationGridOf(work.Table, work.PhaseRanges.Phase0To2,
                                    work.PhaseRanges.PhaseMinusHalf || work.View.PhaseCurveOn);
  analysis::WriteApproximation(ApproximationFile, work.Table, work.Fit, work.Normal, work.FitShown,
                               FitChannels(), grid);
}

void ApproximationCommands::SaveOriginalAndApproximation() {
  const Workspace& work = window_.Work();
  analysis::WriteDataAndApproximation(ApproximationFile, work.Table, work.Fit, work.Normal,
                                      work.FitShown, FitChannels());
}

void ApproximationCommands::Detrend(bool trendOnly) {
  Workspace& work = window_.Work();
  if (!analysis::Detrend(work.Table, FitChannels(), work.Fit, work.Normal, work.FitShown,
                         trendOnly))
    return;
  window_.Rescale();
  window_.Redraw();
}

void ApproximationCommands::DeTrending() {
  Detrend(false);
}

void ApproximationCommands::DeTrendingPolynomial() {
  Detrend(true);
}

void ApproximationCommands::Phase0To2() {
  Workspace& work = window_.Work();
  const analysis::TimeWindow window = analysis::TogglePhase0To2(work.PhaseRanges, work.Table);
  window_.SetChecked(ActionId::Phase0To2, work.PhaseRanges.Phase0To2);
  if (!Loaded()) return;
  work.View.TimeStart = window.TimeStart;
  work.View.TimeEnd = window.TimeEnd;
  work.View.TimeWidth = window.TimeEnd - window.TimeStart;
  window_.Redraw();
}

void ApproximationCommands::PhaseMinusHalf() {
  Workspace& work = window_.Work();
  analysis::TogglePhaseMinusHalf(work.PhaseRanges);
  window_.SetChecked(ActionId::PhaseMinusHalf, work.PhaseRanges.PhaseMinusHalf);
}

}  // namespace zet::app
