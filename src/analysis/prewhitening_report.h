#pragma once
// The texts of a prewhitening: the report, the frequency table (ECSV or CSV), the residuals as
// a data table, and the spectral window.
#include <string>
#include <vector>

#include "analysis/prewhitening.h"

namespace zet::analysis {

std::vector<std::string> PrewhiteningReportLines(const PrewhiteningResult& result,
                                                 const PrewhiteningSettings& settings);

// The columns frequency, sigma_frequency, period, amplitude, sigma_amplitude, phase,
// sigma_phase, snr, flags: the resampled errors where they were asked, else the formal ones.
// `ecsv`: the ECSV 1.0 header with units, else a plain CSV header line.
std::vector<std::string> FrequencyTableLines(const PrewhiteningResult& result, bool ecsv);

// "time residual" lines with the absolute times, as the tool reads them back.
std::vector<std::string> ResidualLines(const PrewhiteningResult& result);

// "frequency window" lines over the search's grid.
std::vector<std::string> SpectralWindowLines(const PrewhiteningResult& result, double fMin,
                                             base::Parallelism threads);

}  // namespace zet::analysis
