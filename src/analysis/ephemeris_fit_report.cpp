#include "analysis/ephemeris_fit_report.h"

#include <cmath>

#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::analysis {

namespace {

constexpr Real SecondsPerYear = 86400.0L * 365.25L;

std::string WithError(Real value, Real error) {
  return base::GeneralText(value) + " +/- " + base::GeneralText(error);
}

}  // namespace

std::vector<std::string> EphemerisReportLines(const EphemerisFit& fit,
                                              const std::vector<Timing>& timings,
                                              const table::TimeScale& scale) {
  std::vector<std::string> lines;
  lines.push_back(std::string(fit.Quadratic ? "quadratic" : "linear") + " ephemeris from " +
                  std::to_string(fit.Count) + " timings, " +
                  (fit.Weights == EphemerisWeights::Sigma ? "weights 1/error^2" : "equal weights") +
                  ", times " + table::TimeScaleText(scale));
  lines.push_back("T0 = " + WithError(fit.T0, fit.SigmaT0));
  lines.push_back("P  = " + WithError(fit.P, fit.SigmaP));
  if (fit.Quadratic) lines.push_back("Q  = " + WithError(fit.Q, fit.SigmaQ));
  lines.push_back("chi2_reduced = " + base::GeneralText(fit.Chi2Reduced));
  if (fit.Quadratic && fit.P != 0) {
    const Real rate = 2 * fit.Q / fit.P, rateError = 2 * fit.SigmaQ / std::fabs(fit.P);
    lines.push_back("dP/dt = 2Q/P = " + WithError(rate, rateError) + " (" +
                    WithError(rate * SecondsPerYear, rateError * SecondsPerYear) + " s/yr)");
  }
  lines.push_back("time  error  kind  epoch  residual  residual/sigma");
  for (std::size_t i = 0; i < timings.size() && i < fit.Residuals.size(); ++i) {
    const Timing& t = timings[i];
    lines.push_back(base::ExactText(t.Time) + "  " + base::GeneralText(t.Error) + "  " +
                    KindName(t.Kind) + "  " + base::GeneralText(t.Epoch) + "  " +
                    base::FixedPrecisionText(fit.Residuals[i], 8, 6) + "  " +
                    base::FixedPrecisionText(fit.Normalised[i], 8, 2));
  }
  if (fit.Outliers.empty()) {
    lines.push_back("no timing beyond 3 sigma");
  } else {
    std::string named = "beyond 3 sigma:";
    for (const int i : fit.Outliers)
      named += " " + base::ExactText(timings[i].Time) +
               " (E = " + base::GeneralText(timings[i].Epoch) + ")";
    lines.push_back(named);
  }
  return lines;
}

formats::ColumnTable EphemerisTableOf(const EphemerisFit& fit, const table::TimeScale& scale) {
  formats::ColumnTable table;
  const std::string scaleText = table::TimeScaleText(scale);
  table.Columns = {{"T0", "d", false, scaleText},   {"sigma_T0", "d", false, ""},
                   {"P", "d", false, ""},           {"sigma_P", "d", false, ""},
                   {"Q", "d", false, ""},           {"sigma_Q", "d", false, ""},
                   {"chi2_reduced", "", false, ""}, {"cov_T0_P", "", false, ""},
                   {"cov_T0_Q", "", false, ""},     {"cov_P_Q", "", false, ""}};
  table.Meta = {{"time_scale", scaleText}};
  table.Rows.push_back(
      {base::ExactText(fit.T0), base::ExactText(fit.SigmaT0), base::ExactText(fit.P),
       base::ExactText(fit.SigmaP), base::ExactText(fit.Q), base::ExactText(fit.SigmaQ),
       base::ExactText(fit.Chi2Reduced), base::ExactText(fit.Covariance[0][1]),
       base::ExactText(fit.Covariance[0][2]), base::ExactText(fit.Covariance[1][2])});
  return table;
}

std::optional<ReadEphemeris> ReadEphemerisText(const std::string& text) {
  const std::optional<formats::ColumnTable> table = formats::ReadColumnText(text);
  if (!table || table->Rows.empty()) return std::nullopt;
  const std::vector<std::string>& row = table->Rows.front();
  const auto value = [&](const char* name, bool needed) -> std::optional<Real> {
    const int k = formats::ColumnIndex(*table, name);
    Real x = 0;
    if (k >= 0 && k < static_cast<int>(row.size()) && base::ParseDecimal(row[k], x) &&
        std::isfinite(x))
      return x;
    return needed ? std::nullopt : std::optional<Real>(0);
  };
  const auto t0 = value("T0", true), p = value("P", true);
  if (!t0 || !p) return std::nullopt;
  ReadEphemeris read;
  EphemerisFit& fit = read.Fit;
  fit.T0 = *t0;
  fit.P = *p;
  fit.Q = *value("Q", false);
  fit.Quadratic = fit.Q != 0;
  fit.SigmaT0 = *value("sigma_T0", false);
  fit.SigmaP = *value("sigma_P", false);
  fit.SigmaQ = *value("sigma_Q", false);
  fit.Chi2Reduced = *value("chi2_reduced", false);
  const Real sigma[3] = {fit.SigmaT0, fit.SigmaP, fit.SigmaQ};
  for (int j = 0; j < 3; ++j) fit.Covariance[j][j] = sigma[j] * sigma[j];
  fit.Covariance[0][1] = fit.Covariance[1][0] = *value("cov_T0_P", false);
  fit.Covariance[0][2] = fit.Covariance[2][0] = *value("cov_T0_Q", false);
  fit.Covariance[1][2] = fit.Covariance[2][1] = *value("cov_P_Q", false);
  if (const auto scale = formats::MetaValue(*table, "time_scale"))
    read.Scale = table::ParseTimeScale(*scale);
  return read;
}

}  // namespace zet::analysis
