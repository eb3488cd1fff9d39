#pragma once
// The refinement of the fit's periods as operations: the fit's boxes "Period N corrections" (the
// window, before each fit) and zet-batch "refine", both through the same refinement and report.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/fit_settings.h"
#include "analysis/period_correction.h"
#include "analysis/period_resampling.h"
#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

inline constexpr const char* PeriodCorrectionsFile = "periods_corrections.info";

struct PeriodCorrection {
  // Notes: the periods not refined; FilesWritten: the report. Settings when a period changed.
  session::Outcome Outcome;
  analysis::PeriodCorrectionResult Result;
  analysis::PeriodResampling Resampling;
  int Refined = 0;
};

// The checked periods of the workspace's fit refined on channel 1 (their frequencies replaced),
// and "periods_corrections.info" written in `folder` (empty: the current folder). With
// work.CorrectionRefits asking for refits, their errors follow the refinement's lines in the
// report, on work.Threads.
PeriodCorrection CorrectFitPeriods(Workspace& work, const std::string& folder);

// zet-batch "refine": the periods of `Model` with their harmonics, refined as the fit's boxes
// refine them.
struct RefineRequest {
  analysis::FitSettings Model;  // periods, harmonics, boxes and trend
  bool DegreeGiven = false;     // else the trend of the document's "zet.ini" when it has one
  bool UseSigma = false;        // the even channels are the errors of the odd ones
  std::string Folder;
  analysis::PeriodResamplingRequest Resampling;  // becomes the workspace's CorrectionRefits
};
// zet-batch's flags as typed: one to three periods, their harmonics once for all or once for each
// (default 1), the trend when given. A refusal names the flag, as the shell's usage errors do.
std::variant<RefineRequest, std::string> RefineRequestOf(const std::vector<std::string>& periods,
                                                         const std::vector<std::string>& harmonics,
                                                         const std::optional<std::string>& degree);

// As CorrectFitPeriods, with Messages: "period p = P +- sigma" and the refinement's values for
// each refined period, the refits' errors when asked, then "passes: N".
PeriodCorrection RefinePeriods(Workspace& work, const RefineRequest& request);

}  // namespace zet::session
