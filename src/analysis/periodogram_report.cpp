#include "analysis/periodogram_report.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"

namespace zet::analysis {
namespace {

// The time of the first and of the last row whose channel-1 value is not 0; 0 when none is.
Real FirstNonZeroTime(const table::ObservationTable& table) {
  const auto& value = table.Channels[1].Value;
  const int rows = std::min<int>(table.RowCount, static_cast<int>(value.size()) - 1);
  for (int r = 1; r <= rows; ++r)
    if (value[r] != 0) return table.Time[r];
  return 0;
}

Real LastNonZeroTime(const table::ObservationTable& table) {
  const auto& value = table.Channels[1].Value;
  const int rows = std::min<int>(table.RowCount, static_cast<int>(value.size()) - 1);
  for (int r = rows; r >= 1; --r)
    if (value[r] != 0) return table.Time[r];
  return 0;
}

}  // namespace

std::string PeriodogramParameterLine(const table::ObservationTable& table,
                                     const PeriodogramSettings& settings,
                                     const PeriodogramResult& head) {
  const Real tFirst = FirstNonZeroTime(table), tLast = LastNonZeroTime(table);
  const int n = head.N;
  const Real span = 1 / settings.MinPeriod - 1 / settings.MaxPeriod;
  const Real r = n > 1 ? (tLast - tFirst) * n / (n - 1) * span : 1;
  return base::ExponentialText(settings.MinPeriod) + " " +
         base::ExponentialText(settings.MaxPeriod) + " " + std::to_string(settings.TrendDegree) +
         " " + std::to_string(settings.HarmonicDegree) + " " +
         std::to_string(settings.FrequencyCount) + " " +
         base::ExponentialText(head.S0.empty() ? 0 : head.S0[0]) + " " + std::to_string(n) + " " +
         base::ExponentialText(tFirst) + " " + base::ExponentialText(tLast) + " " +
         base::ExponentialText(r);
}

void PeriodogramLine(std::string& line, Real frequency, const std::vector<std::vector<Real>>& theta,
                     int at, const std::vector<bool>& computed) {
  // Built in place: no text is made per number.
  line.resize((theta.size() + 1) * (base::ExponentialLength + 1) + 2);
  char* end = base::WriteExponential(line.data(), frequency);
  for (std::size_t c = 0; c < theta.size(); ++c) {
    *end++ = ' ';
    if (computed[c])
      end = base::WriteExponential(end, theta[c][at]);
    else
      *end++ = 'r';
  }
  *end++ = '\r';
  *end++ = '\n';
  line.resize(static_cast<std::size_t>(end - line.data()));
}

int NightsSummaryDecimals(Real deltaOmega) {
  int decimals = static_cast<int>(std::trunc(std::log10(deltaOmega) + 1));
  // A grid finer than 1 gives no positive count: then enough decimals to tell neighbours apart.
  if (decimals <= 0)
    decimals = std::clamp(1 - static_cast<int>(std::floor(std::log10(deltaOmega))), 1, 18);
  return decimals;
}

std::string NightsSummaryLine(Real frequency, const NightsSummary::Values& values, int decimals) {
  std::string line = base::FixedText(frequency, decimals + 2, decimals);
  base::AppendFixed(line, values.Sigma, 9, 6);
  base::AppendFixed(line, values.Mean - values.Sigma, 10, 6);
  base::AppendFixed(line, values.Mean + values.Sigma, 9, 6);
  base::AppendFixed(line, values.Minimum, 9, 6);
  base::AppendFixed(line, values.Maximum, 9, 6);
  base::AppendFixed(line, values.Mean, 9, 6);
  return line;
}

}  // namespace zet::analysis
