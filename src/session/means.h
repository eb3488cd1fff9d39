#pragma once
// The means of the Analysis menu as operations: "save histogram", "save line", "&Nightly mean",
// "Channel Mean" and "geometric mean". The window and zet-batch build the same requests through
// the same field rules and run the same functions.
#include <string>
#include <variant>

#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

// The running means' group size and interval as typed (a dialog's fields or `--running G I`),
// through the dialog's rule: the interval is rounded to double precision as the dialog shows it.
std::variant<analysis::RunningMeanAccepted, std::string> RunningMeansRequestOf(
    const std::string& points, const std::string& interval, char decimalPoint);

// "save histogram" of channel 1 with the workspace's running-mean settings, to `file`.
Outcome SaveRunningMeans(const Workspace& work, const std::string& file);
// "save line" of channel 1 with the workspace's line-interval count, to `file`.
Outcome SaveLineIntervals(const Workspace& work, const std::string& file);
// "&Nightly mean" of `channel`, the night files named by the filter answer as typed.
Outcome SaveNightlyMeans(const Workspace& work, int channel, const std::string& filterAnswer);
// "Channel Mean": to `file`, or beside the document when it is empty.
Outcome SaveChannelMeans(const Workspace& work, const std::string& file);
// "geometric mean": two channels added to the table.
Outcome AddGeometricMean(Workspace& work);

}  // namespace zet::session
