#include "analysis/prewhitening_report.h"

#include <cstdio>

#include "base/number_text.h"

namespace zet::analysis {

namespace {

std::string Number(double x, int digits = 12) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, x);
  return text;
}

const SinusoidErrors& ErrorsOf(const PrewhiteningResult& result, const FoundFrequency& found) {
  return result.ResampledErrors ? found.Resampled : found.Formal;
}

}  // namespace

std::vector<std::string> PrewhiteningReportLines(const PrewhiteningResult& result,
                                                 const PrewhiteningSettings& settings) {
  std::vector<std::string> lines;
  const int points = static_cast<int>(result.Data.Time.size());
  lines.push_back("points: " + std::to_string(points) + ", span T = " + Number(result.Span) +
                  " d, resolution 1/T = " + Number(1 / result.Span, 6) + " c/d");
  lines.push_back("search: " + Number(settings.FMin) + " to " + Number(result.FMax) +
                  " c/d, step " + Number(result.Step, 6) + " c/d (" +
                  std::to_string(result.GridCount) + " frequencies), trend degree " +
                  std::to_string(settings.TrendDegree));
  const std::string widened =
      result.NoiseBox > settings.NoiseBox
          ? " (" + Number(settings.NoiseBox) + " c/d asked, widened to " +
                std::to_string(static_cast<int>(MinimumBoxResolutions)) + "/T)"
          : std::string();
  lines.push_back("noise: mean residual amplitude in a box of " + Number(result.NoiseBox) +
                  " c/d" + widened + " about each frequency; S/N limit " +
                  Number(settings.SnrLimit));
  lines.push_back("phases: y = A sin(2 pi (f (t - t0) + phase)), t0 = " +
                  base::GeneralText(result.Data.T0) + "; phase in cycles");
  lines.push_back(std::string("errors: ") +
                  (result.ResampledErrors
                       ? result.ResamplingMethod + ", " + std::to_string(result.Trials) +
                             " trials (formal ones of Montgomery & O'Donoghue 1999 beside them)"
                       : "formal, Montgomery & O'Donoghue 1999, from the residual rms"));
  lines.push_back("found " + std::to_string(result.Found.size()) + ": " + result.StopReason);
  lines.push_back("residual rms: " + Number(result.ResidualRms, 8));
  std::string head =
      "  n  frequency  sigma_f  period  amplitude  sigma_A  phase  sigma_phase  S/N  flags";
  if (result.ResampledErrors) head += "  formal: sigma_f sigma_A sigma_phase";
  lines.push_back(head);
  for (std::size_t j = 0; j < result.Found.size(); ++j) {
    const FoundFrequency& found = result.Found[j];
    const SinusoidErrors& e = ErrorsOf(result, found);
    std::string line = "f" + std::to_string(j + 1) + "  " + Number(found.Term.Frequency) + "  " +
                       Number(e.Frequency, 3) + "  " + Number(1 / found.Term.Frequency) + "  " +
                       Number(found.Term.Amplitude, 8) + "  " + Number(e.Amplitude, 3) + "  " +
                       Number(found.Term.Phase, 6) + "  " + Number(e.Phase, 3) + "  " +
                       Number(found.Snr, 4) + "  " + (found.Flags.empty() ? "-" : found.Flags);
    if (result.ResampledErrors)
      line += "  " + Number(found.Formal.Frequency, 3) + " " + Number(found.Formal.Amplitude, 3) +
              " " + Number(found.Formal.Phase, 3);
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> FrequencyTableLines(const PrewhiteningResult& result, bool ecsv) {
  static const char* const Columns[] = {"frequency", "sigma_frequency", "period",
                                        "amplitude", "sigma_amplitude", "phase",
                                        "sigma_phase", "snr",             "flags"};
  static const char* const Units[] = {"1 / d", "1 / d", "d", "", "", "cycle", "cycle", "", ""};
  std::vector<std::string> lines;
  const char* separator = ecsv ? " " : ",";
  if (ecsv) {
    lines.push_back("# %ECSV 1.0");
    lines.push_back("# ---");
    lines.push_back("# datatype:");
    for (int c = 0; c < 9; ++c) {
      std::string line = std::string("# - {name: ") + Columns[c];
      if (*Units[c]) line += std::string(", unit: ") + Units[c];
      line += c == 8 ? ", datatype: string}" : ", datatype: float64}";
      lines.push_back(line);
    }
    lines.push_back("# meta:");
    lines.push_back("#   t0: " + base::GeneralText(result.Data.T0));
    lines.push_back(std::string("#   errors: ") +
                    (result.ResampledErrors ? result.ResamplingMethod
                                            : "Montgomery & O'Donoghue 1999"));
  }
  std::string head;
  for (int c = 0; c < 9; ++c) head += (c ? separator : "") + std::string(Columns[c]);
  lines.push_back(head);
  for (const FoundFrequency& found : result.Found) {
    const SinusoidErrors& e = ErrorsOf(result, found);
    const double values[] = {found.Term.Frequency, e.Frequency,       1 / found.Term.Frequency,
                             found.Term.Amplitude, e.Amplitude,       found.Term.Phase,
                             e.Phase,              found.Snr};
    std::string line;
    for (double v : values) line += Number(v, 15) + separator;
    line += found.Flags.empty() && ecsv ? "\"\"" : found.Flags;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> ResidualLines(const PrewhiteningResult& result) {
  std::vector<std::string> lines;
  lines.reserve(result.Residual.size());
  for (std::size_t i = 0; i < result.Residual.size(); ++i)
    lines.push_back(
        base::FixedText(static_cast<long double>(result.Data.T0) + result.Data.Time[i], 0, 7) +
        " " + Number(result.Residual[i], 10));
  return lines;
}

std::vector<std::string> SpectralWindowLines(const PrewhiteningResult& result, double fMin,
                                             base::Parallelism threads) {
  const std::vector<double> window =
      SpectralWindow(result.Data.Time, fMin, result.Step, result.GridCount, threads);
  std::vector<std::string> lines;
  lines.reserve(window.size());
  for (std::size_t k = 0; k < window.size(); ++k)
    lines.push_back(Number(fMin + k * result.Step) + " " + Number(window[k], 8));
  return lines;
}

}  // namespace zet::analysis
