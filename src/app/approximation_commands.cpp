#include "app/approximation_commands.h"

#include <optional>

#include "analysis/fit_report.h"
#include "app/dialogs.h"
#include "app/dialogs/coefficients_window.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"
#include "session/fit.h"
#include "view/fit_overlay_renderer.h"

namespace zet::app {

void ApproximationCommands::TakeSessionSettings() {
  for (const std::string& note : TakeSessionSettingsNotes())
    context_.Ask().Inform("ZET", QString::fromStdString(note));
}

std::vector<std::string> ApproximationCommands::TakeSessionSettingsNotes() {
  Workspace& work = work_;
  session::AnalysisSettingsTaken taken = session::TakeAnalysisSettings(work);
  if (taken.Fit) context_.Dialog().PolynomialSettings.Show(work.Fit);
  if (taken.Periodogram) context_.Dialog().PeriodogramParameters.Show(work.Periodogram);
  return std::move(taken.Notes);
}

void ApproximationCommands::SaveSessionSettings() {
  session::StoreAnalysisSettings(work_);
}

int ApproximationCommands::FitChannels() const {
  return session::FitChannels(work_);
}

void ApproximationCommands::AddFitOverlay(view::ChannelOverlays& overlays) const {
  const Workspace& work = work_;
  if (work.FitShown.On) overlays.Fit = view::FitOverlay(work.Fit, work.Normal, FitChannels());
}

session::Outcome ApproximationCommands::Shown(const session::FitRun& run) {
  // The dialog's period fields show the refined periods; its next "Ok" reads them back.
  const Workspace& work = work_;
  if (run.PeriodRefined[0] || run.PeriodRefined[1] || run.PeriodRefined[2]) {
    analysis::FitSettings shown = work.Fit;
    for (int p = 0; p < 3; ++p)
      if (run.PeriodRefined[p]) shown.Period[p] = analysis::TwoPi / work.Fit.AngularFrequency[p];
    context_.Dialog().PolynomialSettings.Show(shown);
  }
  return run.Result;
}

void ApproximationCommands::RefitShown() {
  context_.Present(Shown(session::RunMainFit(work_, "")));
}

void ApproximationCommands::Polynomial() {
  Workspace& work = work_;
  if (work.FitShown.On) {
    context_.Present(session::HideFit(work));
    return;
  }
  TakeSessionSettings();
  PolynomialDialog::Context context;
  context.DecimalPoint = work.DecimalPoint;
  context.ErrorPairsOn = work.Table.ErrorPairsOn;
  context.LightElementsPeriod = work.Settings.LightElements.Period;
  const std::optional<analysis::FitSettings> accepted =
      context_.Dialog().PolynomialSettings.Ask(work.Fit, context, work.DialogSwitches);
  if (!accepted) return;
  context_.Present(Shown(session::SetFit(work, *accepted, "")));
}

void ApproximationCommands::ToggleFit() {
  // zet.ini's model first, so the dialog shows what the key fits.
  TakeSessionSettings();
  context_.Present(Shown(session::ToggleFit(work_, "")));
}

void ApproximationCommands::ToolApproximation() {
  context_.Present(Shown(session::LocateAndFit(work_, "")));
}

void ApproximationCommands::WriteReport() {
  context_.Present(session::WriteFitReport(work_, ""));
}

void ApproximationCommands::Coefficients() {
  const Workspace& work = work_;
  if (!work.FitShown.On) {
    context_.Ask().Inform("ZET", analysis::PolynomialNotCalculated);
    return;
  }
  WriteReport();
  context_.Dialog().CoefficientsOfTheFit.ShowReport(
      QString::fromStdString(analysis::CoefficientWindowText(
          session::CoefficientReportFile, session::PeriodCorrectionsFile, work.Fit)));
}

void ApproximationCommands::SaveApproximation() {
  context_.Present(session::SaveApproximation(work_, ""));
}

void ApproximationCommands::SaveOriginalAndApproximation() {
  context_.Present(session::SaveDataAndApproximation(work_, ""));
}

void ApproximationCommands::DeTrending() {
  context_.Present(session::Detrend(work_, false));
}

void ApproximationCommands::DeTrendingPolynomial() {
  context_.Present(session::Detrend(work_, true));
}

void ApproximationCommands::Phase0To2() {
  Workspace& work = work_;
  const session::Outcome outcome = session::TogglePhase0To2(work);
  context_.Present(outcome);
}

void ApproximationCommands::PhaseMinusHalf() {
  Workspace& work = work_;
  analysis::TogglePhaseMinusHalf(work.PhaseRanges);
}

}  // namespace zet::app
