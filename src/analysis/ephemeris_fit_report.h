#pragma once
// The texts of an ephemeris fit: the report both front ends show, the one-row table of the
// elements with their errors (and covariances, which the propagated errors of the predictions
// need), and that table read back.
#include <optional>
#include <string>
#include <vector>

#include "analysis/ephemeris_fit.h"
#include "formats/column_table.h"

namespace zet::analysis {

// The elements with their errors, chi^2, dP/dt = 2Q/P with a quadratic term, one line per
// timing with its residual, and the outliers named.
std::vector<std::string> EphemerisReportLines(const EphemerisFit& fit,
                                              const std::vector<Timing>& timings,
                                              const table::TimeScale& scale);

// Columns T0, sigma_T0, P, sigma_P, Q, sigma_Q, chi2_reduced, then the covariances cov_T0_P,
// cov_T0_Q, cov_P_Q; the time scale in the header.
formats::ColumnTable EphemerisTableOf(const EphemerisFit& fit, const table::TimeScale& scale);

struct ReadEphemeris {
  EphemerisFit Fit;
  std::optional<table::TimeScale> Scale;
};
// The first row of such a table (ECSV or CSV); a table without the covariance columns gives
// independent errors. nullopt without the columns T0 and P or a row of numbers.
std::optional<ReadEphemeris> ReadEphemerisText(const std::string& text);

}  // namespace zet::analysis
