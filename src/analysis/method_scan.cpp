#include "analysis/method_scan.h"

#include <algorithm>
#include <atomic>

#include "analysis/aov.h"
#include "analysis/periodogram.h"
#include "base/decimal_text.h"

namespace zet::analysis {

std::optional<PeriodMethod> PeriodMethodNamed(const std::string& name) {
  if (name == "ls") return PeriodMethod::LeastSquares;
  if (name == "pdm") return PeriodMethod::Pdm;
  if (name == "bls") return PeriodMethod::Bls;
  if (name == "aov") return PeriodMethod::Aov;
  return std::nullopt;
}

std::optional<MethodSettings> ParseMethodFields(const MethodFields& fields, std::string& refusal) {
  MethodSettings method;
  const std::optional<PeriodMethod> named = PeriodMethodNamed(fields.Method);
  if (!named) {
    refusal = "--method: ls, pdm, bls or aov";
    return std::nullopt;
  }
  method.Method = *named;
  if (!base::ParseInteger(fields.Bins, method.Pdm.Bins)) {
    refusal = "--bins: \"" + fields.Bins + "\" is not an integer";
    return std::nullopt;
  }
  if (!base::ParseInteger(fields.Covers, method.Pdm.Covers)) {
    refusal = "--covers: \"" + fields.Covers + "\" is not an integer";
    return std::nullopt;
  }
  for (std::size_t from = 0; !fields.Durations.empty();) {
    const std::size_t comma = fields.Durations.find(',', from);
    const std::string text = fields.Durations.substr(from, comma - from);
    Real duration = 0;
    if (!base::ParseDecimal(text, duration)) {
      refusal = "--durations: \"" + text + "\" is not a number";
      return std::nullopt;
    }
    method.Bls.Durations.push_back(duration);
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  method.Bls.Magnitudes = !fields.Fluxes;
  return method;
}

std::string MethodRefusal(const MethodSettings& method, const PeriodogramSettings& settings) {
  switch (method.Method) {
    case PeriodMethod::Pdm:
      return PdmRefusal(method.Pdm);
    case PeriodMethod::Bls:
      return BlsRefusal(method.Bls, settings.MinPeriod, settings.MaxPeriod);
    default:
      return "";
  }
}

std::optional<MethodSettings> CheckMethodFields(const MethodFields& fields,
                                                const PeriodogramSettings& grid, bool batchMode,
                                                bool allChannels, std::string& refusal) {
  if (fields.Method == "ls") return MethodSettings{};
  std::optional<MethodSettings> method = ParseMethodFields(fields, refusal);
  if (!method) return std::nullopt;
  if (batchMode || allChannels) {
    refusal = fields.Method + " searches channel 1 only: not the nights, not all channels";
    return std::nullopt;
  }
  refusal = MethodRefusal(*method, grid);
  if (!refusal.empty()) return std::nullopt;
  return method;
}

MethodScanResult RunMethodScan(const table::ObservationTable& table, RowRange rows,
                               const FitSettings& fit, const PeriodogramSettings& settings,
                               const MethodSettings& method, base::Parallelism parallelism,
                               const GridProgress& progress) {
  MethodScanResult result;
  std::atomic<bool> stopped{false};
  GridProgress watched;
  if (progress)
    watched = [&](int done, int total) {
      if (progress(done, total)) return true;
      stopped = true;
      return false;
    };
  result.Method = method.Method;
  if (std::string refusal = PeriodogramRefusal(settings); !refusal.empty()) {
    result.NotComputed = refusal;
    return result;
  }
  if (std::string refusal = MethodRefusal(method, settings); !refusal.empty()) {
    result.NotComputed = refusal;
    return result;
  }
  result.Grid = GridOf(settings);
  rows.First = std::max(rows.First, 1);
  rows.Last = std::min(rows.Last, table.RowCount);
  const ChannelPoints points =
      GatherChannelPoints(table, rows, 1, fit.UseSigma, parallelism);
  result.Points = points.Count;
  if (points.Count > 0) {
    const auto [first, last] = std::minmax_element(points.Time.begin(), points.Time.end());
    result.Span = *last - *first;
  }
  switch (method.Method) {
    case PeriodMethod::Pdm:
      result.Statistic = PdmTheta(points, result.Grid, method.Pdm, parallelism, watched);
      if (result.Statistic.empty()) result.NotComputed = "fewer than 2 points or no scatter";
      break;
    case PeriodMethod::Bls:
      if (points.Count < 2) {
        result.NotComputed = "fewer than 2 points";
        break;
      }
      result.Bls = BoxLeastSquares(points, result.Grid, method.Bls, parallelism, watched);
      result.Statistic.resize(result.Bls.size());
      for (std::size_t k = 0; k < result.Bls.size(); ++k)
        result.Statistic[k] = result.Bls[k].Found ? result.Bls[k].Power : 0;
      if (std::none_of(result.Bls.begin(), result.Bls.end(),
                       [](const BlsPeriod& box) { return box.Found; }))
        result.NotComputed = "no box has points both in it and out of it";
      break;
    case PeriodMethod::Aov: {
      const PeriodogramResult scan =
          ComputePeriodogram(table, rows, 1, fit, settings, parallelism);
      const AovFreedom freedom =
          AovFreedomOf(scan.N, settings.TrendDegree, settings.HarmonicDegree);
      if (scan.ChannelsComputed == 0 || !scan.Computed[0]) {
        result.NotComputed = scan.NotComputed.empty() ? "not computed" : scan.NotComputed[0];
        break;
      }
      if (!freedom.Usable()) {
        result.NotComputed = "F needs more points than the model has parameters";
        break;
      }
      result.Points = scan.N;
      const Real independent = IndependentFrequencies(result.Grid, result.Span);
      result.Statistic.resize(result.Grid.Count);
      result.FalseAlarm.resize(result.Grid.Count);
      for (int k = 0; k < result.Grid.Count; ++k) {
        result.Statistic[k] = AovStatistic(scan.Theta[0][k], freedom);
        result.FalseAlarm[k] = AovFalseAlarm(result.Statistic[k], freedom, independent);
      }
      break;
    }
    case PeriodMethod::LeastSquares:
      result.NotComputed = "the least-squares periodogram is ScanPeriodogram's";
      break;
  }
  if (stopped) {
    result.Stopped = true;
    result.NotComputed = "stopped";
  }
  return result;
}

}  // namespace zet::analysis
