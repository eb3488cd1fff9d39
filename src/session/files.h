#pragma once
// The loads and saves of the File menu as operations ("&Open" and the command-line file,
// "reLoad", "Add Data", "Add new channel", "Add Fig"; the save forms of the table and of the
// settings beside it), and the report of `zet-batch info`. A load leaves the workspace as the
// window shows a fresh or a grown table; its report of what it left out is one note.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formats/table_export.h"
#include "session/outcome.h"
#include "session/workspace.h"
#include "table/document.h"

namespace zet::session {

// How the workspace takes what a loader read: a fresh document, the same from the File menu's
// "&Open" (which also ends the value and error pairs), or rows or channels added to the table.
enum class LoadKind { Fresh, FreshFromMenu, Added };

// The workspace after a loader, for the loads below and for a load read ahead of time.
Outcome FinishLoad(Workspace& work, const table::LoadResult& result, LoadKind kind);

// A file error throws base::IoError; the rows read before it stay, and the workspace shows them.
Outcome Open(Workspace& work, const std::vector<std::string>& files, LoadKind kind);
// The program parameter: neither resets the table nor sets the dialog switch. `preloaded`, when
// set, hands over what a read of the file started ahead of time gave.
Outcome OpenCommandLine(Workspace& work, const std::string& file,
                        const std::function<table::LoadResult()>& preloaded = {});
Outcome Reload(Workspace& work);
Outcome AddData(Workspace& work, const std::vector<std::string>& files);
Outcome AddNewChannel(Workspace& work, const std::string& file);
// "Add Fig" while the dialog switch is clear: the document's files again as further channels.
Outcome AddFig(Workspace& work);

struct SaveRequest {
  // Every row and every shown channel to `file`.
  explicit SaveRequest(std::string file = {}) : File(std::move(file)) {}

  std::string File;  // as chosen; ".dat" is appended unless it ends in "dat" or "DAT"
  int FirstRow = 1;
  int LastRow = base::MaxRows;  // lowered to RowCount
  bool CurrentChannelOnly = false;
  int Channel = 1;  // the channel written alone
  // What an absent cell is written as; empty: the settings' token.
  std::string Token;
  // ECSV, CSV or FITS in place of the data file; unset: as the name ends (".ecsv", ".csv").
  std::optional<formats::TableFormat> Format;
  // zet-batch's "-o": ".dat" only for a name without an extension (table::NameWithExtension).
  bool NameAsGiven = false;
  // The table holds the phases of these elements: ECSV, CSV and FITS write the phase and the
  // real time. "&Save Data As" sets it in the phase curve.
  std::optional<formats::PhaseFold> Fold;
};

// The one table write of every save form and of zet-batch's commands that end with a table: the
// table, its ".log" and ".lov", the three names in FilesWritten; or the one ECSV, CSV or FITS
// file under the name as chosen, times and values with every digit the table holds. A file of the
// document is replaced only when the chosen name is exactly that file. The message tells the
// channels past the shown ones that were left out. The rows are formatted and written on up to
// `threads` threads.
Outcome WriteTable(table::ObservationTable& table, const table::SessionSettings& settings,
                   const table::DocumentState& document, const SaveRequest& request,
                   base::Parallelism threads);
// "&Save Data As" and its forms on the workspace: the file becomes the document path, and a
// write of every row and every channel holding data marks the data saved. In the phase curve the
// light elements in force are the fold's.
Outcome SaveTable(Workspace& work, const SaveRequest& request);
// Where the data go when the window vanishes unasked: beside the document, its name without
// the extension followed by ".recovered.dat"; "zet.recovered.dat" without a document.
std::string RecoveryFileName(const table::DocumentState& document);
// The whole table written there, as "&Save Data As" writes it.
Outcome SaveRecovery(Workspace& work);
// The rows whose times lie in [start, end]: first > last when there is none.
std::pair<int, int> RowsWithin(const table::ObservationTable& table, base::Real start,
                               base::Real end);
// "Save in separate files": one file per channel, named from its caption.
Outcome SaveSeparateFiles(const Workspace& work);
// "Save Data As Settings": the token chosen is in force at once; the settings file of the last
// Open is written when the dialog was confirmed, read again when not.
Outcome SaveDataSettings(Workspace& work, const std::optional<std::string>& token, bool confirmed);
// "Save ini File": the weights of the comparison star.
Outcome SaveWeights(const Workspace& work, const std::string& file);

// `zet-batch info`: the files loaded as "&Open" loads them; the counts, the time range, every
// channel's caption with its present and absent cells, what the load left out. One message.
Outcome Info(Workspace& work, const std::vector<std::string>& files);

}  // namespace zet::session
