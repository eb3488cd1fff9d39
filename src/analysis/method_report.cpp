#include "analysis/method_report.h"

#include <vector>

#include "analysis/periodogram_summary.h"
#include "base/number_text.h"

namespace zet::analysis {
namespace {

void Append(std::string& line, Real x) {
  line += ' ';
  base::AppendExponential(line, x);
}

void AppendOptional(std::string& line, const std::optional<Real>& x) {
  if (x)
    Append(line, *x);
  else
    line += " r";
}

}  // namespace

std::string MethodFileName(const std::string& stem, const MethodSettings& method,
                           const PeriodogramSettings& settings) {
  switch (method.Method) {
    case PeriodMethod::Pdm:
      return stem + "pdm" + std::to_string(method.Pdm.Bins) + "c" +
             std::to_string(method.Pdm.Covers) + ".dat";
    case PeriodMethod::Bls:
      return stem + "bls.dat";
    case PeriodMethod::Aov:
      return stem + "aov" + std::to_string(settings.TrendDegree) + "t" +
             std::to_string(settings.HarmonicDegree) + ".dat";
    case PeriodMethod::LeastSquares:
      break;
  }
  return PeriodogramFileName(stem, settings.TrendDegree, settings.HarmonicDegree, ".dat");
}

void WriteMethodFile(const MethodScanResult& result, base::ReplacingFile& file) {
  std::string line;
  for (int k = 0; k < static_cast<int>(result.Statistic.size()); ++k) {
    line = base::ExponentialText(result.Grid.Frequency(k));
    if (result.Method == PeriodMethod::Bls) {
      const BlsPeriod& box = result.Bls[k];
      if (!box.Found) {
        line += " r r r r r r";
      } else {
        for (const Real x :
             {box.Power, box.Depth, box.DepthError, box.Duration, box.MidTime, box.DepthSnr})
          Append(line, x);
      }
    } else {
      Append(line, result.Statistic[k]);
      if (result.Method == PeriodMethod::Aov) Append(line, result.FalseAlarm[k]);
    }
    file.WriteLine(line);
  }
}

std::string MethodSummaryHeader(PeriodMethod method) {
  switch (method) {
    case PeriodMethod::Pdm:
      return "# index best_period pdm_theta next_period next_pdm_theta points file";
    case PeriodMethod::Bls:
      return "# index best_period bls_power depth duration mid_time depth_snr points file";
    case PeriodMethod::Aov:
      return "# index best_period aov_f next_period next_aov_f points false_alarm file";
    case PeriodMethod::LeastSquares:
      break;
  }
  return SummaryHeader;
}

std::optional<std::string> MethodSummaryLine(int index, const std::string& file,
                                             const MethodScanResult& result) {
  const int count = static_cast<int>(result.Statistic.size());
  if (!result.NotComputed.empty() || count == 0) return std::nullopt;
  // The highest peaks, of -theta for PDM, more than a peak's width apart.
  const bool lowest = result.Method == PeriodMethod::Pdm;
  std::vector<Real> height(result.Statistic);
  if (lowest)
    for (Real& h : height) h = -h;
  PeakTracker peaks(PeakWidthSteps(result.Span, result.Grid.DeltaOmega));
  peaks.Add(0, count, height.data());
  const PeakTracker::Peak best = peaks.Best(), next = peaks.Next();
  if (best.Index < 0) return std::nullopt;
  auto period = [&](int k) { return 1 / result.Grid.Frequency(k); };
  std::string line = std::to_string(index);
  Append(line, period(best.Index));
  Append(line, result.Statistic[best.Index]);
  if (result.Method == PeriodMethod::Bls) {
    const BlsPeriod& box = result.Bls[best.Index];
    for (const Real x : {box.Depth, box.Duration, box.MidTime, box.DepthSnr}) Append(line, x);
  } else {
    AppendOptional(line, next.Index >= 0 ? std::optional<Real>(period(next.Index)) : std::nullopt);
    AppendOptional(line, next.Index >= 0 ? std::optional<Real>(result.Statistic[next.Index])
                                         : std::nullopt);
  }
  line += ' ' + std::to_string(result.Points);
  if (result.Method == PeriodMethod::Aov) Append(line, result.FalseAlarm[best.Index]);
  return line + ' ' + file;
}

}  // namespace zet::analysis
