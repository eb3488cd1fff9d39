// The frequency search by prewhitening from a shell: the operation of session/frequencies.
#include <ostream>
#include <string>

#include "cli/arguments.h"
#include "cli/batch_workspace.h"
#include "cli/import_options.h"
#include "cli/output_name.h"
#include "cli/present.h"
#include "cli/subcommands.h"
#include "session/frequencies.h"
#include "table/document.h"

namespace zet::cli {

const std::string FrequenciesHelpText =
    std::string(
        "Usage: zet-batch frequencies FILE [--channel C] [--max N] [--snr S] [--fmin A] [--fmax B]\n"
        "                 [--oversample K] [--box W] [--degree D] [--bootstrap N [--block L]]\n"
        "                 [--monte-carlo N] [--seed S] [-o OUT.ecsv|OUT.csv] [--residuals OUT]\n"
        "                 [--window OUT] [--threads N]\n"
        "Finds the frequencies of a multi-periodic star by prewhitening channel C (default 1): the\n"
        "highest peak of the residuals' amplitude spectrum is added, every frequency, amplitude and\n"
        "phase is fitted again together by nonlinear least squares over a trend of degree D\n"
        "(default 0), and the search goes on until N frequencies (default and at most 200) or\n"
        "until the next peak's S/N, its amplitude over the mean residual amplitude in a box of\n"
        "W c/d about it (default 1), is below S (default 4).\n"
        "  --fmin, --fmax   the search range in c/d (default 0 to half the inverse of the median\n"
        "                   time step); the grid step is 1/(K T), K default 10\n"
        "  --bootstrap N    errors from N refits of the model plus resampled residuals (blocks of L\n"
        "                   consecutive residuals, default 1), beside the formal ones\n"
        "  --monte-carlo N  errors from N refits of the model plus white noise of the residual rms\n"
        "  --seed S         the seed of the resampling (default 1): the same seed, the same errors\n"
        "  -o OUT           the frequency table: frequency, sigma_frequency, period, amplitude,\n"
        "                   sigma_amplitude, phase, sigma_phase, snr, flags\n"
        "  --residuals OUT  the residuals as a \"time value\" table\n"
        "  --window OUT     the spectral window (amplitude spectrum of the sampling) on the grid\n"
        "  --threads N      threads for the spectra, fits and refits (default: every core)\n"
        "Flags: a combination n fi +- m fj within 1/T (\"2f1\", \"f1+f2\"), and \"close:fi\" within\n"
        "1.5/T of a frequency found before. The report goes to standard output.\n") +
    ImportOptionsHelp;
const char* const FrequenciesHelp = FrequenciesHelpText.c_str();

int RunFrequenciesCommand(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
  Arguments arguments(std::move(args));
  const formats::ImportRequest import = TakeImportOptions(arguments);
  analysis::PrewhiteningFields fields;
  auto take = [&](const char* name, std::string& field) {
    if (const std::optional<std::string> value = arguments.TakeValue(name)) field = *value;
  };
  std::string channel, table, residuals, window;
  take("--channel", channel);
  take("--max", fields.Max);
  take("--snr", fields.Snr);
  take("--fmin", fields.FMin);
  take("--fmax", fields.FMax);
  take("--oversample", fields.Oversample);
  take("--box", fields.Box);
  take("--degree", fields.Degree);
  take("--bootstrap", fields.Bootstrap);
  take("--block", fields.Block);
  take("--monte-carlo", fields.MonteCarlo);
  take("--seed", fields.Seed);
  take("-o", table);
  take("--residuals", residuals);
  take("--window", window);
  const base::Parallelism threads = TakeThreads(arguments);
  const std::vector<std::string> files = arguments.Operands();
  if (files.size() != 1) throw UsageError("one data file is needed");

  BatchWorkspace work;
  work.Threads = threads;
  UseImport(work, import, files);
  const table::LoadResult loaded =
      table::OpenDocument(work.Table, work.Document, work.Settings, files, true, work.Threads);
  if (!loaded.Report.Empty()) err << "zet-batch frequencies: " << loaded.Report.Text() << "\n";
  auto request = session::FrequencyRequestOf(fields, channel, work.Table.ChannelCount,
                                             table.empty() ? table : OutputName(table, ".ecsv"),
                                             residuals, window);
  if (const auto* refusal = std::get_if<std::string>(&request)) throw UsageError(*refusal);
  return Present(
      session::FindFrequencies(work, std::get<session::FrequencyRequest>(request)).Outcome,
      "frequencies", out, err);
}

}  // namespace zet::cli
