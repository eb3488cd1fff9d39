#pragma once
// The local trend fits of the extremum timing: a polynomial of channel 1 over a few rows.
#include "analysis/channel_points.h"
#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "table/observation_table.h"

namespace zet::analysis {

// Channel 1's trend of degree `settings.PolynomialDegree` (TrigDegree 0) over `rows`, fitted in
// Legendre polynomials of u = (t - T_mean) / h, h the largest distance of a used time from
// T_mean: the model of RunFit, but its conditioning test then judges the spread of the times,
// not the powers, whose determinant ratio falls below the bound from degree 8 or 9 on any data.
// Kept as RunFit keeps a fit: coefficients and inverse in powers of t - T_mean (converted
// exactly), the statistics, the channel's status; a failed fit leaves the previous one whole.
ChannelFitStatus FitLocalTrend(const table::ObservationTable& table, RowRange rows,
                               FitSettings& settings, NormalSystem& system);

}  // namespace zet::analysis
