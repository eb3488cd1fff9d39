#pragma once
// The main fit of the Approximation menu as operations: "Polynomial", the key P, the reports
// "koef.info" and "aproxy.dat", de-trending. The window and zet-batch build the model through
// the same check (analysis::FitModelOf, where the dialog's parse ends) and run these functions,
// so a fit set on either path is the model zet.ini keeps.
#include <array>
#include <string>
#include <vector>

#include "session/outcome.h"
#include "session/refine.h"
#include "session/workspace.h"

namespace zet::session {

// The fixed names of the fit's files in the output folder.
inline constexpr const char* CoefficientReportFile = "koef.info";
inline constexpr const char* ApproximationFile = "aproxy.dat";

// The fit and periodogram numbers of zet.ini taken into their records when it was read since
// they were last taken; a value the dialogs would refuse keeps the record's and is a note.
struct AnalysisSettingsTaken {
  bool Fit = false;
  bool Periodogram = false;
  std::vector<std::string> Notes;
};
AnalysisSettingsTaken TakeAnalysisSettings(Workspace& work);
// A fresh session that read a zet.ini (zet-batch) takes its fit numbers whatever they are, also
// those equal to an empty file's.
AnalysisSettingsTaken TakeReadAnalysisSettings(Workspace& work);
// Both records into the settings and into zet.ini beside the document (none: only the settings).
void StoreAnalysisSettings(Workspace& work);

// The channels the fit covers: every shown channel with "for all channels", else channel 1.
int FitChannels(const Workspace& work);

struct FitRun {
  Outcome Result;
  // The periods the checked "Period N corrections" refined: the dialog shows them.
  std::array<bool, 3> PeriodRefined{};
};
// The fit with the model in force, while it is shown: RunFit on the rows and channels of the
// settings, after the period correction of the checked boxes (its report in `folder`). Without
// one fitted channel the fit is no longer shown. The channels not fitted and the periods not
// refined are notes.
FitRun RunMainFit(Workspace& work, const std::string& folder);
// The fit of `model` shown and run; zet.ini is left as it is (a picture's fit).
FitRun ShowFit(Workspace& work, const analysis::FitSettings& model, const std::string& folder);
// "Polynomial" confirmed with `model`: zet.ini keeps it, the fit is shown and run.
FitRun SetFit(Workspace& work, const analysis::FitSettings& model, const std::string& folder);
// The tool button "Approximation": the view located on the rows in its window and the fit run;
// the picture is not drawn again until the next command, and is no longer the one saved.
FitRun LocateAndFit(Workspace& work, const std::string& folder);
// "Polynomial" while the fit is shown: hidden.
Outcome HideFit(Workspace& work);
// Key P: zet.ini's model taken, the fit shown or hidden, and run.
FitRun ToggleFit(Workspace& work, const std::string& folder);

// When a fit is reported: only while it is shown (the window), or after any run, also one
// that fitted no channel (the shell names those channels in the report).
enum class ReportWhen { Shown, AnyRun };
// Key K: "koef.info" in `folder`.
Outcome WriteFitReport(const Workspace& work, const std::string& folder,
                       ReportWhen when = ReportWhen::Shown);
// "save approximation" and "save original data+approximation" to `file`, or to "aproxy.dat" in
// the current folder when it is empty.
Outcome SaveApproximation(const Workspace& work, const std::string& file);
Outcome SaveDataAndApproximation(const Workspace& work, const std::string& file);
// `zet-batch fit`: "koef.info" in `folder` after any run and, when a channel was fitted, the
// approximation to `approximation` (not empty), the two replacing their predecessors together.
Outcome WriteFitReportAndApproximation(const Workspace& work, const std::string& folder,
                                       const std::string& approximation);

// "de-trending" (the whole fit subtracted) and "de-trending polynomial" (its trend only).
Outcome Detrend(Workspace& work, bool trendOnly);

// "Phase 0..2": the check mark toggled; with data loaded the view shows the range it gives.
Outcome TogglePhase0To2(Workspace& work);

}  // namespace zet::session
