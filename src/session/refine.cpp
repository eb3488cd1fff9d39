#include "session/refine.h"

#include "base/decimal_text.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "session/report_file.h"

namespace zet::session {

PeriodCorrection CorrectFitPeriods(Workspace& work, const std::string& folder) {
  PeriodCorrection correction;
  correction.Result = analysis::CorrectPeriods(work.Table, work.Fit, work.Normal);
  correction.Resampling = analysis::ResamplePeriods(work.Table, work.Fit, correction.Result,
                                                    work.CorrectionRefits, work.Threads);
  const std::string file = InFolder(folder, PeriodCorrectionsFile);
  WriteReportFile(file, work.Document.LoadedFiles, [&](const LinePut& put) {
    for (const std::string& line : analysis::CorrectionReportLines(correction.Result)) put(line);
    for (const std::string& line :
         analysis::ResamplingReportLines(correction.Result, correction.Resampling))
      put(line);
  });
  correction.Outcome.FilesWritten.push_back(file);
  for (const analysis::PeriodRefinement& period : correction.Result.Periods)
    correction.Refined += period.Refined;
  if (correction.Refined > 0) correction.Outcome.Add(Settings);
  if (!correction.Result.Message.empty())
    correction.Outcome.Notes.push_back(correction.Result.Message);
  return correction;
}

std::variant<RefineRequest, std::string> RefineRequestOf(const std::vector<std::string>& periods,
                                                         const std::vector<std::string>& harmonics,
                                                         const std::optional<std::string>& degree) {
  if (periods.empty() || periods.size() > 3) return std::string("one to three --period are needed");
  if (harmonics.size() > 1 && harmonics.size() != periods.size())
    return std::string("give --harmonics once, or once for every --period");
  RefineRequest request;
  analysis::FitSettings& model = request.Model;
  if (degree) {
    if (!base::ParseInteger(*degree, model.PolynomialDegree))
      return "--degree: \"" + *degree + "\" is not an integer";
    if (model.PolynomialDegree < 0) return std::string("--degree: at least 0");
    request.DegreeGiven = true;
  }
  for (int p = 0; p < 3; ++p) {
    const bool given = p < static_cast<int>(periods.size());
    model.Period[p] = 1;
    if (given && !base::ParseDecimal(periods[p], model.Period[p]))
      return "--period: \"" + periods[p] + "\" is not a number";
    if (!(model.Period[p] > 0)) return std::string("--period: a period must be positive");
    model.AngularFrequency[p] = analysis::TwoPi / model.Period[p];
    model.TrigDegree[p] = 0;
    if (given) {
      const std::string& m = harmonics.empty() ? "1" : harmonics[harmonics.size() == 1 ? 0 : p];
      if (!base::ParseInteger(m, model.TrigDegree[p]))
        return "--harmonics: \"" + m + "\" is not an integer";
      if (model.TrigDegree[p] < 1) return std::string("--harmonics: at least 1");
    }
    model.PeriodCorrection[p] = given;
  }
  // Counted as the fit's own rule counts, wide enough for any degrees typed.
  if (std::string refusal = analysis::ModelRefusal(model.PolynomialDegree, model.TrigDegree);
      !refusal.empty())
    return refusal;
  return request;
}

PeriodCorrection RefinePeriods(Workspace& work, const RefineRequest& request) {
  work.Fit = request.Model;
  if (!request.DegreeGiven && base::FileCanBeRead(work.Document.SessionSettingsFile))
    work.Fit.PolynomialDegree = work.Settings.Fit.PolynomialDegree;
  work.Fit.UseSigma = request.UseSigma;
  if (request.UseSigma && !work.Table.ErrorPairsOn) table::ExtractErrorChannels(work.Table);
  work.CorrectionRefits = request.Resampling;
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
  for (const std::string& line :
       analysis::ResamplingReportLines(correction.Result, correction.Resampling))
    correction.Outcome.Messages.push_back(line);
  correction.Outcome.Messages.push_back("passes: " + std::to_string(correction.Result.Passes));
  return correction;
}

}  // namespace zet::session
