#include "app/file_commands.h"

#include <QFile>
#include <QImage>

#include "app/command_context.h"
#include "app/dialogs.h"
#include "app/dialogs/aavso_dialog.h"
#include "app/dialogs/image_viewer.h"
#include "app/dialogs/import_dialog.h"
#include "app/dialogs/save_data_settings_dialog.h"
#include "app/dialogs/time_scale_dialog.h"
#include "app/long_task.h"
#include "app/plot_picture.h"
#include "app/prompter.h"
#include "base/errors.h"
#include "base/text_file.h"
#include "session/aavso.h"
#include "session/comparison.h"
#include "session/files.h"
#include "session/import_choices.h"
#include "session/journaled.h"
#include "table/table_digest.h"
#include "table/weights_file.h"
#include "view/export_renderer.h"

namespace zet::app {

// Turns a Qt name into the bytes Qt uses for file names; DisplayName is the way back. Names must
// pass through here before they go to the table, weights and picture functions.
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
  if (!work_.Document.DocumentFiles.empty())
    return DisplayName(work_.Document.DocumentFiles.front());
  return DisplayName(work_.DialogStart);
}

void FileCommands::ResetComparison() {
  work_.Settings.Comparison.ComparisonChannel = 2;
  work_.Settings.Comparison.ComparisonMagnitude = 0;
  reduction_.RefreshCaption();
}

void FileCommands::Load(session::LoadKind kind, const std::function<session::Outcome()>& load) {
  session::Outcome outcome;
  try {
    // Added rows and channels can be undone; a document read afresh starts a new journal.
    outcome = kind == session::LoadKind::Added ? session::Journaled(work_, load) : load();
  } catch (const base::IoError&) {
    // The rows read before the failure stay in the table: they are shown, then the failure.
    if (work_.Table.RowCount > 0) {
      Show(Changes(session::Data | session::Channels | session::View), kind);
    } else {
      context_.CleanPicture();
    }
    throw;
  }
  if (outcome.Changed != session::Nothing) Show(outcome, kind);
}

void FileCommands::Show(session::Outcome outcome, session::LoadKind kind) {
  if (kind != session::LoadKind::Added) work_.Switches.SeparateFilesOffered = true;
  // What the load left out, and the numbers of zet.ini that no dialog would accept, after the
  // picture is drawn.
  std::string report;
  std::vector<std::string> notes = std::move(outcome.Notes);
  for (std::string& note : approximation_.TakeSessionSettingsNotes())
    notes.push_back(std::move(note));
  for (const std::string& note : notes) report += (report.empty() ? "" : "\n") + note;
  outcome.Notes.clear();
  if (!report.empty()) context_.ReportAfterDrawing(QString::fromStdString(report));
  context_.Present(outcome);
}

void FileCommands::Open(bool fromToolButton) {
  if (!MayEnd("Open")) return;
  ResetComparison();
  QStringList files = context_.Ask().ChooseFilesToOpen(
      {QString(), DataOpenFilter, DataOpenFilterIndex, LastOpenName()}, true);
  if (files.isEmpty()) return;
  context_.ClearPicture();
  // A new document starts with the captions of a fresh picture.
  view::ResetCaptions(work_.Captions);
  work_.DialogStart = LocalName(files.front());
  OpenFiles(LocalNames(files),
            fromToolButton ? session::LoadKind::Fresh : session::LoadKind::FreshFromMenu);
}

void FileCommands::OpenFiles(const std::vector<std::string>& names, session::LoadKind kind) {
  Load(kind, [&] { return session::Open(work_, names, kind); });
}

void FileCommands::PreloadCommandLineFile(const QString& fileName) {
  preload_.Start(LocalName(fileName), work_.Threads);
}

void FileCommands::OpenCommandLineFile(const QString& fileName) {
  context_.ShowTitle(fileName);
  context_.ClearPicture();
  const std::string name = LocalName(fileName);
  // A preload started from a fresh workspace gives exactly what loading here would.
  std::function<table::LoadResult()> preloaded;
  if (preload_.StartedFor(name) && work_.Table.RowCount == 0)
    preloaded = [&] { return preload_.Take(work_.Table, work_.Document, work_.Settings); };
  Load(session::LoadKind::Fresh, [&] { return session::OpenCommandLine(work_, name, preloaded); });
}

