#include "app/extrema_commands.h"

#include <QPrinter>
#include <optional>

#include "analysis/ephemeris.h"
#include "analysis/period_correction.h"
#include "app/dialogs.h"
#include "app/dialogs/local_fit_dialog.h"
#include "app/dialogs/oc_window.h"
#include "app/dialogs/period_correction_dialog.h"
#include "app/long_task.h"
#include "app/picture_commands.h"
#include "app/prompter.h"
#include "base/number_text.h"
#include "session/extrema.h"
#include "session/oc_figure.h"
#include "session/timings.h"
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
  if (!read.Result.Notes.empty()) context_.Present(read.Result);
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
  const analysis::LocalFitRequest request = Request();
  const session::LocalFitRun run =
      dialog.Current().Symmetry
          ? session::TimeIntervalsBySymmetry(work_, work_.LocalFitList.Intervals, request)
          : session::TimeAllExtrema(work_, work_.LocalFitList.Intervals, request);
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
  const session::LocalFitRun run =
      context_.Dialog().LocalFit.Current().Symmetry
          ? session::TimeIntervalsBySymmetry(work_, {request.Rows}, request)
          : session::TimeExtremum(work_, request);
  context_.Dialog().LocalFit.AddLines(run.Lines);
  context_.Present(run.Result);
}

bool ExtremaCommands::ChooseTimings(const QString& title, std::vector<std::string>& files,
                                    bool& quadratic) {
  FileQuestion question;
  question.Title = title;
  question.Filter = "timings (*.ecsv *.csv *.txt *.dat)|*.ecsv;*.csv;*.txt;*.dat|all files|*.*";
  const QStringList chosen = context_.Ask().ChooseFilesToOpen(question, true);
  if (chosen.isEmpty()) return false;
  const Answer answer = context_.Ask().AskYesNoCancel(title, "Fit a quadratic term Q E^2 too?",
                                                      {"quadratic", "linear", "Cancel"});
  if (answer == Answer::Cancel) return false;
  files.clear();
  for (const QString& name : chosen) files.push_back(name.toStdString());
  quadratic = answer == Answer::Yes;
  return true;
}

void ExtremaCommands::EphemerisFit() {
  session::EphemerisRequest request;
  if (!ChooseTimings("Ephemeris fit", request.Files, request.Quadratic)) return;
  session::EphemerisRun run = session::FitEphemerisToTimings(work_, request);
  if (run.Result.Refused()) {
    context_.Present(run.Result);
    return;
  }
  // The report in one box, as zet-batch prints it.
  QString report;
  for (const std::string& line : run.Result.Messages) report += QString::fromStdString(line) + "\n";
  context_.Ask().Inform("Ephemeris fit", report);
  run.Result.Messages.clear();
  context_.Present(run.Result);
  const QString question = QString::fromStdString(
      "Take T0 = " + base::GeneralText(run.Fit->T0) + ", P = " + base::GeneralText(run.Fit->P) +
      (run.Fit->Quadratic ? ", Q = " + base::GeneralText(run.Fit->Q) : "") +
      " as the light elements?");
  if (context_.Ask().AskYesNoCancel("Ephemeris fit", question) == Answer::Yes)
    context_.Present(session::TakeFittedElements(work_, *run.Fit));
}

void ExtremaCommands::OcDiagram() {
  std::vector<std::string> files;
  bool quadratic = false;
  if (!ChooseTimings(OcWindow::Caption, files, quadratic)) return;
  session::OcDiagramData data = session::OcDiagramOf(files, quadratic);
  if (data.Result.Refused()) {
    context_.Present(data.Result);
    return;
  }
  ocFiles_ = files;
  ocQuadratic_ = quadratic;
  view::OcDiagram diagram;
  diagram.Timings = std::move(data.Timings);
  diagram.Fit = std::move(data.Fit);
  OcWindow::Handlers handlers;
  handlers.Save = [this] {
    FileQuestion question;
    question.Title = "Save Image As";
    question.Filter = "JPEG (*.jpg)|*.jpg|PDF (*.pdf)|*.pdf";
    const std::optional<QString> chosen = context_.Ask().ChooseFileToSave(question);
    if (!chosen) return;
    session::OcFigureRequest request{ocFiles_, ocQuadratic_, chosen->toStdString(),
                                     work_.Export.ExportWidth, work_.Export.ExportHeight};
    context_.Present(session::SaveOcFigure(work_, request));
  };
  handlers.Print = [this] {
    const QImage image = context_.Dialog().OcView.Rendered(
        QSize(work_.Export.ExportWidth, work_.Export.ExportHeight));
    QPrinter printer;
    if (!context_.Ask().ChoosePrinter(printer)) return;
    PrintImage(printer, image);
  };
  context_.Dialog().OcView.Show(std::move(diagram), QString::fromStdString(files.front()),
                                std::move(handlers));
  context_.Present(data.Result);
}

}  // namespace zet::app
