#include "app/period_commands.h"

#include "app/approximation_commands.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/periodogram_window.h"
#include "app/main_window.h"
#include "app/phase_commands.h"
#include "session/periodogram_view.h"

namespace zet::app {

void PeriodCommands::Periodogram() {
  Workspace& work = window_.Work();
  window_.Approximation().TakeSessionSettings();
  PeriodogramDialog::Context context;
  context.Current = work.Periodogram;
  context.DocumentSpan = analysis::TableTimeSpan(work.Table);
  context.DecimalPoint = work.DecimalPoint;
  // "used sigma" is there only for error pairs; without them neither dialog weights by sigma.
  context.ErrorPairsOn = work.Table.ErrorPairsOn;
  context.FitAllChannels = work.Fit.AllChannels;
  context.NightList = session::ReadNightList("");
  const std::optional<PeriodogramDialog::Confirmed> confirmed =
      window_.PeriodogramParameters().Ask(context, work.DialogSwitches, window_.Ask());
  if (!confirmed) return;

  const analysis::PeriodogramSettings previous = work.Periodogram;
  const session::PeriodogramRequest request{confirmed->Settings, confirmed->UseSigma,
                                            confirmed->AllChannels};
  std::optional<session::Outcome> outcome;
  try {
    outcome = request.Grid.BatchMode ? ScanNights({request, confirmed->Nights, ""})
                                     : ScanDocument(request);
  } catch (...) {
    // A scan that failed on a file still ran with these settings: they are kept.
    window_.Approximation().SaveSessionSettings();
    throw;
  }
  if (!outcome) {
    // A cancelled scan leaves no trace: neither files nor changed settings.
    window_.PeriodogramParameters().Show(previous);
    return;
  }
  window_.Approximation().SaveSessionSettings();
  window_.Present(*outcome);
  if (!request.Grid.BatchMode && !outcome->FilesWritten.empty()) ShowPeriodogram();
}

std::optional<session::Outcome> PeriodCommands::ScanDocument(
    const session::PeriodogramRequest& request) {
  std::optional<session::PeriodogramScan> scan;
  window_.LongWork().Run("periodogram", [&](const LongTask::Progress& goOn) {
    scan = session::ScanPeriodogram(window_.Work(), request, goOn);
  });
  if (scan->Stopped) return std::nullopt;
  return scan->Outcome;
}

std::optional<session::Outcome> PeriodCommands::ScanNights(const session::NightsRequest& request) {
  std::optional<session::NightsScan> scan;
  window_.LongWork().Run("periodogram of the nights", [&](const LongTask::Progress& goOn) {
    scan = session::ScanNights(window_.Work(), request, goOn);
  });
  if (scan->Stopped) return std::nullopt;
  return scan->Outcome;
}

void PeriodCommands::OpenPeriodogram() {
  // As "reLoad" does, once a document is open.
  if (!session::TakeLastPeriodogram(window_.Work())) return;
  ShowPeriodogram();
  window_.RunAction(ActionId::Reload);
}

void PeriodCommands::ShowPeriodogram() {
  const std::string file = window_.Work().LastPeriodogramFile;
  std::optional<analysis::PeriodogramCurve> curve = session::ReadPeriodogramCurve(file);
  if (!curve) return;
  if (view_ == nullptr)
    view_ = new PeriodogramWindow(&window_, [this](base::Real frequency, bool phasePicture) {
      window_.RunCommand([this, frequency, phasePicture] { TakePeak(frequency, phasePicture); });
    });
  view_->Show(std::move(*curve), QString::fromStdString(file));
}

void PeriodCommands::TakePeak(base::Real frequency, bool phasePicture) {
  Workspace& work = window_.Work();
  const session::Outcome outcome = session::TakePeakPeriod(work, frequency);
  window_.Present(outcome);
  if (outcome.Refused() || !phasePicture || !work.DataLoaded) return;
  // A phase picture already shown is folded again with the new period.
  if (work.View.PhaseCurveOn) window_.Phase().PhaseCurveKey();
  window_.Phase().PhaseCurveKey();
}

}  // namespace zet::app
