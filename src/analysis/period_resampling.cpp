#include "analysis/period_resampling.h"

#include <cmath>
#include <memory>
#include <random>

#include "analysis/channel_points.h"
#include "analysis/point_table.h"
#include "analysis/polynomial_fit.h"
#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::analysis {

namespace {

struct TrialFit {
  bool Converged = false;
  std::array<Real, 3> Period{};
  std::vector<Real> Coefficient;
};

// The coefficients of `model` at its frequencies on the table's points, about time 0.
bool FitCoefficients(const table::ObservationTable& table, FitSettings model, NormalSystem& system,
                     std::vector<Real>& coefficients, std::vector<Real>* errors) {
  model.AutoMeanTime = false;
  model.RoundMeanTime = false;
  model.PeriodCorrection = {};
  const ChannelPoints points =
      GatherChannelPoints(table, {1, table.RowCount}, 1, model.UseSigma, base::Parallelism{1});
  RunChannelFit(table, 1, points, model, system);
  if (model.Status[1] != ChannelFitStatus::Fitted) return false;
  const ChannelSystem& fit = ChannelOf(system, 1);
  const int n = ParameterCount(model);
  coefficients.assign(fit.Coefficient.begin() + 1, fit.Coefficient.begin() + 1 + n);
  if (errors)
    errors->assign(fit.CoefficientError.begin() + 1, fit.CoefficientError.begin() + 1 + n);
  return true;
}

// Most refits one request may ask for.
constexpr int MaxRefits = 100000;

bool TakeCount(const std::string& text, const char* name, int most, int& value,
               std::string& refusal) {
  if (text.empty()) return true;
  if (!base::ParseInteger(text, value) || value < 0 || value > most) {
    refusal = std::string(name) + ": \"" + text + "\" is not an integer from 0 to " +
              std::to_string(most);
    return false;
  }
  return true;
}

}  // namespace

std::string ParsePeriodResamplingFields(const PeriodResamplingFields& fields,
                                        PeriodResamplingRequest& request) {
  std::string refusal;
  int bootstrap = request.Method == PeriodResamplingMethod::Bootstrap ? request.Trials : 0;
  int monteCarlo = request.Method == PeriodResamplingMethod::MonteCarlo ? request.Trials : 0;
  int seed = static_cast<int>(request.Seed);
  if (!TakeCount(fields.Bootstrap, "--bootstrap", MaxRefits, bootstrap, refusal) ||
      !TakeCount(fields.MonteCarlo, "--monte-carlo", MaxRefits, monteCarlo, refusal) ||
      !TakeCount(fields.Seed, "--seed", 2147483647, seed, refusal))
    return refusal;
  if (bootstrap > 0 && monteCarlo > 0) return "give --bootstrap or --monte-carlo, not both";
  request.Method = bootstrap > 0    ? PeriodResamplingMethod::Bootstrap
                   : monteCarlo > 0 ? PeriodResamplingMethod::MonteCarlo
                                    : PeriodResamplingMethod::None;
  request.Trials = bootstrap + monteCarlo;
  request.Seed = static_cast<std::uint64_t>(seed);
  return {};
}

