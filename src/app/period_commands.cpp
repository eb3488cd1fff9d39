#include "app/period_commands.h"

#include "app/approximation_commands.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/main_window.h"
#include "view/key_moves.h"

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
  context.ValuesAreFluxes = !view::ValuesAreMagnitudes(work.View);
  const std::optional<PeriodogramDialog::Confirmed> confirmed =
      window_.PeriodogramParameters().Ask(context, work.DialogSwitches, window_.Ask());
  if (!confirmed) return;

  const analysis::PeriodogramSettings previous = work.Periodogram;
  const session::PeriodogramRequest request{confirmed->Settings, confirmed->UseSigma,
                                            confirmed->AllChannels, confirmed->Method};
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
  if (session::TakeLastPeriodogram(window_.Work())) window_.RunAction(ActionId::Reload);
}

}  // namespace zet::app
