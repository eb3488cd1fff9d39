#pragma once
// The options of the fit's model, shared by every sub-command that fits as "Polynomial" does.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "analysis/fit_settings.h"
#include "cli/arguments.h"
#include "table/document.h"
#include "table/settings_file.h"

namespace zet::cli {

// The lines of the help texts that describe these options.
extern const char* const FitModelOptionsHelp;

struct FitModelOptions {
  std::optional<std::string> Degree;
  std::vector<std::string> Periods;
  std::vector<std::string> Harmonics;
  bool Symmetric = false;
  bool NoMeanTime = false;
  bool RoundMeanTime = false;

  bool Given() const {
    return Degree || !Periods.empty() || Symmetric || NoMeanTime || RoundMeanTime;
  }
};

// --degree, --period, --harmonics, --symmetric, --no-mean-time, --round-mean-time; throws
// UsageError on more than three periods or harmonics that do not pair with them.
FitModelOptions TakeFitModelOptions(Arguments& arguments);

// The model the options give on top of `current`, the model in force (zet.ini's, as the
// session took it). Throws UsageError on a model the dialog refuses.
analysis::FitSettings FitSettingsOf(const FitModelOptions& options,
                                    const analysis::FitSettings& current);
// The same on top of the model of "zet.ini" beside the document (the dialog's defaults without
// one), for a command that keeps no workspace; the load notes go to `err`.
analysis::FitSettings FitSettingsOf(const FitModelOptions& options,
                                    const table::DocumentState& document,
                                    const table::SessionSettings& session, std::ostream& err);

}  // namespace zet::cli
