// "Polynomial" from a shell: the operation of session/fit that the window runs.
#include <ostream>
#include <string>

#include "analysis/fit_report.h"
#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/fit_options.h"
#include "cli/import_options.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/fit.h"
#include "table/document.h"

namespace zet::cli {

namespace {

constexpr const char* FitUsage =
    "Usage: zet-batch fit FILE [--degree S] [--period P --harmonics M]... [--symmetric]\n"
    "                 [--no-mean-time] [--round-mean-time] [--use-sigma] [--all-channels]\n"
    "                 [--approximation OUT] [--threads N]\n"
    "Fits the light curve of FILE by least squares with an algebraic trend of degree S plus\n"
    "trigonometric polynomials of up to three periods P (days) with M harmonics each (the\n"
    "window's \"Polynomial\"). Writes \"koef.info\" in the current directory and prints it;\n"
    "keeps the model in \"zet.ini\" beside FILE as the dialog does. The channels that could\n"
    "not be fitted are named on stderr (exit code 1 when none could).\n"
    "  --use-sigma        the even channels are the errors of the odd ones (\"even channel is\n"
    "                     error\"); points are weighted by 1/sigma^2\n"
    "  --all-channels     fit every channel, not channel 1 only\n"
    "  --approximation OUT  also write the \"save approximation\" table to OUT, together with\n"
    "                     koef.info (not when no channel could be fitted)\n"
    "  --threads N        threads for the sort by time, 1 to 1024 (default: every core)\n";

const std::string FitHelpText = std::string(FitUsage) + FitModelOptionsHelp + ImportOptionsHelp;

}  // namespace

// Must stay below FitHelpText, since objects of one file are initialized in the order they are
// written. It gets its value at program start, so it should be read only once main is running.
const char* const FitHelp = FitHelpText.c_str();

int RunFitCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  const FitModelOptions model = TakeFitModelOptions(arguments);
  const bool useSigma = arguments.TakeFlag("--use-sigma");
  const bool allChannels = arguments.TakeFlag("--all-channels");
  const std::optional<std::string> approximation = arguments.TakeValue("--approximation");
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");

  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  table::OpenDocument(work.Table, work.Document, work.Settings, files, true, work.Threads);
  if (useSigma) table::ExtractErrorChannels(work.Table);
  for (const std::string& note : session::TakeReadAnalysisSettings(work).Notes) err << note << "\n";
  analysis::FitSettings settings = FitSettingsOf(model, work.Fit);
  settings.UseSigma = useSigma;
  settings.AllChannels = allChannels;

  // As "Polynomial" confirmed, then key K: a report also when no channel could be fitted.
  const session::Outcome fitted = session::SetFit(work, settings, "").Result;
  for (const std::string& note : fitted.Notes) err << note << "\n";
  const session::Outcome written =
      session::WriteFitReportAndApproximation(work, "", approximation.value_or(""));
  for (const std::string& line :
       analysis::CoefficientReportLines(work.Table, work.Fit, work.Normal))
    out << line << "\n";
  ListFiles(written.FilesWritten, out);
  return work.FitShown.On ? 0 : 1;
}

}  // namespace zet::cli
