#include "app/file_commands.h"

#include <QFile>
#include <QImage>

#include "app/dialogs/image_viewer.h"
#include "app/dialogs/save_data_settings_dialog.h"
#include "app/main_window.h"
#include "app/plot_picture.h"
#include "base/errors.h"
#include "base/text_file.h"
#include "reduction/comparison_solution.h"
#include "table/data_file_writer.h"
#include "table/settings_file.h"
#include "table/table_digest.h"
#include "table/weights_file.h"
#include "view/export_renderer.h"
#include "view/view_commands.h"

namespace zet::app {

std::string LocalName(const QString& name) {
  return QFile::encodeName(name).toStdString();
}
QString DisplayName(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

namespace {

// The channels past the shown ones that hold a present point in the rows a write covers: the
// writer leaves them out.
int ChannelsLeftOut(const table::ObservationTable& table, const table::WriteRequest& request) {
  const int first = std::max(1, request.SaveFirstRow);
  const int last = std::min(request.SaveLastRow, table.RowCount);
  int leftOut = 0;
  for (int c = std::max(table.ShownChannels, 0) + 1; c <= table.ChannelCount; ++c) {
    bool holdsData = false;
    for (int r = first; r <= last && !holdsData; ++r) holdsData = table.Present(r, c);
    leftOut += holdsData;
  }
  return leftOut;
}

std::vector<std::string> LocalNames(const QStringList& names) {
  std::vector<std::string> local;
  for (const QString& name : names) local.push_back(LocalName(name));
  return local;
}

}  // namespace

QString FileCommands::LastOpenName() const {
  const Workspace& work = window_.Work();
  if (!work.Document.DocumentFiles.empty()) return DisplayName(work.Document.DocumentFiles.front());
  return DisplayName(work.DialogStart);
}

void FileCommands::ResetComparison() {
  Workspace& work = window_.Work();
  work.Settings.Comparison.ComparisonChannel = 2;
  work.Settings.Comparison.ComparisonMagnitude = 0;
  window_.Reduction().RefreshCaption();
}

template <typename Loader>
void FileCommands::Load(Loader loader, bool resetView, bool fromMenuOpen) {
  table::LoadResult result;
  try {
    result = loader();
  } catch (const base::IoError&) {
    // The rows read before the failure stay in the table; show them, then report the failure.
    table::LoadResult partial;
    partial.Loaded = window_.Work().Table.RowCount > 0;
    if (partial.Loaded) {
      AfterLoad(partial, resetView, fromMenuOpen);
    } else {
      // Nothing is left to show or to act on.
      window_.Work().DataLoaded = false;
      window_.CleanPicture();
    }
    throw;
  }
  AfterLoad(result, resetView, fromMenuOpen);
}

void FileCommands::AfterLoad(const table::LoadResult& result, bool resetView, bool fromMenuOpen) {
  Workspace& work = window_.Work();
  if (!result.Loaded) return;
  work.DataLoaded = work.Document.Opened || work.Table.RowCount > 0;
  window_.SyncPictureSize();
  if (resetView) {
    // A document read afresh is what its files hold: nothing to save yet.
    work.SavedDataDigest = table::DataDigest(work.Table);
    view::ViewAfterLoad(work.View, work.Table);
    window_.SetChecked(ActionId::NonReverseYAxis, false);
    window_.SetChecked(ActionId::PhaseCurve, false);
    window_.SetChecked(ActionId::SaveSeparateFiles, true);
  } else {
    // Added rows or channels: the window spans the data again, the spinner reaches every channel.
    if (work.Table.RowCount >= 1) {
      work.View.TimeStart = work.Table.Time[1];
      work.View.TimeEnd = work.Table.Time[work.Table.RowCount];
    }
    work.View.ShownChannelLimit = work.Table.ChannelCount;
    work.Table.ShownChannels = work.Table.ChannelCount;
    window_.Rescale();
  }
  if (fromMenuOpen) {
    work.Table.ErrorPairsOn = false;
    window_.SyncErrorPairItems();
  }
  // Numbers of zet.ini that no dialog would accept belong to what the load reports.
  table::LoadReport report = result.Report;
  for (std::string& note : window_.Approximation().TakeSessionSettingsNotes())
    report.Notes.push_back(std::move(note));
  if (!report.Empty()) window_.ReportAfterDrawing(QString::fromStdString(report.Text()));
  window_.SyncChannelSpinner();
  window_.Redraw();
}

void FileCommands::Open(bool fromToolButton) {
  ResetComparison();
  QStringList files = window_.Ask().ChooseFilesToOpen(
      {QString(), DataOpenFilter, DataOpenFilterIndex, LastOpenName()}, true);
  if (files.isEmpty()) return;
  Workspace& work = window_.Work();
  window_.ClearPicture();
  work.DialogStart = LocalName(files.front());
  std::vector<std::string> names = LocalNames(files);
  Load(
      [&] {
        return table::OpenDocument(work.Table, work.Document, work.Settings, names, true,
                                   work.Threads);
      },
      true, !fromToolButton);
}

void FileCommands::PreloadCommandLineFile(const QString& fileName) {
  preload_.Start(LocalName(fileName), window_.Work().Threads);
}

void FileCommands::OpenCommandLineFile(const QString& fileName) {
  Workspace& work = window_.Work();
  work.Document.DocumentFiles.clear();
  window_.setWindowTitle(fileName);
  work.DialogStart = LocalName(fileName);
  work.CommandLineDone = true;
  window_.ClearPicture();
  std::vector<std::string> names{LocalName(fileName)};
  // A preload started from a fresh workspace gives exactly what loading here would.
  if (preload_.StartedFor(names.front()) && work.Table.RowCount == 0) {
    Load([&] { return preload_.Take(work.Table, work.Document, work.Settings); }, true, false);
    return;
  }
  Load(
      [&] {
        return table::OpenDocument(work.Table, work.Document, work.Settings, names, false,
                                   work.Threads);
      },
      true, false);
}

void FileCommands::OpenGeneratedFile(const std::string& fileName) {
  Workspace& work = window_.Work();
  if (!base::FileCanBeRead(fileName)) return;
  window_.ClearPicture();
  const std::vector<std::string> names{fileName};
  Load(
      [&] {
        return table::OpenDocument(work.Table, work.Document, work.Settings, names, true,
                                   work.Threads);
      },
      true, true);
}

void FileCommands::Reload() {
  Workspace& work = window_.Work();
  window_.ClearPicture();
  Load(
      [&] { return table::ReloadDocument(work.Table, work.Document, work.Settings, work.Threads); },
      true, false);
}

void FileCommands::AddData() {
  QStringList files = window_.Ask().ChooseFilesToOpen(
      {QString(), DataOpenFilter, DataOpenFilterIndex, LastOpenName()}, true);
  if (files.isEmpty()) return;
  Workspace& work = window_.Work();
  std::vector<std::string> names = LocalNames(files);
  Load([&] { return table::AddData(work.Table, work.Document, names, work.Threads); }, false,
       false);
}

void FileCommands::AddNewChannel() {
  Workspace& work = window_.Work();
  QStringList files =
      window_.Ask().ChooseFilesToOpen({QString(), NewChannelFilter, 1, LastOpenName()}, false);
  if (files.isEmpty()) return;
  std::string name = LocalName(files.front());
  Load([&] { return table::AddNewChannel(work.Table, work.Document, name, work.Threads); }, false,
       false);
}

void FileCommands::AddFig() {
  Workspace& work = window_.Work();
  window_.ClearPicture();
  ResetComparison();
  if (work.Document.LoaderShowsDialog) {
    QStringList files = window_.Ask().ChooseFilesToOpen(
        {QString(), DataOpenFilter, DataOpenFilterIndex, LastOpenName()}, true);
    if (files.isEmpty()) {
      if (work.DataLoaded) window_.Redraw();
      return;
    }
    std::vector<std::string> names = LocalNames(files);
    Load(
        [&] {
          return table::OpenDocument(work.Table, work.Document, work.Settings, names, true,
                                     work.Threads);
        },
        true, false);
    return;
  }
  if (work.Document.DocumentFiles.empty()) return;
  work.View.LastShiftForward = false;
  Load([&] { return table::AddFigureChannels(work.Table, work.Document, work.Threads); }, false,
       false);
}

bool FileCommands::WriteTableWithDialog() {
  Workspace& work = window_.Work();
  std::optional<QString> chosen =
      window_.Ask().ChooseFileToSave({QString(), DataSaveFilter, 1, LastOpenName()});
  table::WriteRequest request;
  request.SaveFirstRow = work.Write.SaveFirstRow;
  request.SaveLastRow = work.Write.SaveLastRow;
  request.SaveCurrentChannelOnly = work.Write.SaveCurrentChannelOnly;
  request.CursorChannel = work.View.CursorChannel;
  request.DeletedPointToken = work.Settings.DeletedPointToken;
  request.LoadedFiles = work.Document.LoadedFiles;
  request.Threads = work.Threads;
  work.Write.SaveCurrentChannelOnly = false;  // it lasts one write, written or not
  if (!chosen) return false;
  const int rowsBefore = work.Table.RowCount;
  const int channelsLeftOut =
      request.SaveCurrentChannelOnly ? 0 : ChannelsLeftOut(work.Table, request);
  std::string written = table::WriteTable(work.Table, LocalName(*chosen), request);
  work.Document.DocumentPath = written;
  // Only a write of every row and every channel holding data saves the data as they are.
  if (!request.SaveCurrentChannelOnly && channelsLeftOut == 0 && request.SaveFirstRow <= 1 &&
      request.SaveLastRow >= rowsBefore)
    work.SavedDataDigest = table::DataDigest(work.Table);
  // The writer merges equal times; the view must not point past the rows that are left.
  if (work.Table.RowCount != rowsBefore && work.DataLoaded) {
    window_.Rescale();
    window_.Redraw();
  }
  if (channelsLeftOut > 0) {
    const int shown = std::min(work.Table.ShownChannels, work.Table.ChannelCount);
    window_.Ask().Inform("ZET", QString("%1 of %2 channels written (the shown channels)")
                                    .arg(shown)
                                    .arg(work.Table.ChannelCount));
  }
  return true;
}

bool FileCommands::SaveDataAs() {
  Workspace& work = window_.Work();
  work.Write.SaveFirstRow = 1;
  work.Write.SaveLastRow = work.Table.RowCount;
  return WriteTableWithDialog();
}

bool FileCommands::SaveVisibleDataAs() {
  Workspace& work = window_.Work();
  work.Write.SaveFirstRow = work.View.FirstRow;
  work.Write.SaveLastRow = work.View.LastRow;
  return WriteTableWithDialog();
}

bool FileCommands::SaveCurrentChannel() {
  Workspace& work = window_.Work();
  work.Write.SaveFirstRow = 1;
  work.Write.SaveLastRow = work.Table.RowCount;
  work.Write.SaveCurrentChannelOnly = true;
  return WriteTableWithDialog();
}

void FileCommands::SaveSeparateFiles() {
  table::WriteSeparateFiles(window_.Work().Table, window_.Work().Document.LoadedFiles);
  window_.SetChecked(ActionId::SaveSeparateFiles, false);
}

void FileCommands::SaveDataAsSettings() {
  Workspace& work = window_.Work();
  // The zet.ini of the last Open, as the fit and the periodogram use: a Save As into another
  // folder must not bring in that folder's settings.
  const std::string settingsFile = work.Document.SessionSettingsFile.empty()
                                       ? table::SettingsPathOf(std::string())
                                       : work.Document.SessionSettingsFile;
  const SaveDataSettingsDialog::Outcome outcome = window_.SaveDataSettings().Ask();
  // A chosen entry is in force at once, whether or not the dialog is confirmed.
  if (outcome.Token) work.Settings.DeletedPointToken = *outcome.Token;
  if (outcome.Confirmed) {
    table::saveini(settingsFile, work.Settings);
  } else {
    table::loadini(settingsFile, work.Settings);
  }
}

void FileCommands::OpenImage() {
  QStringList files =
      window_.Ask().ChooseFilesToOpen({QString(), PictureOpenFilter, 1, QString()}, false);
  if (files.isEmpty()) return;
  QImage image(files.front());
  if (image.isNull()) throw base::IoError(LocalName(files.front()), "not a readable picture");
  window_.Images().ShowImage(image, files.front());
}

void FileCommands::OpenIniFile() {
  QStringList files = window_.Ask().ChooseFilesToOpen({QString(), IniFilter, 1, QString()}, false);
  if (files.isEmpty()) return;
  Workspace& work = window_.Work();
  table::WeightsTable weights;
  const int steppedOver = table::ReadWeightsFile(LocalName(files.front()), weights);
  reduction::TakeWeightsFile(weights, work.Comparison, work.Settings.Comparison);
  if (steppedOver > 0)
    window_.Ask().Inform("Open ini File", QString("The file holds more than %1 channels; %2 "
                                                  "channel lines were not read.")
                                              .arg(base::MaxChannels)
                                              .arg(steppedOver));
}

void FileCommands::SaveIniFile() {
  Workspace& work = window_.Work();
  std::optional<QString> chosen =
      window_.Ask().ChooseFileToSave({QString(), IniFilter, 1, LastOpenName()});
  if (!chosen) return;
  table::WriteWeightsFile(LocalName(*chosen), reduction::WeightsTableOf(work.Comparison, work.Table,
                                                                        work.Settings.Comparison));
}

bool FileCommands::DataUnsaved() const {
  const Workspace& work = window_.Work();
  return work.DataLoaded && table::DataDigest(work.Table) != work.SavedDataDigest;
}

bool FileCommands::AskToSaveData() {
  const Answer answer = window_.Ask().AskYesNoCancel("Save change in file?", "Exit from ZET");
  if (answer == Answer::Cancel) return false;
  // A cancelled save dialog means nothing was saved: stay rather than lose the data.
  return answer == Answer::No || SaveDataAs();
}

bool FileCommands::MayEnd() {
  return !DataUnsaved() || AskToSaveData();
}

void FileCommands::Exit() {
  Workspace& work = window_.Work();
  if (work.PictureSaved) {
    if (MayEnd()) window_.EndProgram();
    return;
  }
  Answer answer = window_.Ask().AskYesNoCancel(
      QString::fromUtf8("Проверка"), QString::fromUtf8("Сохранить текущий график в файл?"),
      {QString::fromUtf8("Да"), QString::fromUtf8("Нет"), QString::fromUtf8("Отмена")});
  if (answer == Answer::Cancel) return;
  if (answer == Answer::No) {
    if (MayEnd()) window_.EndProgram();
    return;
  }
  std::optional<QString> chosen =
      window_.Ask().ChooseFileToSave({QString(), PictureSaveFilter, 1, QString()});
  // Cancelling the picture dialog saved nothing: the user stays in the program.
  if (!chosen) return;
  view::WritePictureFile(window_.LabelledPicture(), LocalName(*chosen + ".bmp"), "BMP");
  work.PictureSaved = true;
  if (MayEnd()) window_.EndProgram();
}

}  // namespace zet::app
