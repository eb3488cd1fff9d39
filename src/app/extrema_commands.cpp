#include "app/extrema_commands.h"

#include <optional>

#include "analysis/ephemeris.h"
#include "analysis/period_correction.h"
#include "app/dialogs/local_fit_dialog.h"
#include "app/dialogs/period_correction_dialog.h"
#include "app/main_window.h"
#include "base/number_text.h"
#include "session/extrema.h"
#include "view/extremum_mark_renderer.h"

namespace zet::app {

void ExtremaCommands::PeriodCorrection() {
  Workspace& work = window_.Work();
  window_.Approximation().TakeSessionSettings();
  PeriodCorrectionDialog::Context context;
  context.DocumentOpen = work.Document.Opened;
  context.DecimalPoint = work.DecimalPoint;
  context.LightElementsPeriod = work.Settings.LightElements.Period;
  context.PolynomialDegree = work.Fit.PolynomialDegree;
  context.HarmonicDegree = work.Periodogram.HarmonicDegree;
  const std::optional<analysis::PeriodCorrectionRequest> request =
      window_.PeriodCorrectionSettings().Ask(context);
  if (!request) return;
  const analysis::SinglePeriodOutcome outcome =
      analysis::CorrectSinglePeriod(work.Table, work.Fit, *request, work.Normal);
  window_.Ask().Inform("ZET", QString::fromStdString(outcome.Message));
  // The correction used the store of the fit: a shown fit is fitted again with the model now in
  // force.
  window_.Approximation().RefitShown();
}

void ExtremaCommands::SearchExtremum() {
  const Workspace& work = window_.Work();
  session::SearchRun run;
  window_.LongWork().Run("search extremum", [&](const LongTask::Progress& goOn) {
    run = session::SearchExtremum(work, "", goOn);
  });
  window_.Present(run.Result);
}

void ExtremaCommands::Extrema() {
  Workspace& work = window_.Work();
  session::ExtremumIntervals read = session::ReadIntervals(work, "");
  if (read.Result.Refused()) {
    window_.Present(read.Result);
    return;
  }
  intervals_ = std::move(read.List.Intervals);
  current_ = -1;
  const analysis::PhaseElements elements = analysis::PhaseElementsOf(work.Settings.LightElements);
  work.ExtremumMarkOn = true;
  window_.LocalFit().Open(base::GeneralText(elements.T0), base::GeneralText(elements.P),
                          {[this] { Step(-1); }, [this] { Step(1); }, [this] { Refit(); },
                           [this] { ForAll(); }, [this] { Finish(); }});
}

void ExtremaCommands::AddExtremumMark(view::ChannelOverlays& overlays) const {
  const Workspace& work = window_.Work();
  if (work.ExtremumMarkOn && work.ExtremumTimed)
    overlays.Extremum = view::ExtremumMark(work.Extremum.T_ext, work.Extremum.SigmaT);
}

void ExtremaCommands::Step(int by) {
  if (intervals_.empty()) return;
  window_.LocalFit().ClearTable();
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
  const LocalFitDialog::Choice choice = window_.LocalFit().Current();
  analysis::LocalFitRequest request;
  request.Choice = choice.Degrees;
  request.FixedDegree = choice.FixedDegree;
  request.ShowPhases = choice.ShowPhases;
  request.WriteToFile = choice.WriteToFile;
  request.Elements = session::TakeTypedElements(window_.Work(), choice.Epoch, choice.Period);
  return request;
}

void ExtremaCommands::ForAll() {
  LocalFitDialog& dialog = window_.LocalFit();
  dialog.ClearTable();
  const session::LocalFitRun run = session::TimeAllExtrema(window_.Work(), intervals_, Request());
  current_ = static_cast<int>(intervals_.size()) - 1;
  dialog.AddLines(run.Lines);
  window_.Present(run.Result);
}

void ExtremaCommands::Finish() {
  Workspace& work = window_.Work();
  work.View.ScaleToWindow = true;
  work.FitShown.On = true;
  window_.LocalFit().close();
  work.ExtremumMarkOn = false;
  session::Outcome finished;
  finished.Add(session::View);
  window_.Present(finished);
}

void ExtremaCommands::ChooseOnCurrent() {
  analysis::LocalFitRequest request = Request();
  request.Rows = intervals_[current_];
  const session::LocalFitRun run = session::TimeExtremum(window_.Work(), request);
  window_.LocalFit().AddLines(run.Lines);
  window_.Present(run.Result);
}

}  // namespace zet::app