void FileCommands::OpenGeneratedFile(const std::string& fileName) {
  if (!base::FileCanBeRead(fileName)) return;
  context_.ClearPicture();
  OpenFiles({fileName}, session::LoadKind::FreshFromMenu);
}

void FileCommands::Reload() {
  if (MayEnd("reLoad")) LoadDocumentAgain();
}

void FileCommands::LoadDocumentAgain() {
  context_.ClearPicture();
  Load(session::LoadKind::Fresh, [&] { return session::Reload(work_); });
}

void FileCommands::AddData() {
  QStringList files = context_.Ask().ChooseFilesToOpen(
      {QString(), DataOpenFilter, DataOpenFilterIndex, LastOpenName()}, true);
  if (files.isEmpty()) return;
  const std::vector<std::string> names = LocalNames(files);
  Load(session::LoadKind::Added, [&] { return session::AddData(work_, names); });
}

void FileCommands::ImportChoices() {
  const std::optional<formats::ImportRequest> request =
      context_.Dialog().ImportChoices.Ask(work_.Import);
  if (request) context_.Present(session::ChooseImport(work_, *request));
}

void FileCommands::TimeScale() {
  const std::optional<table::TimeScale> scale =
      context_.Dialog().TimeScaleChoice.Ask(work_.Table.Times);
  if (scale) context_.Present(session::SetTimeScale(work_, *scale));
}

void FileCommands::AddNewChannel() {
  QStringList files =
      context_.Ask().ChooseFilesToOpen({QString(), NewChannelFilter, 1, LastOpenName()}, false);
  if (files.isEmpty()) return;
  const std::string name = LocalName(files.front());
  Load(session::LoadKind::Added, [&] { return session::AddNewChannel(work_, name); });
}

void FileCommands::AddFig() {
  context_.ClearPicture();
  ResetComparison();
  if (work_.Document.LoaderShowsDialog) {
    QStringList files = context_.Ask().ChooseFilesToOpen(
        {QString(), DataOpenFilter, DataOpenFilterIndex, LastOpenName()}, true);
    if (files.isEmpty()) {
      // The cleared picture comes back as it was.
      if (work_.DataLoaded) context_.Present(Changes(session::View));
      return;
    }
    OpenFiles(LocalNames(files), session::LoadKind::Fresh);
    return;
  }
  Load(session::LoadKind::Added, [&] { return session::AddFig(work_); });
}

bool FileCommands::WriteTableWithDialog() {
  std::optional<QString> chosen =
      context_.Ask().ChooseFileToSave({QString(), DataSaveFilter, 1, LastOpenName()});
  session::SaveRequest request;
  request.FirstRow = work_.Write.SaveFirstRow;
  request.LastRow = work_.Write.SaveLastRow;
  request.CurrentChannelOnly = work_.Write.SaveCurrentChannelOnly;
  request.Channel = work_.View.CursorChannel;
  work_.Write.SaveCurrentChannelOnly = false;  // it lasts one write, written or not
  if (!chosen) return false;
  request.File = LocalName(*chosen);
  // The writer may merge rows of equal times: undone, they are back as they were.
  context_.Present(session::Journaled(work_, [&] { return session::SaveTable(work_, request); }));
  return true;
}

bool FileCommands::SaveDataAs() {
  work_.Write.SaveFirstRow = 1;
  work_.Write.SaveLastRow = work_.Table.RowCount;
  return WriteTableWithDialog();
}

void FileCommands::SaveAavsoReport() {
  const std::optional<formats::AavsoFieldTexts> texts = context_.Dialog().AavsoReport.Ask();
  if (!texts) return;
  const std::optional<QString> chosen =
      context_.Ask().ChooseFileToSave({QString(), AavsoSaveFilter, 1, LastOpenName()});
  if (!chosen) return;
  const auto request =
      session::AavsoRequestOf(*texts, LocalName(*chosen), work_.View.CursorChannel);
  if (const std::string* refusal = std::get_if<std::string>(&request)) {
    context_.Present(session::Outcome::Refuse(*refusal));
    return;
  }
  context_.Present(session::ExportAavso(work_, std::get<session::AavsoRequest>(request)));
}