PeriodResampling ResamplePeriods(const table::ObservationTable& table, const FitSettings& settings,
                                 const PeriodCorrectionResult& result,
                                 const PeriodResamplingRequest& request,
                                 base::Parallelism threads) {
  PeriodResampling resampling;
  std::array<bool, 3> refined{};
  for (int p = 0; p < 3; ++p) refined[p] = result.Periods[p].Refined;
  if (request.Method == PeriodResamplingMethod::None || request.Trials <= 0 ||
      !(refined[0] || refined[1] || refined[2]))
    return resampling;

  const ChannelPoints points =
      GatherChannelPoints(table, {1, table.RowCount}, 1, settings.UseSigma, base::Parallelism{1});
  const int count = points.Count;
  Real origin = 0;
  for (int i = 0; i < count; ++i) origin += points.Time[i];
  origin /= count;
  // Times about the points' mean: a fit without the mean-time origin then has its coefficients
  // about that origin whatever points a trial drew.
  PointTable base(count, settings.UseSigma);
  for (int i = 0; i < count; ++i)
    base.Set(i, points.Time[i] - origin, points.Value[i], points.Weight[i]);

  FitSettings model = settings;
  auto system = std::make_unique<NormalSystem>();
  if (!FitCoefficients(base.Table, model, *system, resampling.Coefficient, &resampling.FormalError))
    return resampling;
  model.AutoMeanTime = false;
  const int n = static_cast<int>(resampling.Coefficient.size());
  const Real sigma0 = ChannelOf(*system, 1).sigma_0;
  std::vector<Real> fitted(count);
  {
    std::array<Real, BasisCapacity + 1> f{};
    for (int i = 0; i < count; ++i) {
      EvaluateBasis(model, 0, base.Table.Time[i + 1], f.data());
      Real sum = 0;
      for (int j = 1; j <= n; ++j) sum += resampling.Coefficient[j - 1] * f[j];
      fitted[i] = sum;
    }
  }

  std::vector<TrialFit> trials(request.Trials);
  base::ParallelFor(request.Trials, threads.Threads, [&](int trial) {
    std::mt19937_64 random(request.Seed * 0x9E3779B97F4A7C15ull +
                           static_cast<std::uint64_t>(trial));
    PointTable drawn(count, settings.UseSigma);
    if (request.Method == PeriodResamplingMethod::Bootstrap) {
      std::uniform_int_distribution<int> pick(0, count - 1);
      for (int i = 0; i < count; ++i) {
        const int k = pick(random);
        drawn.Set(i, base.Table.Time[k + 1], points.Value[k], points.Weight[k]);
      }
    } else {
      std::normal_distribution<double> noise(0, 1);
      for (int i = 0; i < count; ++i)
        drawn.Set(i, base.Table.Time[i + 1],
                  fitted[i] + sigma0 / std::sqrt(points.Weight[i]) * noise(random),
                  points.Weight[i]);
    }
    FitSettings trialModel = settings;
    auto trialSystem = std::make_unique<NormalSystem>();
    const PeriodCorrectionResult refit =
        RefinePeriods(drawn.Table, trialModel, refined, FitCorrectionThreshold, *trialSystem);
    TrialFit& out = trials[trial];
    out.Converged = true;
    for (int p = 0; p < 3; ++p) {
      if (!refined[p]) continue;
      out.Converged = out.Converged && refit.Periods[p].Refined;
      out.Period[p] = TwoPi / refit.Periods[p].AngularFrequency;
    }
    if (out.Converged)
      out.Converged =
          FitCoefficients(drawn.Table, trialModel, *trialSystem, out.Coefficient, nullptr);
  });

  resampling.Method = request.Method;
  resampling.Trials = request.Trials;
  resampling.CoefficientSpread.assign(n, 0);
  for (const TrialFit& trial : trials) {
    if (!trial.Converged) continue;
    ++resampling.Converged;
    for (int p = 0; p < 3; ++p)
      if (refined[p]) {
        const Real d = trial.Period[p] - TwoPi / settings.AngularFrequency[p];
        resampling.PeriodSpread[p] += d * d;
      }
    for (int j = 0; j < n; ++j) {
      const Real d = trial.Coefficient[j] - resampling.Coefficient[j];
      resampling.CoefficientSpread[j] += d * d;
    }
  }
  if (resampling.Converged > 0) {
    for (Real& s : resampling.PeriodSpread) s = std::sqrt(s / resampling.Converged);
    for (Real& s : resampling.CoefficientSpread) s = std::sqrt(s / resampling.Converged);
  }
  return resampling;
}

std::string ResamplingMethodName(PeriodResamplingMethod method) {
  return method == PeriodResamplingMethod::Bootstrap ? "bootstrap" : "Monte Carlo";
}

std::vector<std::string> ResamplingReportLines(const PeriodCorrectionResult& result,
                                               const PeriodResampling& resampling) {
  std::vector<std::string> lines;
  if (resampling.Trials == 0) return lines;
  const std::string name = ResamplingMethodName(resampling.Method);
  lines.push_back(name +
                  (resampling.Method == PeriodResamplingMethod::Bootstrap
                       ? " (the points drawn with replacement): "
                       : " (the fit plus Gaussian noise of the residual scatter): ") +
                  std::to_string(resampling.Converged) + " of " +
                  std::to_string(resampling.Trials) + " refits converged");
  if (resampling.Converged == 0) return lines;
  const auto ratio = [](Real spread, Real formal) {
    return formal > 0 ? base::GeneralText(spread / formal) : std::string("-");
  };
  for (int p = 0; p < 3; ++p) {
    if (!result.Periods[p].Refined) continue;
    const Real formal = result.Periods[p].PeriodError;
    lines.push_back("sig_p" + std::to_string(p + 1) + ": formal " + base::GeneralText(formal) +
                    ", " + name + " " + base::GeneralText(resampling.PeriodSpread[p]) + ", ratio " +
                    ratio(resampling.PeriodSpread[p], formal));
  }
  for (std::size_t j = 0; j < resampling.Coefficient.size(); ++j)
    lines.push_back("c" + std::to_string(j + 1) + " = " +
                    base::GeneralText(resampling.Coefficient[j]) + ": formal " +
                    base::GeneralText(resampling.FormalError[j]) + ", " + name + " " +
                    base::GeneralText(resampling.CoefficientSpread[j]) + ", ratio " +
                    ratio(resampling.CoefficientSpread[j], resampling.FormalError[j]));
  return lines;
}

}  // namespace zet::analysis
