#include "app/file_commands.h"

#include <QFile>
#include <QImage>

#include "app/dialogs/image_viewer.h"
#include "app/dialogs/save_data_settings_dialog.h"
#include "app/main_window.h"
#include "app/plot_picture.h"
#include "base/errors.h"
#include "base/text_file.h"
#include "session/comparison.h"
#include "session/files.h"
#include "table/table_digest.h"
#include "view/export_renderer.h"

namespace zet::app {

std::string LocalName(const QString& name) {
  return QFile::encodeName(name).toStdString();
}
QString DisplayName(const std::string& name) {
  return QFile::decodeName(QByteArray::fromStdString(name));
}

namespace {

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

void FileCommands::Load(session::LoadKind kind, const std::function<session::Outcome()>& load) {
  session::Outcome outcome;
  try {
    outcome = load();
  } catch (const base::IoError&) {
    // The rows read before the failure stay in the table: they are shown, then the failure.
    if (window_.Work().Table.RowCount > 0) {
      session::Outcome partial;
      partial.Add(session::Data | session::Channels | session::View);
      Show(partial, kind);
    } else {
      window_.CleanPicture();
    }
    throw;
  }
  if (outcome.Changed != session::Nothing) Show(outcome, kind);
}

void FileCommands::Show(session::Outcome outcome, session::LoadKind kind) {
  if (kind != session::LoadKind::Added) {
    window_.SetChecked(ActionId::NonReverseYAxis, false);
    window_.SetChecked(ActionId::PhaseCurve, false);
    window_.SetChecked(ActionId::SaveSeparateFiles, true);
  }
  if (kind == session::LoadKind::FreshFromMenu) window_.SyncErrorPairItems();
  // What the load left out, and the numbers of zet.ini that no dialog would accept, after the
  // picture is drawn.
  std::string report;
  std::vector<std::string> notes = std::move(outcome.Notes);
  for (std::string& note : window_.Approximation().TakeSessionSettingsNotes())
    notes.push_back(std::move(note));
  for (const std::string& note : notes) report += (report.empty() ? "" : "\n") + note;
  outcome.Notes.clear();
  if (!report.empty()) window_.ReportAfterDrawing(QString::fromStdString(report));
  window_.Present(outcome);
}

void FileCommands::Open(bool fromToolButton) {
  ResetComparison();
  QStringList files = window_.Ask().ChooseFilesToOpen(
      {QString(), DataOpenFilter, DataOpenFilterIndex, LastOpenName()}, true);
  if (files.isEmpty()) return;
  Workspace& work = window_.Work();
  window_.ClearPicture();
  work.DialogStart = LocalName(files.front());
  OpenFiles(LocalNames(files),
            fromToolButton ? session::LoadKind::Fresh : session::LoadKind::FreshFromMenu);
}

void FileCommands::OpenFiles(const std::vector<std::string>& names, session::LoadKind kind) {
  Load(kind, [&] { return session::Open(window_.Work(), names, kind); });
}

void FileCommands::PreloadCommandLineFile(const QString& fileName) {
  preload_.Start(LocalName(fileName), window_.Work().Threads);
}

void FileCommands::OpenCommandLineFile(const QString& fileName) {
  Workspace& work = window_.Work();
  window_.setWindowTitle(fileName);
  window_.ClearPicture();
  const std::string name = LocalName(fileName);
  // A preload started from a fresh workspace gives exactly what loading here would.
  std::function<table::LoadResult()> preloaded;
  if (preload_.StartedFor(name) && work.Table.RowCount == 0)
    preloaded = [&] { return preload_.Take(work.Table, work.Document, work.Settings); };
  Load(session::LoadKind::Fresh, [&] { return session::OpenCommandLine(work, name, preloaded); });
}

void FileCommands::OpenGeneratedFile(const std::string& fileName) {
  if (!base::FileCanBeRead(fileName)) return;
  window_.ClearPicture();
  OpenFiles({fileName}, session::LoadKind::FreshFromMenu);
}

void FileCommands::Reload() {
  window_.ClearPicture();
  Load(session::LoadKind::Fresh, [&] { return session::Reload(window_.Work()); });
}

void FileCommands::AddData() {
  QStringList files = window_.Ask().ChooseFilesToOpen(
      {QString(), DataOpenFilter, DataOpenFilterIndex, LastOpenName()}, true);
  if (files.isEmpty()) return;
  const std::vector<std::string> names = LocalNames(files);
  Load(session::LoadKind::Added, [&] { return session::AddData(window_.Work(), names); });
}

void FileCommands::AddNewChannel() {
  QStringList files =
      window_.Ask().ChooseFilesToOpen({QString(), NewChannelFilter, 1, LastOpenName()}, false);
  if (files.isEmpty()) return;
  const std::string name = LocalName(files.front());
  Load(session::LoadKind::Added, [&] { return session::AddNewChannel(window_.Work(), name); });
}

void FileCommands::AddFig() {
  Workspace& work = window_.Work();
  window_.ClearPicture();
  ResetComparison();
  if (work.Document.LoaderShowsDialog) {
    QStringList files = window_.Ask().ChooseFilesToOpen(
        {QString(), DataOpenFilter, DataOpenFilterIndex, LastOpenName()}, true);
    if (files.isEmpty()) {
      // The cleared picture comes back as it was.
      if (work.DataLoaded) window_.Redraw();
      return;
    }
    OpenFiles(LocalNames(files), session::LoadKind::Fresh);
    return;
  }
  Load(session::LoadKind::Added, [&] { return session::AddFig(work); });
}

bool FileCommands::WriteTableWithDialog() {
  Workspace& work = window_.Work();
  std::optional<QString> chosen =
      window_.Ask().ChooseFileToSave({QString(), DataSaveFilter, 1, LastOpenName()});
  session::SaveRequest request;
  request.FirstRow = work.Write.SaveFirstRow;
  request.LastRow = work.Write.SaveLastRow;
  request.CurrentChannelOnly = work.Write.SaveCurrentChannelOnly;
  request.Channel = work.View.CursorChannel;
  work.Write.SaveCurrentChannelOnly = false;  // it lasts one write, written or not
  if (!chosen) return false;
  request.File = LocalName(*chosen);
  window_.Present(session::SaveTable(work, request));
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
  window_.Present(session::SaveSeparateFiles(window_.Work()));
  window_.SetChecked(ActionId::SaveSeparateFiles, false);
}

void FileCommands::SaveDataAsSettings() {
  const SaveDataSettingsDialog::Outcome outcome = window_.SaveDataSettings().Ask();
  window_.Present(session::SaveDataSettings(window_.Work(), outcome.Token, outcome.Confirmed));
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
  window_.Present(session::OpenWeightsFile(window_.Work(), LocalName(files.front())));
}

void FileCommands::SaveIniFile() {
  Workspace& work = window_.Work();
  std::optional<QString> chosen =
      window_.Ask().ChooseFileToSave({QString(), IniFilter, 1, LastOpenName()});
  if (!chosen) return;
  window_.Present(session::SaveWeights(work, LocalName(*chosen)));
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