bool FileCommands::SaveVisibleDataAs() {
  work_.Write.SaveFirstRow = work_.View.FirstRow;
  work_.Write.SaveLastRow = work_.View.LastRow;
  return WriteTableWithDialog();
}

bool FileCommands::SaveCurrentChannel() {
  work_.Write.SaveFirstRow = 1;
  work_.Write.SaveLastRow = work_.Table.RowCount;
  work_.Write.SaveCurrentChannelOnly = true;
  return WriteTableWithDialog();
}

void FileCommands::SaveSeparateFiles() {
  context_.Present(session::SaveSeparateFiles(work_));
  work_.Switches.SeparateFilesOffered = false;
}

void FileCommands::SaveDataAsSettings() {
  const SaveDataSettingsDialog::Outcome outcome = context_.Dialog().SaveDataSettings.Ask();
  context_.Present(session::SaveDataSettings(work_, outcome.Token, outcome.Confirmed));
}

void FileCommands::OpenImage() {
  QStringList files =
      context_.Ask().ChooseFilesToOpen({QString(), PictureOpenFilter, 1, QString()}, false);
  if (files.isEmpty()) return;
  QImage image(files.front());
  if (image.isNull()) throw base::IoError(LocalName(files.front()), "not a readable picture");
  context_.Dialog().Images.ShowImage(image, files.front());
}

void FileCommands::OpenIniFile() {
  QStringList files = context_.Ask().ChooseFilesToOpen({QString(), IniFilter, 1, QString()}, false);
  if (files.isEmpty()) return;
  context_.Present(session::OpenWeightsFile(work_, LocalName(files.front())));
}

void FileCommands::SaveIniFile() {
  std::optional<QString> chosen =
      context_.Ask().ChooseFileToSave({QString(), IniFilter, 1, LastOpenName(), false});
  if (!chosen) return;
  // The question is about the file written, not the name chosen.
  const QString written = DisplayName(table::WeightsFileName(LocalName(*chosen)));
  if (QFile::exists(written) &&
      context_.Ask().AskYesNoCancel(
          "Save ini File", written + " already exists.\nDo you want to replace it?") != Answer::Yes)
    return;
  context_.Present(session::SaveWeights(work_, LocalName(*chosen)));
}

bool FileCommands::DataUnsaved() const {
  return work_.DataLoaded && table::DataDigest(work_.Table) != work_.SavedDataDigest;
}

bool FileCommands::AskToSaveData(const QString& text) {
  const Answer answer = context_.Ask().AskYesNoCancel("Save change in file?", text);
  if (answer == Answer::Cancel) return false;
  // A cancelled save dialog means nothing was saved: stay rather than lose the data.
  return answer == Answer::No || SaveDataAs();
}

bool FileCommands::MayEnd(const QString& text) {
  return !DataUnsaved() || AskToSaveData(text);
}

void FileCommands::Exit() {
  if (work_.PictureSaved) {
    if (MayEnd()) context_.EndProgram();
    return;
  }
  Answer answer = context_.Ask().AskYesNoCancel(
      QString::fromUtf8("Проверка"), QString::fromUtf8("Сохранить текущий график в файл?"),
      {QString::fromUtf8("Да"), QString::fromUtf8("Нет"), QString::fromUtf8("Отмена")});
  if (answer == Answer::Cancel) return;
  if (answer == Answer::No) {
    if (MayEnd()) context_.EndProgram();
    return;
  }
  std::optional<QString> chosen =
      context_.Ask().ChooseFileToSave({QString(), PictureSaveFilter, 1, QString()});
  // Cancelling the picture dialog saved nothing: the user stays in the program.
  if (!chosen) return;
  view::WritePictureFile(context_.LabelledPicture(), LocalName(*chosen + ".bmp"), "BMP");
  work_.PictureSaved = true;
  if (MayEnd()) context_.EndProgram();
}

}  // namespace zet::app
