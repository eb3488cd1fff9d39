#include "app/period_commands.h"

#include "app/approximation_commands.h"
#include "app/dialogs.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/periodogram_window.h"
#include "app/long_task.h"
#include "app/phase_commands.h"
#include "app/prompter.h"
#include "session/periodogram_view.h"
#include "view/key_moves.h"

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
  context.ValuesAreFluxes = !view::ValuesAreMagnitudes(work_.View);
  const std::optional<PeriodogramDialog::Confirmed> confirmed =
      context_.Dialog().PeriodogramParameters.Ask(context, work_.DialogSwitches, context_.Ask());
  if (!confirmed) return;

  const analysis::PeriodogramSettings previous = work_.Periodogram;
  const session::PeriodogramRequest request{confirmed->Settings, confirmed->UseSigma,
                                            confirmed->AllChannels, confirmed->Method};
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
  if (!request.Grid.BatchMode && !outcome->FilesWritten.empty()) ShowPeriodogram();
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

void PeriodCommands::Frequencies() {
  const std::optional<QString> line = context_.Ask().AskText(
      "frequencies (prewhitening)",
      "most frequencies, S/N limit, lowest and highest frequency in c/d (0: from the data), "
      "noise box in c/d",
      "200 4 0 0 1");
  if (!line) return;
  const std::optional<QString> table =
      context_.Ask().ChooseFileToSave({"Frequency table", "ECSV (*.ecsv);;CSV (*.csv)", 1, {}});
  if (!table) return;
  const std::string name = table->toStdString();
  auto request = session::FrequencyRequestOf(session::PrewhiteningFieldsOfLine(line->toStdString()),
                                             "", work_.Table.ChannelCount, name,
                                             session::ResidualFileOf(name), "");
  if (const auto* refusal = std::get_if<std::string>(&request)) {
    context_.Present(session::Outcome::Refuse(*refusal));
    return;
  }
  std::optional<session::FrequencySearch> search;
  context_.LongWork().Run("frequencies", [&](const LongTask::Progress& goOn) {
    search = session::FindFrequencies(work_, std::get<session::FrequencyRequest>(request), goOn);
  });
  context_.Present(search->Outcome);
}

bool PeriodCommands::OpenPeriodogram() {
  if (!session::TakeLastPeriodogram(work_)) return false;
  ShowPeriodogram();
  return true;
}

void PeriodCommands::ShowPeriodogram() {
  const std::string file = work_.LastPeriodogramFile;
  std::optional<analysis::PeriodogramCurve> curve = session::ReadPeriodogramCurve(file);
  if (!curve) return;
  std::optional<session::SpectralWindowView> window =
      session::SpectralWindowCurve(work_, *curve, PeriodogramWindow::PeakCount);
  if (!window) {
    context_.Dialog().PeriodogramView.Show(std::move(*curve), QString::fromStdString(file));
    return;
  }
  context_.Dialog().PeriodogramView.Show(std::move(*curve), QString::fromStdString(file),
                                         std::move(window->Curve), std::move(window->Peaks));
}

void PeriodCommands::TakePeak(base::Real frequency, bool phasePicture) {
  const session::Outcome outcome = session::TakePeakPeriod(work_, frequency);
  context_.Present(outcome);
  if (outcome.Refused() || !phasePicture || !work_.DataLoaded) return;
  // A phase picture already shown is folded again with the new period.
  if (work_.View.PhaseCurveOn) phase_.PhaseCurveKey();
  phase_.PhaseCurveKey();
}

}  // namespace zet::app
