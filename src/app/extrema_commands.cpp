#include "app/extrema_commands.h"

#include <optional>

#include "analysis/ephemeris.h"
#include "analysis/period_correction.h"
#include "app/dialogs.h"
#include "app/dialogs/local_fit_dialog.h"
#include "app/dialogs/period_correction_dialog.h"
#include "app/long_task.h"
#include "app/prompter.h"
#include "base/number_text.h"
#include "base/thread_pool.h"
#include "session/extrema.h"
#include "view/extremum_mark_renderer.h"

namespace zet::app {

void ExtremaCommands::PeriodCorrection() {
  Workspace& work = work_;
  approximation_.TakeSessionSettings();
  PeriodCorrectionDialog::Context context;
  context.DocumentOpen = work.Document.Opened;
  context.DecimalPoint = work.DecimalPoint;
  context.LightElementsPeriod = work.Settings.LightElements.Period;
  context.PolynomialDegree = work.Fit.PolynomialDegree;
  context.HarmonicDegree = work.Periodogram.HarmonicDegree;
  const std::optional<analysis::PeriodCorrectionRequest> request =
      context_.Dialog().PeriodCorrectionSettings.Ask(context);
  if (!request) return;
  const analysis::SinglePeriodOutcome outcome =
      analysis::CorrectSinglePeriod(work.Table, work.Fit, *request, work.Normal);
  context_.Ask().Inform("ZET", QString::fromStdString(outcome.Message));
  // The correction used the store of the fit: a shown fit is fitted again with the model now in
  // force.
  approximation_.RefitShown();
}

void ExtremaCommands::SearchExtremum() {
  const Workspace& work = work_;
  session::SearchRun run;
  context_.LongWork().Run("search extremum", [&](const LongTask::Progress& goOn) {
    run = session::SearchExtremum(work, "", base::AllCores(), goOn);
  });
  context_.Present(run.Result);
}

void ExtremaCommands::Extrema() {
  Workspace& work = work_;
  session::ExtremumIntervals read = session::ReadIntervals(work, "");
  if (read.Result.Refused()) {
    context_.Present(read.Result);
    return;
  }
  intervals_ = std::move(read.List.Intervals);
  current_ = -1;
  const analysis::PhaseElements elements = analysis::PhaseElementsOf(work.Settings.LightElements);
  work.ExtremumMarkOn = true;
  context_.Dialog().LocalFit.Open(base::GeneralText(elements.T0), base::GeneralText(elements.P),
                                  {[this] { Step(-1); }, [this] { Step(1); }, [this] { Refit(); },
                                   [this] { ForAll(); }, [this] { Finish(); }});
}

void ExtremaCommands::AddExtremumMark(view::ChannelOverlays& overlays) const {
  const Workspace& work = work_;
  if (work.ExtremumMarkOn && work.ExtremumTimed)
    overlays.Extremum = view::ExtremumMark(work.Extremum.T_ext, work.Extremum.SigmaT);
}

void ExtremaCommands::Step(int by) {
  if (intervals_.empty()) return;
  context_.Dialog().LocalFit.ClearTable();
  const int count = static_cast<int>(intervals_.size());
  current_ += by;
  if (current_ < 0) current_ = count - 1;
  if (current_ >= count) current_ = 0;
  ChooseOnCurrent();
}

void ExtremaCommands::Refit() {
  if (current_ < 0 || current_ >= static_cast<int>(intervals_.size())) return;
  ChooseOnCurrent();
}

analysis::LocalFitRequest ExtremaCommands::Request() {
  const LocalFitDialog::Choice choice = context_.Dialog().LocalFit.Current();
  analysis::LocalFitRequest request;
  request.Choice = choice.Degrees;
  request.FixedDegree = choice.FixedDegree;
  request.ShowPhases = choice.ShowPhases;
  request.WriteToFile = choice.WriteToFile;
  request.Elements = session::TakeTypedElements(work_, choice.Epoch, choice.Period);
  return request;
}

void ExtremaCommands::ForAll() {
  LocalFitDialog& dialog = context_.Dialog().LocalFit;
  dialog.ClearTable();
  const session::LocalFitRun run = session::TimeAllExtrema(work_, intervals_, Request());
  current_ = static_cast<int>(intervals_.size()) - 1;
  dialog.AddLines(run.Lines);
  context_.Present(run.Result);
}

void ExtremaCommands::Finish() {
  Workspace& work = work_;
  work.View.ScaleToWindow = true;
  work.FitShown.On = true;
  context_.Dialog().LocalFit.close();
  work.ExtremumMarkOn = false;
  session::Outcome finished;
  finished.Add(session::View);
  context_.Present(finished);
}

void ExtremaCommands::ChooseOnCurrent() {
  analysis::LocalFitRequest request = Request();
  request.Rows = intervals_[current_];
  const session::LocalFitRun run = session::TimeExtremum(work_, request);
  context_.Dialog().LocalFit.AddLines(run.Lines);
  context_.Present(run.Result);
}

}  // namespace zet::app
