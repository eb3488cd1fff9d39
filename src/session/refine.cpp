#include "session/refine.h"

#include <filesystem>

#include "base/number_text.h"
#include "base/text_file.h"
#include "table/data_file_writer.h"

namespace zet::session {

PeriodCorrection CorrectFitPeriods(Workspace& work, const std::string& folder) {
  PeriodCorrection correction;
  correction.Result = analysis::CorrectPeriods(work.Table, work.Fit, work.Normal);
  const std::string file = folder.empty()
                               ? std::string(PeriodCorrectionsFile)
                               : (std::filesystem::path(folder) / PeriodCorrectionsFile).string();
  table::RefuseLoadedFile(file, work.Document.LoadedFiles);
  base::ReplacingFile report(file);
  for (const std::string& line : analysis::CorrectionReportLines(correction.Result))
    report.WriteLine(line);
  report.Commit();
  correction.Outcome.FilesWritten.push_back(file);
  for (const analysis::PeriodRefinement& period : correction.Result.Periods)
    correction.Refined += period.Refined;
  if (correction.Refined > 0) correction.Outcome.Add(Settings);
  if (!correction.Result.Message.empty())
    correction.Outcome.Notes.push_back(correction.Result.Message);
  return correction;
}

PeriodCorrection RefinePeriods(Workspace& work, const RefineRequest& request) {
  work.Fit = request.Model;
  if (!request.DegreeGiven && base::FileCanBeRead(work.Document.SessionSettingsFile))
    work.Fit.PolynomialDegree = work.Settings.Fit.PolynomialDegree;
  work.Fit.UseSigma = request.UseSigma;
  if (request.UseSigma && !work.Table.ErrorPairsOn) table::ExtractErrorChannels(work.Table);
  PeriodCorrection correction = CorrectFitPeriods(work, request.Folder);
  for (int p = 0; p < 3; ++p) {
    const analysis::PeriodRefinement& period = correction.Result.Periods[p];
    if (!period.Refined) continue;
    correction.Outcome.Messages.push_back(
        "period " + std::to_string(p + 1) + " = " +
        base::GeneralText(analysis::TwoPi / period.AngularFrequency) + " +- " +
        base::GeneralText(period.PeriodError));
    std::string text = analysis::RefinementText(correction.Result, p);
    for (char& ch : text)
      if (ch == '\r') ch = ' ';
    correction.Outcome.Messages.push_back("  " + text);
  }
  correction.Outcome.Messages.push_back("passes: " + std::to_string(correction.Result.Passes));
  return correction;
}

}  // namespace zet::session
