#include "analysis/period_correction.h"

#include <cmath>
#include <memory>

#include "analysis/channel_points.h"
#include "analysis/polynomial_fit.h"
#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::analysis {

namespace {

void Fail(PeriodCorrectionResult& result, int p, const std::string& reason) {
  PeriodRefinement& period = result.Periods[p];
  period.Refined = false;
  period.Failure = reason;
}

// Touches the periods in `refine` alone, so one already refused for lack of harmonics keeps its
// own reason.
void FailAll(PeriodCorrectionResult& result, const std::array<bool, 3>& refine,
             const std::string& reason) {
  for (int p = 0; p < 3; ++p)
    if (refine[p]) Fail(result, p, reason);
}

std::string Number(int value) {
  return std::to_string(value);
}

}  // namespace

PeriodCorrectionResult RefinePeriods(const table::ObservationTable& table, FitSettings& settings,
                                     const std::array<bool, 3>& periods, Real threshold,
                                     NormalSystem& system) {
  PeriodCorrectionResult result;
  // The passes fit about the mean time of the points, whatever the fit's own switches say.
  FitSettings model = settings;
  model.AutoMeanTime = true;
  model.RoundMeanTime = false;
  std::array<bool, 3> refine{};
  for (int p = 0; p < 3; ++p) {
    PeriodRefinement& period = result.Periods[p];
    period.Asked = periods[p];
    period.AngularFrequency = settings.AngularFrequency[p];
    if (!periods[p]) continue;
    if (settings.TrigDegree[p] <= 0)
      Fail(result, p, "it has no harmonics");
    else
      refine[p] = true;
  }
  model.PeriodCorrection = refine;
  const int n = ParameterCount(model);
  int k = 0;
  for (bool r : refine) k += r;

  bool done = k == 0;
  if (!done && n > MaxParameters) {
    FailAll(result, refine, "more than " + Number(MaxParameters) + " parameters");
    done = true;
  }
  const ChannelPoints points =
      done ? ChannelPoints{} : GatherChannelPoints(table, {1, table.RowCount}, 1, model.UseSigma,
                                               base::Parallelism{1});
  if (!done && points.Count == 0) {
    // As the fit says it: no point at all, or none an error value can weight.
    FailAll(result, refine,
            NotFittedReason(points.WithoutWeight > 0 ? ChannelFitStatus::NoUsableErrors
                                                     : ChannelFitStatus::NoPoints));
    done = true;
  }
  // Each refined frequency is a parameter of its own.
  if (!done && points.Count <= n + k) {
    FailAll(result, refine,
            Number(points.Count) + " points are not more than the " + Number(n) +
                " parameters and the " + (k == 1 ? "frequency" : Number(k) + " frequencies"));
    done = true;
  }

  auto extended = std::make_unique<NormalSystem>();
  auto block = std::make_unique<SplitBlock>();
  auto inverse = std::make_unique<SquareMatrix>();
  extended->ParameterCount = n + k;
  const int m = n + k;
  std::array<Real, BasisCapacity + 1> f{};
  bool converged = false;
  for (int pass = 1; !done && pass <= MaxCorrectionPasses; ++pass) {
    result.Passes = pass;
    // The base fit: the model's coefficients at the current frequencies.
    RunChannelFit(table, 1, points, model, system);
    if (model.Status[1] != ChannelFitStatus::Fitted) {
      FailAll(result, refine, NotFittedReason(model.Status[1]));
      done = true;
      break;
    }
    const ParameterVector c = ChannelOf(system, 1).Coefficient;
    const Real tMean = model.ChannelT_mean[1];

    // The extended system: the model's terms and the derivatives in the refined frequencies,
    // fitted to the residuals of the base fit.
    ClearSystem(*extended);
    block->Count = 0;
    for (int i = 0; i < points.Count; ++i) {
      EvaluateBasis(model, tMean, points.Time[i], f.data(), &c);
      Real fitted = 0;
      for (int j = 1; j <= n; ++j) fitted += c[j] * f[j];
      const int at = block->Count;
      for (int j = 1; j <= m; ++j) block->Column[j].Set(at, f[j]);
      block->Column[m + 1].Set(at, points.Value[i] - fitted);
      block->Weight[at] = points.Weight[i];
      if (++block->Count == BlockPoints) {
        AccumulateSplitBlock(*extended, *block);
        block->Count = 0;
      }
    }
    if (block->Count > 0) AccumulateSplitBlock(*extended, *block);
    Real diagonal = 1;
    for (int j = 1; j <= m; ++j) diagonal *= extended->Work[j][j];
    *inverse = extended->Work;
    const Real determinant = InvertNormalMatrix(*inverse, m);
    if (diagonal == 0 || !UsableConditionRatio(determinant / diagonal)) {
      FailAll(result, refine, "the extended normal system is singular");
      done = true;
      break;
    }

    converged = true;
    for (int p = 0, q = n; p < 3; ++p) {
      if (!refine[p]) continue;
      ++q;
      Real dw = 0;
      for (int j = 1; j <= m; ++j) dw += (*inverse)[j][q] * extended->RightSide[j];
      Real& w = model.AngularFrequency[p];
      w += dw;
      result.Periods[p].Correction = dw;
      if (!std::isfinite(w) || !(w > 0)) {
        FailAll(result, refine, "the correction left the positive frequencies");
        done = true;
        break;
      }
      if (!(std::fabs(dw / w) <= threshold)) converged = false;
    }
    if (done) break;
    if (converged) {
      const Real points1 = points.Count;
      for (int p = 0, q = n; p < 3; ++p) {
        if (!refine[p]) continue;
        ++q;
        const Real w = model.AngularFrequency[p];
        const Real sigmaW = system.sigma_0 * std::sqrt(std::fabs((*inverse)[q][q]) * (points1 - n) /
                                                       (points1 - n - k));
        PeriodRefinement& period = result.Periods[p];
        period.Refined = true;
        period.AngularFrequency = w;
        period.PeriodError = TwoPi * sigmaW / (w * w);
        settings.AngularFrequency[p] = w;
      }
      done = true;
    }
  }
  if (!done && !converged)
    FailAll(result, refine, "no convergence after " + Number(MaxCorrectionPasses) + " passes");

  // The store holds channel 1's base fit about this origin.
  if (result.Passes > 0) {
    settings.T_mean = model.T_mean;
    settings.ChannelT_mean[1] = model.ChannelT_mean[1];
    settings.Status[1] = model.Status[1];
    settings.nse = model.nse;
  }
  for (int p = 0; p < 3; ++p) {
    const PeriodRefinement& period = result.Periods[p];
    if (!period.Asked || period.Refined) continue;
    if (!result.Message.empty()) result.Message += "\n";
    result.Message += "period " + Number(p + 1) + " not refined: " + period.Failure;
  }
  return result;
}

