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
#include "session/journaled.h"
#include "view/fit_overlay_renderer.h"

namespace zet::app {

void ApproximationCommands::TakeSessionSettings() {
  for (const std::string& note : TakeSessionSettingsNotes())
    context_.Ask().Inform("ZET", QString::fromStdString(note));
}

std::vector<std::string> ApproximationCommands::TakeSessionSettingsNotes() {
  session::AnalysisSettingsTaken taken = session::TakeAnalysisSettings(work_);
  if (taken.Fit) context_.Dialog().PolynomialSettings.Show(work_.Fit);
  if (taken.Periodogram) context_.Dialog().PeriodogramParameters.Show(work_.Periodogram);
  return std::move(taken.Notes);
}

void ApproximationCommands::SaveSessionSettings() {
  session::StoreAnalysisSettings(work_);
}

int ApproximationCommands::FitChannels() const {
  return session::FitChannels(work_);
}

void ApproximationCommands::AddFitOverlay(view::ChannelOverlays& overlays) const {
  if (work_.FitShown.On) overlays.Fit = view::FitOverlay(work_.Fit, work_.Normal, FitChannels());
}

session::Outcome ApproximationCommands::Shown(const session::FitRun& run) {
  // The dialog's period fields show the refined periods; its next "Ok" reads them back.
  if (run.PeriodRefined[0] || run.PeriodRefined[1] || run.PeriodRefined[2]) {
    analysis::FitSettings shown = work_.Fit;
    for (int p = 0; p < 3; ++p)
      if (run.PeriodRefined[p]) shown.Period[p] = analysis::TwoPi / work_.Fit.AngularFrequency[p];
    context_.Dialog().PolynomialSettings.Show(shown);
  }
  return run.Result;
}

void ApproximationCommands::RefitShown() {
  context_.Present(Shown(session::RunMainFit(work_, "")));
}

void ApproximationCommands::Polynomial() {
  if (work_.FitShown.On) {
    context_.Present(session::HideFit(work_));
    return;
  }
  TakeSessionSettings();
  PolynomialDialog::Context context;
  context.DecimalPoint = work_.DecimalPoint;
  context.ErrorPairsOn = work_.Table.ErrorPairsOn;
  context.LightElementsPeriod = work_.Settings.LightElements.Period;
  const std::optional<analysis::FitSettings> accepted =
      context_.Dialog().PolynomialSettings.Ask(work_.Fit, context, work_.DialogSwitches);
  if (!accepted) return;
  work_.CorrectionRefits = context_.Dialog().PolynomialSettings.CorrectionRefits();
  context_.Present(Shown(session::SetFit(work_, *accepted, "")));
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
  if (!work_.FitShown.On) {
    context_.Ask().Inform("ZET", analysis::PolynomialNotCalculated);
    return;
  }
  WriteReport();
  context_.Dialog().CoefficientsOfTheFit.ShowReport(
      QString::fromStdString(analysis::CoefficientWindowText(
          session::CoefficientReportFile, session::PeriodCorrectionsFile, work_.Fit)));
}

void ApproximationCommands::SaveApproximation() {
  context_.Present(session::SaveApproximation(work_, ""));
}

void ApproximationCommands::SaveOriginalAndApproximation() {
  context_.Present(session::SaveDataAndApproximation(work_, ""));
}

void ApproximationCommands::DeTrending() {
  context_.Present(session::Journaled(work_, [&] { return session::Detrend(work_, false); }));
}

void ApproximationCommands::DeTrendingPolynomial() {
  context_.Present(session::Journaled(work_, [&] { return session::Detrend(work_, true); }));
}

void ApproximationCommands::Phase0To2() {
  const session::Outcome outcome = session::TogglePhase0To2(work_);
  context_.Present(outcome);
}

void ApproximationCommands::PhaseMinusHalf() {
  analysis::TogglePhaseMinusHalf(work_.PhaseRanges);
}

}  // namespace zet::app
