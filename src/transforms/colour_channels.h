#pragma once
// The Color menu: gaps of channels measured one colour after another filled by interpolation in
// time, and colour indices (differences of neighbouring channels).
#include <optional>
#include <string>

#include "analysis/fit_settings.h"
#include "analysis/normal_system.h"
#include "table/observation_table.h"
#include "transforms/data_transforms.h"

namespace zet::transforms {

// Interpolates the absent cell (row, source) from the present cells of `source` within
// `interval` of its time: cubic through two points on each side, linear through one on each
// side, nothing beyond the data. The value lands in (row, target), present unless exactly 0.
// False when the value came out as no finite number: the cell is then absent.
bool InterpolateCell(table::ObservationTable& table, int row, int source, int target,
                     Real interval);

// The smallest positive difference of neighbouring times (a repeated time has no step); nullopt
// when no two neighbours differ.
std::optional<Real> SmallestTimeStep(const table::ObservationTable& table);

// The "Set interval" box: a number above 0 ("." and "," both decimal points), else nullopt.
std::optional<Real> ParseIntervalField(const std::string& text);

// "Interpolation (replace original)": every absent cell of channels 1..ChannelCount filled from
// the points the channel had before. `interval` when given, else (2 ChannelCount + 1) times the
// smallest time step. Refused with 52 channels (the copy needs a spare one) and below two rows.
TransformOutcome InterpolateAllChannels(table::ObservationTable& table,
                                        std::optional<Real> interval);

// "Interpolation 2->5": channels 1 and 2, their interpolated copies in 3 and 4, and 3 - 4 in 5.
// `interval` when given, else 50 times the smallest time step. Refused below two rows.
TransformOutcome InterpolateTwoColours(table::ObservationTable& table,
                                       std::optional<Real> interval);

// "Add colors as channels": channel (j - 1) - j as new channel n + j - 1 for j = 2..n while it
// fits within MaxChannels; ShownChannels becomes min(2n - 1, MaxChannels), and the message says
// how many were added. A difference that is no finite number is absent and counted. Refused when
// not one colour fits.
TransformOutcome AddColours(table::ObservationTable& table);

// "Add colors as channels, use aproximations": the difference of the fitted values of channels
// j - 1 and j at every row's time as new channel n + j - 1, present in every row. The caller has
// fitted channels 1..n; refused when one of them has no fit, or as AddColours refuses. The rows
// are evaluated on up to `threads` threads.
TransformOutcome AddFittedColours(table::ObservationTable& table,
                                  const analysis::FitSettings& settings,
                                  const analysis::NormalSystem& system, base::Parallelism threads);

// "Replace channels 2.. with colors": channel k becomes (k - 1) - k, k = n down to 2; a
// difference that is no finite number is absent and counted.
TransformOutcome ReplaceWithColours(table::ObservationTable& table);

}  // namespace zet::transforms
