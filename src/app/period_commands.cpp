#include "app/period_commands.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <exception>
#include <optional>
#include <thread>

#include "analysis/periodogram.h"
#include "analysis/polynomial_fit.h"
#include "app/approximation_commands.h"
#include "app/dialogs/periodogram_dialog.h"
#include "app/dialogs/polynomial_dialog.h"
#include "app/main_window.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "base/thread_pool.h"

namespace zet::app {

namespace {

// The busy cursor for as long as the scan runs, whatever way it ends.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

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

analysis::PeriodogramCheck PeriodCommands::Check(bool showMessages) {
  Workspace& work = window_.Work();
  PeriodogramDialog& dialog = window_.PeriodogramParameters();
  const analysis::PeriodogramFields fields = dialog.Fields();
  std::vector<std::string> messages;
  const base::Real deltaT = fields.BatchMode ? analysis::BatchTimeSpan(dialog.ListLines(), messages)
                                             : analysis::TableTimeSpan(work.Table);
  analysis::PeriodogramCheck check =
      analysis::CheckPeriodogramFields(fields, deltaT, work.DecimalPoint);
  dialog.ShowCheck(check);
  if (showMessages)
    for (const std::string& message : messages)
      window_.Ask().Inform("ZET", QString::fromStdString(message));
  return check;
}

void PeriodCommands::Periodogram() {
  Workspace& work = window_.Work();
  if (!work.Document.Opened) return;
  window_.Approximation().TakeSessionSettings();
  PeriodogramDialog& dialog = window_.PeriodogramParameters();

  // "used sigma" is there only for error pairs; without them neither dialog weights by sigma.
  const bool errors = work.Table.ErrorPairsOn;
  dialog.UsedSigmaBox()->setEnabled(errors);
  dialog.UsedSigmaBox()->setChecked(errors);
  if (!errors) window_.PolynomialSettings().UseSigmaBox()->setChecked(false);
  dialog.AllChannelsBox()->setChecked(work.Fit.AllChannels);
  if (const auto nights = ReadNightList()) dialog.SetListLines(*nights);
  dialog.SetLaflerClicked(
      [this](bool checked) { window_.Ask().Inform("ZET", checked ? "true" : "false"); });
  dialog.SetChanged([this](bool batchToggled) { Check(batchToggled); });
  Check(true);
  const int result = dialog.exec();
  dialog.SetChanged({});
  dialog.SetLaflerClicked({});

  if (result != QDialog::Accepted) {
    // Nothing the dialog showed is kept: the fields show the settings in force again.
    analysis::PeriodogramFields fields = analysis::FieldsOf(work.Periodogram);
    fields.BatchMode = work.Periodogram.BatchMode;
    dialog.SetFields(fields);
    return;
  }
  const analysis::PeriodogramCheck check = Check(false);
  if (!check.Stored || !check.OkEnabled) return;
  const analysis::PeriodogramSettings previous = work.Periodogram;
  const bool previousUseSigma = work.Fit.UseSigma, previousAllChannels = work.Fit.AllChannels;
  work.Periodogram = check.Values;
  work.Periodogram.BatchMode = dialog.BatchModeBox()->isChecked();
  work.Fit.UseSigma = dialog.UsedSigmaBox()->isChecked();
  work.Fit.AllChannels = dialog.AllChannelsBox()->isChecked();

  bool completed = false;
  {
    BusyCursor busy;
    try {
      completed = work.Periodogram.BatchMode ? ScanNights(dialog.ListLines()) : ScanDocument();
    } catch (...) {
      // A scan that failed on a file still ran with these settings: they are kept.
      window_.Approximation().SaveSessionSettings();
      throw;
    }
  }
  if (!completed) {
    // A cancelled scan leaves no trace: neither files nor changed settings.
    work.Periodogram = previous;
    work.Fit.UseSigma = previousUseSigma;
    work.Fit.AllChannels = previousAllChannels;
    analysis::PeriodogramFields fields = analysis::FieldsOf(previous);
    fields.BatchMode = previous.BatchMode;
    dialog.SetFields(fields);
    return;
  }
  window_.Approximation().SaveSessionSettings();
  window_.Ask().Inform("ZET", finishedMessage_);
}

void PeriodCommands::RunWithProgress(
    const QString& label, const std::function<void(const std::function<bool(int, int)>&)>& scan) {
  QProgressDialog progress(label, "Cancel", 0, 0, &window_);
  progress.setWindowTitle("ZET");
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(0);
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  std::atomic<bool> stop{false};
  std::atomic<int> done{0}, total{0};
  QObject::connect(&progress, &QProgressDialog::canceled, [&stop] { stop = true; });
  progress.show();
  if (progressShown_) progressShown_(progress);
  if (progress.wasCanceled()) stop = true;

  std::atomic<bool> finished{false};
  std::exception_ptr failure;
  // Asked from the scan's threads, several at once: the count only grows.
  auto goOn = [&](int piecesDone, int pieces) {
    total = pieces;
    int seen = done;
    while (piecesDone > seen && !done.compare_exchange_weak(seen, piecesDone)) {
    }
    return !stop.load();
  };
  std::thread worker([&] {
    try {
      scan(goOn);
    } catch (...) {
      failure = std::current_exception();
    }
    finished = true;
  });
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(25);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (total > 0) {
      progress.setMaximum(total);
      progress.setValue(done);
    }
    if (progress.wasCanceled()) stop = true;
    if (finished) loop.quit();
  });
  poll.start();
  if (!finished) loop.exec();
  worker.join();
  progress.hide();
  if (failure) std::rethrow_exception(failure);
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
  RunWithProgress("periodogram", [&](const analysis::ScanProgress& goOn) {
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
  RunWithProgress("periodogram of the nights", [&](const analysis::ScanProgress& goOn) {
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

void PeriodCommands::OpenPeriodogram() {
  Workspace& work = window_.Work();
  const std::string file = work.LastPeriodogramFile;
  if (!base::FileCanBeRead(file)) return;
  work.Document.DocumentFiles = {file};
  window_.File().Reload();
}

}  // namespace zet::app
