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
#include "session/extrema.h"
#include "view/extremum_mark_renderer.h"

namespace zet::app {

void ExtremaCommands::PeriodCorrection() {
  approximation_.TakeSessionSettings();
  PeriodCorrectionDialog::Context context;
  context.DocumentOpen = work_.Document.Opened;
  context.DecimalPoint = work_.DecimalPoint;
  context.LightElementsPeriod = work_.Settings.LightElements.Period;
  context.PolynomialDegree = work_.Fit.PolynomialDegree;
  context.HarmonicDegree = work_.Periodogram.HarmonicDegree;
  const std::optional<analysis::PeriodCorrectionRequest> request =
      context_.Dialog().PeriodCorrectionSettings.Ask(context);
  if (!request) return;
  const analysis::SinglePeriodOutcome outcome =
      analysis::CorrectSinglePeriod(work_.Table, work_.Fit, *request, work_.Normal);
  context_.Ask().Inform("ZET", QString::fromStdString(outcome.Message));
  // The correction used the store of the fit: a shown fit is fitted again with the model now in
  // force.
  approximation_.RefitShown();
}

void ExtremaCommands::SearchExtremum() {
  session::SearchRun run;
  context_.LongWork().Run("search extremum", [&](const LongTask::Progress& goOn) {
    run = session::SearchExtremum(work_, "", goOn);
  });
  context_.Present(run.Result);
}

void ExtremaCommands::Extrema() {
  session::ExtremumIntervals read = session::ReadIntervals(work_, "");
  if (read.Result.Refused()) {
    context_.Present(read.Result);
    return;
  }
  work_.LocalFitList.Intervals = std::move(read.List.Intervals);
  work_.LocalFitList.Current = -1;
  const analysis::PhaseElements elements = analysis::PhaseElementsOf(work_.Settings.LightElements);
  work_.ExtremumMarkOn = true;
  context_.Dialog().LocalFit.Open(base::GeneralText(elements.T0), base::GeneralText(elements.P),
                                  {[this] { Step(-1); }, [this] { Step(1); }, [this] { Refit(); },
                                   [this] { ForAll(); }, [this] { Finish(); }});
}

void ExtremaCommands::AddExtremumMark(view::ChannelOverlays& overlays) const {
  if (work_.ExtremumMarkOn && work_.ExtremumTimed)
    overlays.Extremum = view::ExtremumMark(work_.Extremum.T_ext, work_.Extremum.SigmaT);
}

void ExtremaCommands::Step(int by) {
  if (work_.LocalFitList.Intervals.empty()) return;
  context_.Dialog().LocalFit.ClearTable();
  const int count = static_cast<int>(work_.LocalFitList.Intervals.size());
  work_.LocalFitList.Current += by;
  if (work_.LocalFitList.Current < 0) work_.LocalFitList.Current = count - 1;
  if (work_.LocalFitList.Current >= count) work_.LocalFitList.Current = 0;
  ChooseOnCurrent();
}

void ExtremaCommands::Refit() {
  if (work_.LocalFitList.Current < 0 ||
      work_.LocalFitList.Current >= static_cast<int>(work_.LocalFitList.Intervals.size()))
    return;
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
  const session::LocalFitRun run =
      session::TimeAllExtrema(work_, work_.LocalFitList.Intervals, Request());
  work_.LocalFitList.Current = static_cast<int>(work_.LocalFitList.Intervals.size()) - 1;
  dialog.AddLines(run.Lines);
  context_.Present(run.Result);
}

void ExtremaCommands::Finish() {
  work_.View.ScaleToWindow = true;
  work_.FitShown.On = true;
  context_.Dialog().LocalFit.close();
  work_.ExtremumMarkOn = false;
  context_.Present(Changes(session::View));
}

void ExtremaCommands::ChooseOnCurrent() {
  analysis::LocalFitRequest request = Request();
  request.Rows = work_.LocalFitList.Intervals[work_.LocalFitList.Current];
  const session::LocalFitRun run = session::TimeExtremum(work_, request);
  context_.Dialog().LocalFit.AddLines(run.Lines);
  context_.Present(run.Result);
}

}  // namespace zet::app
