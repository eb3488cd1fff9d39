#pragma once
// The report texts of the artificial comparison star and of the comparison-star statistics, from
// what the computations returned. The files are named and replaced by their callers; a writer
// puts its lines into the file it is given and commits nothing.
#include "base/text_file.h"
#include "reduction/comparison_statistics.h"
#include "reduction/light_curve.h"
#include "reduction/weight_determination.h"

namespace zet::reduction {

// "_lc": per complete row the time, each channel against the artificial star on the scale of
// the comparison star, m and e. The rows are formatted on up to `threads` threads.
void WriteLightCurveReport(base::ReplacingFile& file, const CompleteRows& rows,
                           const ComparisonSolution& solution, const ComparisonStar& settings,
                           base::Parallelism threads);
// "_stat": per channel its mean on the comparison star's scale, its scatter and standard error.
void WriteStatReport(base::ReplacingFile& file, const CompleteRows& rows,
                     const ComparisonSolution& solution, const ComparisonStar& settings);
// "fin": the weights, then per row the changed values with S and e; `table` as LightCurve left it.
void WriteFinReport(base::ReplacingFile& file, const table::ObservationTable& table,
                    const ComparisonStar& settings, const ComparisonSolution& solution,
                    const LightCurveOutcome& curve, base::Parallelism threads);

// "_Run2.txt", which begins with its own name, and the light curve "_.dat".
void WriteTwoComparisonReport(base::ReplacingFile& file, const TwoComparisonResult& result);
void WriteTwoComparisonCurve(base::ReplacingFile& file, const TwoComparisonResult& result);

// "_stat2", which begins with its own name; `table` as RunMultiStar left it.
void WriteMultiStarReport(base::ReplacingFile& file, const MultiStarResult& result,
                          const table::ObservationTable& table);

}  // namespace zet::reduction
