#pragma once
// The extremum timings as operations: the local fits of "Choose best local fit" and "for all
// extrema" (zet-batch "extrema"), and "search extremum" (zet-batch "extrema --search").
#include <optional>
#include <string>
#include <vector>

#include "analysis/extrema.h"
#include "analysis/extremum_search.h"
#include "base/thread_pool.h"
#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

// The fixed names of the search's files in the output folder.
inline constexpr const char* SearchMaximaFile = "max3.dat";
inline constexpr const char* SearchMinimaFile = "min3.dat";
inline constexpr const char* SearchCleanMaximaFile = "max3cline.dat";
inline constexpr const char* SearchCleanMinimaFile = "min3cline.dat";

// The data file the local fits name their files after: the first of the document's files.
std::string ExtremaDataFile(const Workspace& work);

// The intervals of the point-list file `file` (empty: the one beside the data file); refused
// when it cannot be read. A list of pairs of times gives the rows of each pair, with notes of
// its form and of the windows with too few points, which are left out.
struct ExtremumIntervals {
  Outcome Result;
  std::string File;
  analysis::IntervalList List;
};
ExtremumIntervals ReadIntervals(const Workspace& work, const std::string& file);

// The light elements of the dialog's epoch and period fields over those in force; fields that
// parse are kept in the settings and zet.ini.
analysis::PhaseElements TakeTypedElements(Workspace& work, const std::string& epoch,
                                          const std::string& period);

struct LocalFitRun {
  Outcome Result;
  std::vector<std::string> Lines;  // the table lines of the dialog and the shell
  int Timed = 0;                   // intervals with a timed extremum
};
// The local fits of one interval (a step of the dialog, "Refit"): the view shows its rows, the
// best fit is left shown and its extremum marked; with "write to file" its record is appended
// to the ".ext" file of the data file.
LocalFitRun TimeExtremum(Workspace& work, const analysis::LocalFitRequest& request);
// "for all extrema": with "write to file" the header, then every interval of `intervals` as
// TimeExtremum times it, each interval's lines followed by an empty one.
LocalFitRun TimeAllExtrema(Workspace& work, const std::vector<analysis::RowRange>& intervals,
                           analysis::LocalFitRequest request);

// "search extremum" of channel 1 on the workspace's threads: its four files in `folder`.
// Nothing written when `progress` cancelled it.
struct SearchRun {
  Outcome Result;
  std::optional<analysis::SearchOutcome> Found;
};
SearchRun SearchExtremum(const Workspace& work, const std::string& folder,
                         const analysis::SearchProgress& progress = {},
                         int bandWindows = analysis::SearchBandWindows);

}  // namespace zet::session
