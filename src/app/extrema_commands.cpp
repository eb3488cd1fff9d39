#include "app/extrema_commands.h"

#include <optional>

#include "analysis/ephemeris.h"
#include "analysis/extremum_search.h"
#include "analysis/period_correction.h"
#include "app/dialogs/period_correction_dialog.h"
#include "app/main_window.h"
#include "base/thread_pool.h"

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
  Workspace& work = window_.Work();
  std::optional<analysis::SearchOutcome> outcome;
  window_.LongWork().Run("search extremum", [&](const LongTask::Progress& goOn) {
    outcome =
        analysis::SearchExtremum(work.Table, analysis::SearchFiles{}, base::CoreCount(), goOn);
  });
}

}  // namespace zet::app
