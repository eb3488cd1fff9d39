#include "table/document.h"

#include "base/errors.h"

namespace zet::table {
namespace {

// Needs a sorted table, since row 1 and row RowCount stand for the earliest and latest time. An
// empty table still counts as loaded, with both times left at 0.
void SetTimeRange(const ObservationTable& table, LoadResult& result) {
  result.Loaded = true;
  if (table.RowCount >= 1) {
    result.FirstTime = table.Time[1];
    result.LastTime = table.Time[table.RowCount];
  }
}

void ReadChannels(ObservationTable& table, const DocumentState& document,
                  const std::vector<std::string>& files, LoadReport& report,
                  base::Parallelism threads) {
  if (document.ChannelReader)
    document.ChannelReader(table, files, report, threads);
  else
    for (const std::string& file : files) addchanel(table, file, report, threads);
}

void SortAndMerge(ObservationTable& table, bool merge, base::Parallelism threads) {
  int cursorRow = 1;
  SortByTime(table, cursorRow, threads);
  if (merge) MergeEqualTimes(table);
}

// The loader from the document paths on: settings, optional reset, every file as new channels.
// An IoError of a data file leaves the rows read so far, sorted, and goes to the caller.
void Load(ObservationTable& table, DocumentState& document, SessionSettings& settings,
          const std::vector<std::string>& files, bool reset, base::Parallelism threads,
          LoadResult& result) {
  table.ChannelCaption.clear();
  document.DocumentPath = files.front();
  document.LoadedFiles = files;
  document.PointListPath = PointListPathOf(document.DocumentPath);
  document.SessionSettingsFile = SettingsPathOf(document.DocumentPath);
  document.Opened = true;

  // A damaged settings file must not stop the data: what it held before the fault applies.
  try {
    loadini(document.SessionSettingsFile, settings, &result.Report.Notes);
  } catch (const base::ConversionError& error) {
    // The message names the file and line already.
    result.Report.Notes.push_back(std::string(error.what()) +
                                  "; the settings after it were not read.");
  } catch (const base::IoError& error) {
    result.Report.Notes.push_back(std::string(error.what()) + "; the settings were not read.");
  }
  if (settings.RunningMeans.Interval == 0) {
    settings.RunningMeans.Interval = 0.5;
    settings.RunningMeans.Points = 8;
  }
  if (reset) ResetTable(table);

  try {
    ReadChannels(table, document, files, result.Report, threads);
  } catch (const base::IoError&) {
    SortAndMerge(table, files.size() > 1, threads);
    throw;
  }
  SortAndMerge(table, files.size() > 1, threads);
  SetTimeRange(table, result);
}

}  // namespace

// "star.dat" gives "star.da!".
std::string PointListPathOf(const std::string& documentPath) {
  if (documentPath.empty()) return "!";
  return documentPath.substr(0, documentPath.size() - 1) + "!";
}

// "/data/v1/star.dat" gives "/data/v1/zet.ini"; a path without a slash gives the bare "zet.ini",
// looked up in the working directory.
std::string SettingsPathOf(const std::string& documentPath) {
  std::size_t slash = documentPath.find_last_of('/');
  std::string folder =
      slash == std::string::npos ? std::string() : documentPath.substr(0, slash + 1);
  return folder + "zet.ini";
}

LoadResult OpenDocument(ObservationTable& table, DocumentState& document, SessionSettings& settings,
                        const std::vector<std::string>& files, bool fromDialog,
                        base::Parallelism threads) {
  LoadResult result;
  if (files.empty()) return result;
  settings.Comparison.ComparisonChannel = 2;
  settings.Comparison.ComparisonMagnitude = 0;
  document.DocumentFiles = files;
  if (fromDialog) document.LoaderShowsDialog = true;
  Load(table, document, settings, files, fromDialog, threads, result);
  return result;
}

LoadResult ReloadDocument(ObservationTable& table, DocumentState& document,
                          SessionSettings& settings, base::Parallelism threads) {
  LoadResult result;
  if (!document.Opened || document.DocumentFiles.empty()) return result;
  document.LoaderShowsDialog = false;
  ResetTable(table);
  const std::vector<std::string> files = document.DocumentFiles;
  Load(table, document, settings, files, false, threads, result);
  return result;
}

LoadResult AddData(ObservationTable& table, DocumentState& document,
                   const std::vector<std::string>& files, base::Parallelism threads) {
  LoadResult result;
  if (files.empty()) return result;
  // The open dialog is shared, so the list always holds the files it returned last.
  document.DocumentFiles = files;
  document.AddedFileNames.clear();
  for (const std::string& file : files) document.AddedFileNames += " " + file;
  document.LoadedFiles.insert(document.LoadedFiles.end(), files.begin(), files.end());
  try {
    for (const std::string& file : files) {
      if (document.RowReader)
        document.RowReader(table, file, result.Report);
      else
        ReadRowFile(table, file, result.Report, threads);
    }
  } catch (const base::IoError&) {
    SortAndMerge(table, true, threads);
    throw;
  }
  SortAndMerge(table, true, threads);
  SetTimeRange(table, result);
  return result;
}

LoadResult AddNewChannel(ObservationTable& table, DocumentState& document, const std::string& file,
                         base::Parallelism threads) {
  LoadResult result;
  if (!document.Opened || file.empty()) return result;
  for (int c = table.ShownChannels + 1; c <= MaxChannels; ++c) {
    std::vector<std::uint8_t>& flags = table.Channels[c].PointFlag;
    const int rows = std::min<int>(table.RowCount, static_cast<int>(flags.size()) - 1);
    for (int r = 1; r <= rows; ++r) flags[r] = 0;
  }
  document.LoadedFiles.push_back(file);
  ReadChannels(table, document, {file}, result.Report, threads);
  SortAndMerge(table, true, threads);
  SetTimeRange(table, result);
  return result;
}

LoadResult AddFigureChannels(ObservationTable& table, DocumentState& document,
                             base::Parallelism threads) {
  LoadResult result;
  if (document.DocumentFiles.empty()) return result;
  table.ChannelCaption.clear();
  document.LoadedFiles.insert(document.LoadedFiles.end(), document.DocumentFiles.begin(),
                              document.DocumentFiles.end());
  try {
    ReadChannels(table, document, document.DocumentFiles, result.Report, threads);
  } catch (const base::IoError&) {
    SortAndMerge(table, document.DocumentFiles.size() > 1, threads);
    throw;
  }
  SortAndMerge(table, document.DocumentFiles.size() > 1, threads);
  SetTimeRange(table, result);
  return result;
}

}  // namespace zet::table
