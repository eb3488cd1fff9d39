#pragma once
// The frequency search by prewhitening as one operation, for zet-batch "frequencies" and the
// window's dialog alike.
#include <string>
#include <variant>

#include "analysis/prewhitening.h"
#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

struct FrequencyRequest {
  analysis::PrewhiteningSettings Settings;
  int Channel = 1;
  std::string TableFile;     // ".ecsv" or ".csv"; empty: none
  std::string ResidualFile;  // empty: none
  std::string WindowFile;    // the spectral window over the search's grid; empty: none
};

// The fields as typed (shell flags or dialog), the channel among the table's, the output names.
std::variant<FrequencyRequest, std::string> FrequencyRequestOf(
    const analysis::PrewhiteningFields& fields, const std::string& channel, int channelCount,
    const std::string& tableFile, const std::string& residualFile,
    const std::string& windowFile);

// The window's one line of fields: most frequencies, S/N limit, lowest and highest frequency,
// noise box, separated by blanks; fewer words leave the rest at their defaults.
analysis::PrewhiteningFields PrewhiteningFieldsOfLine(const std::string& line);
// The residuals written beside a frequency table: its name without the extension, then
// "_residuals.dat".
std::string ResidualFileOf(const std::string& tableFile);

struct FrequencySearch {
  // Messages: the report as one text; FilesWritten: the table, residuals and window asked.
  session::Outcome Outcome;
  analysis::PrewhiteningResult Result;
};

// The present points of the channel searched; the files replaced together after the check
// against the loaded ones. `progress` may cancel (see analysis::PrewhiteningProgress).
FrequencySearch FindFrequencies(Workspace& work, const FrequencyRequest& request,
                                const analysis::PrewhiteningProgress& progress = {});

}  // namespace zet::session
