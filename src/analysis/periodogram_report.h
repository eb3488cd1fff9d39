#pragma once
// The text of the periodogram's files: the parameter line of the ".p" file, the lines of the
// ".dat" periodogram and of the nights' summary "period.dat".
#include <string>
#include <vector>

#include "analysis/periodogram.h"

namespace zet::analysis {

// P_min P_max s m N_f S0 N t_first t_last R, with t_first, t_last the times of the first and last
// row whose channel-1 value is not 0, and R = (t_last - t_first) N / (N - 1) (1/P_min - 1/P_max).
std::string PeriodogramParameterLine(const table::ObservationTable& table,
                                     const PeriodogramSettings& settings,
                                     const PeriodogramResult& head);

// The ".dat" line of frequency k of a window into `line`, CR LF included: the frequency, then
// theta of each channel ("r" for one not computed), in the 23-character exponential form.
void PeriodogramLine(std::string& line, Real frequency, const std::vector<std::vector<Real>>& theta,
                     int at, const std::vector<bool>& computed);

// The decimals of the summary's frequency column for a grid step of `deltaOmega`.
int NightsSummaryDecimals(Real deltaOmega);
// A summary line: frequency, sigma, mean - sigma, mean + sigma, minimum, maximum, mean.
std::string NightsSummaryLine(Real frequency, const NightsSummary::Values& values, int decimals);

}  // namespace zet::analysis
