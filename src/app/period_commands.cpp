#include "app/period_commands.h"

#include <optional>

#include "analysis/method_report.h"
#include "analysis/periodogram.h"
#include "analysis/polynomial_fit.h"
#include "app/approximation_commands.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/main_window.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"
#include "view/key_moves.h"

namespace zet::app {

namespace {

// The lines of "table.obs"; nullopt when there is no such file (the list stays as it is).
std::optional<std::vector<std::string>> ReadNightList() {
  if (!base::FileCanBeRead(NightListFile)) return std::nullopt;
  std::vector<std::string> lines;
  base::LineReader reader(NightListFile);
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  return lines;
}

QString SecondsPassed(double seconds) {
  return QString::fromStdString(base::FixedText(static_cast<base::Real>(seconds), 0, 4) +
                                " seconds passed");
}

}  // namespace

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
  context.NightList = ReadNightList();
  context.ValuesAreFluxes = !view::ValuesAreMagnitudes(work.View);
  const std::optional<PeriodogramDialog::Confirmed> confirmed =
      window_.PeriodogramParameters().Ask(context, work.DialogSwitches, window_.Ask());
  if (!confirmed) return;

  const analysis::PeriodogramSettings previous = work.Periodogram;
  const bool previousUseSigma = work.Fit.UseSigma, previousAllChannels = work.Fit.AllChannels;
  work.Periodogram = confirmed->Settings;
  work.Fit.UseSigma = confirmed->UseSigma;
  work.Fit.AllChannels = confirmed->AllChannels;

  bool completed = false;
  try {
    completed = work.Periodogram.BatchMode ? ScanNights(confirmed->Nights)
                : confirmed->Method.Method == analysis::PeriodMethod::LeastSquares
                    ? ScanDocument()
                    : ScanMethod(confirmed->Method);
  } catch (...) {
    // A scan that failed on a file still ran with these settings: they are kept.
    window_.Approximation().SaveSessionSettings();
    throw;
  }
  if (!completed) {
    // A cancelled scan leaves no trace: neither files nor changed settings.
    work.Periodogram = previous;
    work.Fit.UseSigma = previousUseSigma;
    work.Fit.AllChannels = previousAllChannels;
    window_.PeriodogramParameters().Show(previous);
    return;
  }
  window_.Approximation().SaveSessionSettings();
  window_.Ask().Inform("ZET", finishedMessage_);
}

bool PeriodCommands::ScanDocument() {
  Workspace& work = window_.Work();
  const std::string stem = analysis::PeriodogramStem(work.Document.DocumentPath);
  const analysis::RowRange rows =
      analysis::FitRows(work.Table, work.Fit, work.View.FirstRow, work.View.LastRow);
  const int channels = window_.Approximation().FitChannels();
  // The scan works on copies, so a cancelled one leaves the fit and its switch as they were.
  analysis::FitSettings fit = work.Fit;
  analysis::FitShown shown = work.FitShown;
  const analysis::PeriodogramSettings settings = work.Periodogram;
  std::optional<analysis::PeriodogramResult> result;
  window_.LongWork().Run("periodogram", [&](const LongTask::Progress& goOn) {
    result = analysis::ScanPeriodogram(work.Table, rows, channels, fit, settings, shown, stem,
                                       base::CoreCount(), goOn);
  });
  if (!result) return false;
  const bool wasShown = work.FitShown.On;
  work.FitShown = shown;
  if (!result->PeriodogramFile.empty()) work.LastPeriodogramFile = result->PeriodogramFile;
  if (wasShown) window_.Redraw();
  finishedMessage_ = QString::fromStdString(result->Message);
  return true;
}

bool PeriodCommands::ScanNights(const std::vector<std::string>& nights) {
  Workspace& work = window_.Work();
  // The nights are read into a table of their own: the document stays as it is.
  table::ObservationTable night;
  analysis::FitSettings fit = work.Fit;
  analysis::FitShown shown = work.FitShown;
  const analysis::PeriodogramSettings settings = work.Periodogram;
  std::optional<analysis::BatchResult> batch;
  window_.LongWork().Run("periodogram of the nights", [&](const LongTask::Progress& goOn) {
    batch = analysis::ScanBatch(night, nights, fit, settings, shown, BatchSummaryFile,
                                base::CoreCount(), goOn);
  });
  if (!batch) return false;
  const bool wasShown = work.FitShown.On;
  work.FitShown = shown;
  if (!batch->LastPeriodogramFile.empty()) work.LastPeriodogramFile = batch->LastPeriodogramFile;
  if (wasShown) window_.Redraw();
  finishedMessage_ = SecondsPassed(batch->Seconds);
  if (!batch->Report.Empty())
    finishedMessage_ += "\n" + QString::fromStdString(batch->Report.Text());
  return true;
}

bool PeriodCommands::ScanMethod(const analysis::MethodSettings& method) {
  Workspace& work = window_.Work();
  const analysis::RowRange rows =
      analysis::FitRows(work.Table, work.Fit, work.View.FirstRow, work.View.LastRow);
  std::optional<analysis::MethodFileResult> result;
  window_.LongWork().Run("period search", [&](const LongTask::Progress& goOn) {
    result = analysis::ScanMethodFile(work.Table, rows, work.Fit, work.Periodogram, method,
                                      analysis::PeriodogramStem(work.Document.DocumentPath), 1,
                                      work.Document.DocumentPath, {base::CoreCount()}, goOn);
  });
  if (!result || result->Scan.Stopped) return false;
  if (!result->File.empty()) work.LastPeriodogramFile = result->File;
  finishedMessage_ = QString::fromStdString(result->Message);
  return true;
}

void PeriodCommands::OpenPeriodogram() {
  Workspace& work = window_.Work();
  const std::string file = work.LastPeriodogramFile;
  if (!base::FileCanBeRead(file)) return;
  work.Document.DocumentFiles = {file};
  window_.RunAction(ActionId::Reload);  // as "reLoad" does, once a document is open
}

}  // namespace zet::app