std::string RefinementText(const PeriodCorrectionResult& result, int p) {
  const PeriodRefinement& period = result.Periods[p];
  const std::string index = Number(p + 1);
  return "w" + index + " = " + base::GeneralText(period.AngularFrequency) + "\r" + "dw" + index +
         "=" + base::GeneralText(period.Correction) + "\r" + "p" + index + "=" +
         base::GeneralText(TwoPi / period.AngularFrequency) + "\r" + "sig_p" + index + "=" +
         base::GeneralText(period.PeriodError);
}

std::vector<std::string> CorrectionReportLines(const PeriodCorrectionResult& result) {
  std::vector<std::string> lines = {"", "periods_corrections"};
  for (int p = 0; p < 3; ++p) {
    const PeriodRefinement& period = result.Periods[p];
    if (!period.Asked) continue;
    if (period.Refined)
      lines.push_back(RefinementText(result, p) + "\r\r");
    else
      lines.push_back("period " + Number(p + 1) + " not refined: " + period.Failure);
  }
  return lines;
}

PeriodCorrectionResult CorrectPeriods(const table::ObservationTable& table, FitSettings& settings,
                                      NormalSystem& system) {
  return RefinePeriods(table, settings, settings.PeriodCorrection, FitCorrectionThreshold, system);
}

// Typed text is passed on untouched even if it is malformed; checking it is left to
// ParsePeriodCorrectionFields.
PeriodCorrectionFields PreparePeriodCorrectionFields(PeriodCorrectionFields fields,
                                                     Real lightElementsPeriod, int degree,
                                                     int harmonicDegree) {
  if (fields.Period.empty()) fields.Period = base::GeneralText(lightElementsPeriod);
  if (fields.Degree.empty()) fields.Degree = Number(degree);
  if (fields.Harmonics.empty()) fields.Harmonics = Number(harmonicDegree);
  return fields;
}

std::optional<PeriodCorrectionRequest> ParsePeriodCorrectionFields(
    const PeriodCorrectionFields& fields, char decimalSeparator) {
  std::string period = fields.Period;
  // With ',' as the separator, both 0.5 and 0,5 become 0,5.
  for (char& ch : period)
    if (ch == ',' || ch == '.') ch = decimalSeparator;
  PeriodCorrectionRequest request;
  if (!base::ParseDecimal(period, request.Period) || !std::isfinite(request.Period) ||
      !(request.Period > 0))
    return std::nullopt;
  if (!base::ParseInteger(fields.Degree, request.Degree) || request.Degree < 0) return std::nullopt;
  if (!base::ParseInteger(fields.Harmonics, request.Harmonics) || request.Harmonics <= 0)
    return std::nullopt;
  // Counts a constant, the trend terms and a sine and cosine per harmonic: degree 1 with 25
  // harmonics gives 52 and passes, 26 harmonics give 54 and are refused. The long long keeps a
  // huge typed number from overflowing.
  if (2LL * request.Harmonics + request.Degree + 1 > MaxParameters) return std::nullopt;
  return request;
}

// The new degrees and the start frequency stay in `settings` even when the refinement fails.
// Periods 2 and 3 get no harmonics here, so they drop out of the model. The period must not be 0,
// which the parsed request guarantees.
SinglePeriodOutcome CorrectSinglePeriod(const table::ObservationTable& table, FitSettings& settings,
                                        const PeriodCorrectionRequest& request,
                                        NormalSystem& system) {
  settings.PolynomialDegree = request.Degree;
  settings.TrigDegree = {request.Harmonics, 0, 0};
  settings.AngularFrequency[0] = TwoPi / request.Period;
  SinglePeriodOutcome outcome;
  outcome.Result =
      RefinePeriods(table, settings, {true, false, false}, MenuCorrectionThreshold, system);
  outcome.Message = outcome.Result.Periods[0].Refined ? RefinementText(outcome.Result, 0)
                                                      : outcome.Result.Message;
  return outcome;
}

}  // namespace zet::analysis
