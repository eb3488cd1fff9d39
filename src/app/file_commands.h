#pragma once
// The commands of the File menu (and "Add new channel" of the Color menu, which is a load):
// they ask for file names through the Prompter, run the load and save operations, and present
// their outcomes.
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "app/approximation_commands.h"
#include "app/command_context.h"
#include "app/document_preload.h"
#include "app/reduction_commands.h"
#include "session/files.h"

namespace zet::app {

// The file filters of the dialogs, in the pairs form the Prompter takes.
inline constexpr const char* DataOpenFilter =
    "Dat File (*.dat)|*.dat|Txt File(*.txt)|*.txt|line file|*.lin|"
    "Tables (*.csv *.tsv)|*.csv;*.tsv|FITS light curves|*.fits;*.fit;*.fts|all files|*.*";
inline constexpr int DataOpenFilterIndex = 6;
inline constexpr const char* NewChannelFilter = "dat|*.dat|line file|*.lin|all files|*.*";
inline constexpr const char* DataSaveFilter = "data|*.dat";
inline constexpr const char* AavsoSaveFilter = "AAVSO report|*.txt";
inline constexpr const char* IniFilter = "ini|*.ini";
inline constexpr const char* PictureOpenFilter =
    "All pictures|*.bmp;*.jpg;*.jpeg;*.png|Bitmaps (*.bmp)|*.bmp|JPEG Image File|*.jpg;*.jpeg|"
    "PNG|*.png|all files|*.*";
inline constexpr const char* PictureSaveFilter = "Bitmaps (*.bmp)|*.bmp";

class FileCommands {
 public:
  FileCommands(CommandContext& context, ReductionCommands& reduction,
               ApproximationCommands& approximation)
      : context_(context),
        work_(context.Work()),
        reduction_(reduction),
        approximation_(approximation) {}

  void Open(bool fromToolButton);
  void Reload();
  // "reLoad" once the data question was answered.
  void LoadDocumentAgain();
  void AddData();
  // "Import choices...": how Open, reLoad, Add Data and Add Fig read files from elsewhere.
  void ImportChoices();
  // "Time scale...": what the loaded table's times are.
  void TimeScale();
  void AddFig();
  void AddNewChannel();
  // The first program parameter, opened once at the first activation; its reading may start
  // at once, before the window is shown.
  void PreloadCommandLineFile(const QString& fileName);
  void OpenCommandLineFile(const QString& fileName);
  // A file the program wrote becomes the document, as if it alone had been chosen to open.
  void OpenGeneratedFile(const std::string& fileName);

  // True when the table was written; false when the dialog was cancelled.
  bool SaveDataAs();
  // "Save AAVSO Report As": the cursor channel in the AAVSO Extended Format.
  void SaveAavsoReport();
  bool SaveVisibleDataAs();
  bool SaveCurrentChannel();
  void SaveSeparateFiles();
  void SaveDataAsSettings();

  void OpenImage();
  void OpenIniFile();
  void SaveIniFile();

  // "E&xit": at once when the picture is saved, else the picture question; then the data
  // question while the data have unsaved changes.
  void Exit();
  // Whether the data differ from what was last loaded or saved whole.
  bool DataUnsaved() const;
  // "Save change in file?": Yes saves as "&Save Data As" does. True when the program may end:
  // No, or Yes and the data were written.
  // `text` names what drops the data: the exit, or the command that loads another table.
  bool AskToSaveData(const QString& text = "Exit from ZET");
  // True when the program may end or a new table replace this one: no unsaved data, or the
  // data question allows it.
  bool MayEnd(const QString& text = "Exit from ZET");

 private:
  bool WriteTableWithDialog();
  void ResetComparison();
  // Runs a load; a file error still shows what was read before it goes on to the caller.
  void Load(session::LoadKind kind, const std::function<session::Outcome()>& load);
  // A load's outcome: the menu switches a fresh document resets, the load report after the
  // picture.
  void Show(session::Outcome outcome, session::LoadKind kind);
  void OpenFiles(const std::vector<std::string>& names, session::LoadKind kind);
  QString LastOpenName() const;

  CommandContext& context_;
  Workspace& work_;
  ReductionCommands& reduction_;
  ApproximationCommands& approximation_;
  DocumentPreload preload_;
};

// A file name chosen in a dialog as the lower layers take it, and back.
std::string LocalName(const QString& name);
QString DisplayName(const std::string& name);

}  // namespace zet::app
