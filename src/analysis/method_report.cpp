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

MethodPeaks PeaksOf(const MethodScanResult& result) {
  const int count = static_cast<int>(result.Statistic.size());
  if (!result.NotComputed.empty() || count == 0) return {};
  // The highest peaks, of -theta for PDM, more than a peak's width apart.
  std::vector<Real> height(result.Statistic);
  if (result.Method == PeriodMethod::Pdm)
    for (Real& h : height) h = -h;
  PeakTracker peaks(PeakWidthSteps(result.Span, result.Grid.DeltaOmega));
  peaks.Add(0, count, height.data());
  return {peaks.Best().Index, peaks.Next().Index};
}

std::optional<std::string> MethodSummaryLine(int index, const std::string& file,
                                             const MethodScanResult& result) {
  const MethodPeaks peaks = PeaksOf(result);
  if (peaks.Best < 0) return std::nullopt;
  auto period = [&](int k) { return 1 / result.Grid.Frequency(k); };
  std::string line = std::to_string(index);
  Append(line, period(peaks.Best));
  Append(line, result.Statistic[peaks.Best]);
  if (result.Method == PeriodMethod::Bls) {
    const BlsPeriod& box = result.Bls[peaks.Best];
    for (const Real x : {box.Depth, box.Duration, box.MidTime, box.DepthSnr}) Append(line, x);
  } else if (peaks.Next >= 0) {
    Append(line, period(peaks.Next));
    Append(line, result.Statistic[peaks.Next]);
  } else {
    line += " r r";
  }
  line += ' ' + std::to_string(result.Points);
  if (result.Method == PeriodMethod::Aov) Append(line, result.FalseAlarm[peaks.Best]);
  return line + ' ' + file;
}

std::string MethodPeakText(const MethodScanResult& result) {
  const int best = PeaksOf(result).Best;
  if (best < 0) return "";
  const char* names[] = {"theta", "pdm theta", "bls log-likelihood", "aov F"};
  return "best period " + base::GeneralText(1 / result.Grid.Frequency(best)) + ", " +
         names[static_cast<int>(result.Method)] + " " + base::GeneralText(result.Statistic[best]);
}

}  // namespace zet::analysis
