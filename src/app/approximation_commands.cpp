#include "app/approximation_commands.h"

#include <optional>

#include "analysis/fit_report.h"
#include "app/dialogs/coefficients_window.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/main_window.h"
#include "session/fit.h"
#include "view/fit_overlay_renderer.h"

namespace zet::app {

void ApproximationCommands::TakeSessionSettings() {
  for (const std::string& note : TakeSessionSettingsNotes())
    window_.Ask().Inform("ZET", QString::fromStdString(note));
}

std::vector<std::string> ApproximationCommands::TakeSessionSettingsNotes() {
  Workspace& work = window_.Work();
  session::AnalysisSettingsTaken taken = session::TakeAnalysisSettings(work);
  if (taken.Fit) window_.PolynomialSettings().Show(work.Fit);
  if (taken.Periodogram) window_.PeriodogramParameters().Show(work.Periodogram);
  return std::move(taken.Notes);
}

void ApproximationCommands::SaveSessionSettings() {
  session::StoreAnalysisSettings(window_.Work());
}

int ApproximationCommands::FitChannels() const {
  return session::FitChannels(window_.Work());
}

void ApproximationCommands::AddFitOverlay(view::ChannelOverlays& overlays) const {
  const Workspace& work = window_.Work();
  if (work.FitShown.On) overlays.Fit = view::FitOverlay(work.Fit, work.Normal, FitChannels());
}

session::Outcome ApproximationCommands::Shown(const session::FitRun& run) {
  // The dialog's period fields show the refined periods; its next "Ok" reads them back.
  const Workspace& work = window_.Work();
  if (run.PeriodRefined[0] || run.PeriodRefined[1] || run.PeriodRefined[2]) {
    analysis::FitSettings shown = work.Fit;
    for (int p = 0; p < 3; ++p)
      if (run.PeriodRefined[p]) shown.Period[p] = analysis::TwoPi / work.Fit.AngularFrequency[p];
    window_.PolynomialSettings().Show(shown);
  }
  return run.Result;
}

void ApproximationCommands::RefitShown() {
  window_.Present(Shown(session::RunMainFit(window_.Work(), "")));
}

void ApproximationCommands::Polynomial() {
  Workspace& work = window_.Work();
  if (work.FitShown.On) {
    window_.Present(session::HideFit(work));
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
  window_.Present(Shown(session::SetFit(work, *accepted, "")));
}

void ApproximationCommands::ToggleFit() {
  // zet.ini's model first, so the dialog shows what the key fits.
  TakeSessionSettings();
  window_.Present(Shown(session::ToggleFit(window_.Work(), "")));
}

void ApproximationCommands::ToolApproximation() {
  window_.Present(Shown(session::LocateAndFit(window_.Work(), "")));
}

void ApproximationCommands::WriteReport() {
  window_.Present(session::WriteFitReport(window_.Work(), ""));
}

void ApproximationCommands::Coefficients() {
  const Workspace& work = window_.Work();
  if (!work.FitShown.On) {
    window_.Ask().Inform("ZET", analysis::PolynomialNotCalculated);
    return;
  }
  WriteReport();
  window_.CoefficientsOfTheFit().ShowReport(QString::fromStdString(analysis::CoefficientWindowText(
      session::CoefficientReportFile, session::PeriodCorrectionsFile, work.Fit)));
}

void ApproximationCommands::SaveApproximation() {
  window_.Present(session::SaveApproximation(window_.Work(), ""));
}

void ApproximationCommands::SaveOriginalAndApproximation() {
  window_.Present(session::SaveDataAndApproximation(window_.Work(), ""));
}

void ApproximationCommands::DeTrending() {
  window_.Present(session::Detrend(window_.Work(), false));
}

void ApproximationCommands::DeTrendingPolynomial() {
  window_.Present(session::Detrend(window_.Work(), true));
}

void ApproximationCommands::Phase0To2() {
  Workspace& work = window_.Work();
  const session::Outcome outcome = session::TogglePhase0To2(work);
  window_.Present(outcome);
}

void ApproximationCommands::PhaseMinusHalf() {
  Workspace& work = window_.Work();
  analysis::TogglePhaseMinusHalf(work.PhaseRanges);
}

}  // namespace zet::app
