#include "app/period_commands.h"

#include "app/approximation_commands.h"
#include "app/dialogs.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"

namespace zet::app {

void PeriodCommands::Periodogram() {
  approximation_.TakeSessionSettings();
  PeriodogramDialog::Context context;
  context.Current = work_.Periodogram;
  context.DocumentSpan = analysis::TableTimeSpan(work_.Table);
  context.DecimalPoint = work_.DecimalPoint;
  // "used sigma" is there only for error pairs; without them neither dialog weights by sigma.
  context.ErrorPairsOn = work_.Table.ErrorPairsOn;
  context.FitAllChannels = work_.Fit.AllChannels;
  context.NightList = session::ReadNightList("");
  const std::optional<PeriodogramDialog::Confirmed> confirmed =
      context_.Dialog().PeriodogramParameters.Ask(context, work_.DialogSwitches, context_.Ask());
  if (!confirmed) return;

  const analysis::PeriodogramSettings previous = work_.Periodogram;
  const session::PeriodogramRequest request{confirmed->Settings, confirmed->UseSigma,
                                            confirmed->AllChannels};
  std::optional<session::Outcome> outcome;
  try {
    outcome = request.Grid.BatchMode ? ScanNights({request, confirmed->Nights, ""})
                                     : ScanDocument(request);
  } catch (...) {
    // A scan that failed on a file still ran with these settings: they are kept.
    approximation_.SaveSessionSettings();
    throw;
  }
  if (!outcome) {
    // A cancelled scan leaves no trace: neither files nor changed settings.
    context_.Dialog().PeriodogramParameters.Show(previous);
    return;
  }
  approximation_.SaveSessionSettings();
  context_.Present(*outcome);
}

std::optional<session::Outcome> PeriodCommands::ScanDocument(
    const session::PeriodogramRequest& request) {
  std::optional<session::PeriodogramScan> scan;
  context_.LongWork().Run("periodogram", [&](const LongTask::Progress& goOn) {
    scan = session::ScanPeriodogram(work_, request, goOn);
  });
  if (scan->Stopped) return std::nullopt;
  return scan->Outcome;
}

std::optional<session::Outcome> PeriodCommands::ScanNights(const session::NightsRequest& request) {
  std::optional<session::NightsScan> scan;
  context_.LongWork().Run("periodogram of the nights", [&](const LongTask::Progress& goOn) {
    scan = session::ScanNights(work_, request, goOn);
  });
  if (scan->Stopped) return std::nullopt;
  return scan->Outcome;
}

bool PeriodCommands::OpenPeriodogram() {
  return session::TakeLastPeriodogram(work_);
}

}  // namespace zet::app
