#include "session/files.h"

#include <algorithm>
#include <filesystem>

#include "base/errors.h"
#include "base/number_text.h"
#include "base/replacing_file.h"
#include "formats/csv_writer.h"
#include "formats/ecsv_writer.h"
#include "formats/fits_writer.h"
#include "formats/import.h"
#include "reduction/comparison_solution.h"
#include "session/phase.h"
#include "table/data_file_writer.h"
#include "table/table_digest.h"
#include "table/weights_file.h"
#include "view/scaling.h"
#include "view/view_changes.h"

namespace zet::session {

namespace {

// Runs a loader; after a file error the rows read before it are taken as a load, then the error
// goes on to the caller.
template <typename Loader>
Outcome Load(Workspace& work, LoadKind kind, Loader loader) {
  table::LoadResult result;
  try {
    result = loader();
  } catch (const base::IoError&) {
    table::LoadResult partial;
    partial.Loaded = work.Table.RowCount > 0;
    if (partial.Loaded)
      FinishLoad(work, partial, kind);
    else
      work.DataLoaded = false;  // nothing is left to show or to act on
    throw;
  }
  return FinishLoad(work, result, kind);
}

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

// The zet.ini of the last Open, as the fit and the periodogram use: a Save As into another
// folder must not bring in that folder's settings.
std::string SettingsFileOf(const Workspace& work) {
  return work.Document.SessionSettingsFile.empty() ? table::SettingsPathOf(std::string())
                                                   : work.Document.SessionSettingsFile;
}

// A table for another program: one file, the name as chosen, nothing merged or appended.
Outcome WriteForeignTable(const table::ObservationTable& table, formats::TableFormat format,
                          const table::DocumentState& document, const SaveRequest& save) {
  table::RefuseLoadedFile(save.File, document.LoadedFiles);
  std::vector<int> channels;
  if (save.CurrentChannelOnly)
    channels.push_back(save.Channel);
  else
    for (int c = 1; c <= std::min(table.ShownChannels, table.ChannelCount); ++c)
      channels.push_back(c);
  const formats::ExportTable columns =
      formats::ExportTableOf(table, save.FirstRow, save.LastRow, channels, save.Fold);
  base::ReplacingFile file(save.File);
  file.Write(format == formats::TableFormat::Ecsv  ? formats::EcsvText(table, columns)
             : format == formats::TableFormat::Csv ? formats::CsvText(table, columns)
                                                   : formats::FitsBytes(table, columns));
  file.Commit();
  Outcome outcome;
  table::WriteRequest covered;
  covered.SaveFirstRow = save.FirstRow;
  covered.SaveLastRow = save.LastRow;
  if (!save.CurrentChannelOnly && ChannelsLeftOut(table, covered) > 0)
    outcome.Messages.push_back(std::to_string(channels.size()) + " of " +
                               std::to_string(table.ChannelCount) +
                               " channels written (the shown channels)");
  outcome.FilesWritten = {save.File};
  return outcome;
}

// A ".dat" that looks like a delimited table was read by the data-file grammar, as the import
// choices say; the load report tells how to read it otherwise.
Outcome NoteDelimitedDat(const Workspace& work, const std::vector<std::string>& files,
                         Outcome outcome) {
  if (work.Import.Delimited) return outcome;
  for (const std::string& file : files)
    if (formats::LooksDelimitedDat(file))
      outcome.Notes.push_back(file +
                              ": a table of names and fields separated by commas or semicolons, "
                              "read as a data file; \"Import choices...\" reads it as a table");
  return outcome;
}

}  // namespace

Outcome FinishLoad(Workspace& work, const table::LoadResult& result, LoadKind kind) {
  Outcome outcome;
  if (!result.Loaded) return outcome;
  // Added rows and channels are an edit the window journals; a document read afresh starts anew.
  if (kind != LoadKind::Added) ClearJournal(work.Journal);
  table::ObservationTable& table = work.Table;
  work.DataLoaded = work.Document.Opened || table.RowCount > 0;
  if (kind == LoadKind::Added) {
    // Added rows or channels: the window spans the data again, every channel is shown.
    if (table.RowCount >= 1) {
      work.View.TimeStart = table.Time[1];
      work.View.TimeEnd = table.Time[table.RowCount];
    }
    work.View.ShownChannelLimit = table.ChannelCount;
    table.ShownChannels = table.ChannelCount;
  } else {
    // A document read afresh is what its files hold: nothing to save yet.
    work.SavedDataDigest = table::DataDigest(table, work.Threads);
    // The view's ranges are taken on the workspace's threads, in the shell as in the window.
    work.View.Threads = work.Threads;
    view::ViewAfterLoad(work.View, table);
  }
  if (kind == LoadKind::FreshFromMenu) table.ErrorPairsOn = false;
  for (const std::string& read : result.Report.Read) outcome.Notes.push_back(read);
  if (!result.Report.Empty()) outcome.Notes.push_back(result.Report.Text());
  outcome.Add(Data | Channels | View);
  return outcome;
}

Outcome Open(Workspace& work, const std::vector<std::string>& files, LoadKind kind) {
  return NoteDelimitedDat(work, files, Load(work, kind, [&] {
                            return table::OpenDocument(work.Table, work.Document, work.Settings,
                                                       files, true, work.Threads);
                          }));
}

Outcome OpenCommandLine(Workspace& work, const std::string& file,
                        const std::function<table::LoadResult()>& preloaded) {
  work.Document.DocumentFiles.clear();
  work.DialogStart = file;
  work.CommandLineDone = true;
  const std::vector<std::string> files{file};
  return Load(work, LoadKind::Fresh, [&] {
    return preloaded ? preloaded()
                     : table::OpenDocument(work.Table, work.Document, work.Settings, files, false,
                                           work.Threads);
  });
}

Outcome Reload(Workspace& work) {
  return Load(work, LoadKind::Fresh, [&] {
    return table::ReloadDocument(work.Table, work.Document, work.Settings, work.Threads);
  });
}

Outcome AddData(Workspace& work, const std::vector<std::string>& files) {
  return NoteDelimitedDat(work, files, Load(work, LoadKind::Added, [&] {
                            return table::AddData(work.Table, work.Document, files, work.Threads);
                          }));
}

Outcome AddNewChannel(Workspace& work, const std::string& file) {
  return Load(work, LoadKind::Added,
              [&] { return table::AddNewChannel(work.Table, work.Document, file, work.Threads); });
}

Outcome AddFig(Workspace& work) {
  if (work.Document.DocumentFiles.empty()) return {};
  work.View.LastShiftForward = false;
  return Load(work, LoadKind::Added,
              [&] { return table::AddFigureChannels(work.Table, work.Document, work.Threads); });
}

Outcome WriteTable(table::ObservationTable& table, const table::SessionSettings& settings,
                   const table::DocumentState& document, const SaveRequest& save,
                   base::Parallelism threads) {
  const formats::TableFormat format = save.Format.value_or(formats::TableFormatOfName(save.File));
  if (format != formats::TableFormat::Dat) return WriteForeignTable(table, format, document, save);
  table::WriteRequest request;
  request.SaveFirstRow = save.FirstRow;
  request.SaveLastRow = save.LastRow;
  request.SaveCurrentChannelOnly = save.CurrentChannelOnly;
  request.CursorChannel = save.Channel;
  request.DeletedPointToken = save.Token.empty() ? settings.DeletedPointToken : save.Token;
  request.LoadedFiles = document.LoadedFiles;
  request.Threads = threads;
  request.ExtensionOnlyWhenNone = save.NameAsGiven;
  const int rowsBefore = table.RowCount;
  const int channelsLeftOut = save.CurrentChannelOnly ? 0 : ChannelsLeftOut(table, request);
  const std::string written = table::WriteTable(table, save.File, request);
  Outcome outcome;
  // The writer merges equal times; the view must not point past the rows that are left.
  if (table.RowCount != rowsBefore) outcome.Add(Data);
  if (channelsLeftOut > 0) {
    const int shown = std::min(table.ShownChannels, table.ChannelCount);
    outcome.Messages.push_back(std::to_string(shown) + " of " + std::to_string(table.ChannelCount) +
                               " channels written (the shown channels)");
  }
  outcome.FilesWritten = {written, written + ".log", written + ".lov"};
  return outcome;
}

Outcome SaveTable(Workspace& work, const SaveRequest& request) {
  SaveRequest save = request;
  if (work.View.PhaseCurveOn && !save.Fold)
    save.Fold = FoldOf(analysis::PhaseElementsOf(work.Settings.LightElements));
  const int rowsBefore = work.Table.RowCount;
  Outcome outcome = WriteTable(work.Table, work.Settings, work.Document, save, work.Threads);
  // A table for another program is an export: the document stays the data file it was.
  if (save.Format.value_or(formats::TableFormatOfName(save.File)) != formats::TableFormat::Dat)
    return outcome;
  work.Document.DocumentPath = outcome.FilesWritten.front();
  // Only a write of every row and every channel holding data saves the data as they are.
  const bool everyChannel = !save.CurrentChannelOnly && outcome.Messages.empty();
  if (everyChannel && save.FirstRow <= 1 && save.LastRow >= rowsBefore)
    work.SavedDataDigest = table::DataDigest(work.Table, work.Threads);
  return outcome;
}

std::pair<int, int> RowsWithin(const table::ObservationTable& table, base::Real start,
                               base::Real end) {
  // The rows are sorted by time: the window is one run of rows, possibly none.
  int first = 1, last = table.RowCount;
  while (first <= table.RowCount && table.Time[first] < start) ++first;
  while (last >= 1 && table.Time[last] > end) --last;
  return {first, last};
}

Outcome SaveSeparateFiles(const Workspace& work) {
  Outcome outcome;
  outcome.FilesWritten = table::WriteSeparateFiles(work.Table, work.Document.LoadedFiles);
  return outcome;
}

Outcome SaveDataSettings(Workspace& work, const std::optional<std::string>& token, bool confirmed) {
  const std::string settingsFile = SettingsFileOf(work);
  Outcome outcome;
  if (token) work.Settings.DeletedPointToken = *token;
  if (confirmed) {
    table::saveini(settingsFile, work.Settings);
    outcome.FilesWritten.push_back(settingsFile);
  } else {
    table::loadini(settingsFile, work.Settings);
  }
  outcome.Add(Settings);
  return outcome;
}

std::string RecoveryFileName(const table::DocumentState& document) {
  if (document.DocumentPath.empty()) return "zet.recovered.dat";
  std::filesystem::path path(document.DocumentPath);
  path.replace_extension();
  return path.string() + ".recovered.dat";
}

Outcome SaveRecovery(Workspace& work) {
  SaveRequest request(RecoveryFileName(work.Document));
  request.LastRow = work.Table.RowCount;
  return SaveTable(work, request);
}

Outcome SaveWeights(const Workspace& work, const std::string& file) {
  table::RefuseLoadedFile(table::WeightsFileName(file), work.Document.LoadedFiles);
  const std::string written = table::WriteWeightsFile(
      file, reduction::WeightsTableOf(work.Comparison, work.Table, work.Settings.Comparison));
  Outcome outcome;
  outcome.FilesWritten.push_back(written);
  return outcome;
}

Outcome Info(Workspace& work, const std::vector<std::string>& files) {
  const table::ObservationTable& table = work.Table;
  const table::LoadResult result =
      table::OpenDocument(work.Table, work.Document, work.Settings, files, true, work.Threads);
  std::string text = "files:";
  for (const std::string& file : files) text += " " + file;
  text += "\nrows: " + std::to_string(table.RowCount) +
          "\nchannels: " + std::to_string(table.ChannelCount) + "\n";
  if (table.RowCount > 0)
    text += "time: " + base::GeneralText(result.FirstTime) + " .. " +
            base::GeneralText(result.LastTime) + "\n";
  // The system's own files do not say; their report stays as it was.
  if (table.Times.Known()) text += "time scale: " + table::TimeScaleText(table.Times) + "\n";
  for (int c = 1; c <= table.ChannelCount; ++c) {
    long long present = 0;
    const auto& flags = table.Channels[c].PointFlag;
    for (int r = 1; r <= table.RowCount; ++r) present += flags[r] != 0;
    text += "channel " + std::to_string(c) + ": " + table.Caption(c) + "  present " +
            std::to_string(present) + "  absent " + std::to_string(table.RowCount - present) +
            (table.ChannelMark[c] ? "  marked" : "") + "\n";
  }
  for (const std::string& read : result.Report.Read) text += "read: " + read + "\n";
  text += "left out: ";
  if (result.Report.Empty())
    text += "nothing";
  else
    text += "\n" + result.Report.Text();
  Outcome outcome;
  outcome.Messages.push_back(std::move(text));
  return outcome;
}

}  // namespace zet::session
