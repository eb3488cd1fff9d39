#include "analysis/parabolic_extremum.h"

#include <cmath>

#include "base/number_text.h"
#include "table/key_files.h"

namespace zet::analysis {

std::optional<ParabolicVertex> FindParabolicExtremum(const table::ObservationTable& table, int row,
                                                     int channel) {
  if (row < 2 || row >= table.RowCount || channel < 1 || channel > base::MaxChannels ||
      !table.Present(row, channel))
    return std::nullopt;
  int before = 1;
  for (int r = row - 1; r >= 2; --r)
    if (table.Present(r, channel)) {
      before = r;
      break;
    }
  int after = table.RowCount;
  for (int r = row + 1; r <= table.RowCount - 1; ++r)
    if (table.Present(r, channel)) {
      after = r;
      break;
    }
  const auto& values = table.Channels[channel].Value;
  const int rows[3] = {before, row, after};
  // Times centred on their mean: Julian dates squared would lose the digits that matter.
  const Real mean = (table.Time[before] + table.Time[row] + table.Time[after]) / 3;
  Real u[3], y[3];
  for (int i = 0; i < 3; ++i) {
    u[i] = table.Time[rows[i]] - mean;
    y[i] = static_cast<std::size_t>(rows[i]) < values.size() ? values[rows[i]] : 0;
  }
  if (u[0] == u[1] || u[1] == u[2] || u[0] == u[2]) return std::nullopt;
  const Real d1 = (y[1] - y[0]) / (u[1] - u[0]);
  const Real d2 = (y[2] - y[1]) / (u[2] - u[1]);
  const Real a = (d2 - d1) / (u[2] - u[0]);
  if (a == 0 || !std::isfinite(a)) return std::nullopt;
  const Real b = d1 - a * (u[0] + u[1]);
  const Real c = y[0] - a * u[0] * u[0] - b * u[0];
  const Real ue = -b / (2 * a);
  ParabolicVertex vertex{ue + mean, c - b * b / (4 * a)};
  if (!std::isfinite(vertex.X) || !std::isfinite(vertex.Y)) return std::nullopt;
  return vertex;
}

std::string ParabolicExtremumMessage(const ParabolicVertex& vertex) {
  std::string text = "parabolic extremum x_e=" + base::GeneralText(vertex.X) +
                     "\n y_e=" + base::GeneralText(vertex.Y);
  if (vertex.X > 0)
    text += "\n1/x_e=" + base::GeneralText(1 / vertex.X) +
            "\nlg x_e=" + base::GeneralText(std::log10(vertex.X));
  return text;
}

std::string ExtremumRecord(const ParabolicVertex& vertex) {
  std::string text = base::ExponentialText(vertex.X) + " " + base::ExponentialText(vertex.Y);
  if (vertex.X > 0)
    text += " " + base::ExponentialText(1 / vertex.X) + " " +
            base::ExponentialText(std::log10(vertex.X));
  return text + "\r\n";
}

void AppendExtremum(const std::string& directory, const ParabolicVertex& vertex) {
  table::AppendToFile(table::FileInDirectory(directory, ParabolicExtremumFile),
                      ExtremumRecord(vertex));
}

}  // namespace zet::analysis
