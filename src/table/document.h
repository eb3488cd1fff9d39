#pragma once
// The document state and the load commands (Open, reLoad, Add Data, Add new channel, Add Fig) as
// functions of the file names a dialog returned. The view's part of each command (window edges,
// rescale, redraw, enabling buttons) stays with the caller, which gets the time range here.
#include <functional>
#include <string>
#include <vector>

#include "table/data_file_reader.h"
#include "table/observation_table.h"
#include "table/settings_file.h"

namespace zet::table {

struct DocumentState {
  std::string DocumentPath;                // first file of the last Open
  std::vector<std::string> DocumentFiles;  // the files the last load dialog returned
  std::string PointListPath;               // DocumentPath with its last character replaced by "!"
  std::string SessionSettingsFile;         // the folder of DocumentPath + "zet.ini"
  std::string AddedFileNames;              // " a.dat b.dat" after Add Data
  std::vector<std::string> LoadedFiles;    // every file read into the current table
  bool LoaderShowsDialog = false;          // the dialog switch that Add Fig follows
  bool Opened = false;                     // an Open (or command-line load) happened
  // Reads the files of one load as channels after ShownChannels; empty: each file through the
  // data-file reader. The layer of foreign formats above sets it to choose among its readers.
  std::function<void(ObservationTable&, const std::vector<std::string>&, LoadReport&,
                     base::Parallelism)>
      ChannelReader;
  // Reads one file of Add Data as rows of channels 1..; empty: the data-file reader.
  std::function<void(ObservationTable&, const std::string&, LoadReport&)> RowReader;
};

struct LoadResult {
  LoadReport Report;
  bool Loaded = false;  // false: nothing happened (reLoad before any Open, no files)
  Real FirstTime = 0;   // Time of row 1 and of the last row, for the view's window
  Real LastTime = 0;
};

// Open with the chosen files (the dialog was shown: the table is reset first). `fromDialog` false
// is the command-line load, which neither resets nor sets the dialog switch. Every load sorts the
// rows on up to `threads` threads.
LoadResult OpenDocument(ObservationTable& table, DocumentState& document, SessionSettings& settings,
                        const std::vector<std::string>& files, bool fromDialog,
                        base::Parallelism threads);
LoadResult ReloadDocument(ObservationTable& table, DocumentState& document,
                          SessionSettings& settings, base::Parallelism threads);
LoadResult AddData(ObservationTable& table, DocumentState& document,
                   const std::vector<std::string>& files, base::Parallelism threads);
LoadResult AddNewChannel(ObservationTable& table, DocumentState& document, const std::string& file,
                         base::Parallelism threads);
// Add Fig with the dialog switch clear: DocumentFiles again as further channels.
LoadResult AddFigureChannels(ObservationTable& table, DocumentState& document,
                             base::Parallelism threads);

// The names derived from a document path.
std::string PointListPathOf(const std::string& documentPath);
std::string SettingsPathOf(const std::string& documentPath);

}  // namespace zet::table
