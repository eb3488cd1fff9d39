#pragma once
// Insert: the vertex of the parabola through the cursor point and its nearest present
// neighbours, the message that shows it and the record that "ext.dat" gets. Rows and channels
// from 1.
#include <optional>
#include <string>

#include "table/observation_table.h"

namespace zet::analysis {

using base::Real;

struct ParabolicVertex {
  Real X = 0;  // x_e
  Real Y = 0;  // y_e
};

// Nothing on the first or last row, on an absent cell, and where the three points have no
// vertex (two equal times, or three points on a line).
std::optional<ParabolicVertex> FindParabolicExtremum(const table::ObservationTable& table, int row,
                                                     int channel);

// "parabolic extremum x_e=..." with "1/x_e=" and "lg x_e=" lines when x_e > 0.
std::string ParabolicExtremumMessage(const ParabolicVertex& vertex);

// x_e and y_e, and 1/x_e and lg x_e when x_e > 0, in the 23-character exponential form.
std::string ExtremumRecord(const ParabolicVertex& vertex);
inline constexpr const char* ParabolicExtremumFile = "ext.dat";
// Appends the record to "ext.dat" in `directory` (empty: the current one); throws base::IoError.
void AppendExtremum(const std::string& directory, const ParabolicVertex& vertex);

}  // namespace zet::analysis
