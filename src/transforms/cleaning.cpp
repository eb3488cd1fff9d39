#include "transforms/cleaning.h"

#include <algorithm>
#include <cmath>

namespace zet::transforms {

namespace {

using base::Real;
using table::ObservationTable;

void Gather(const ObservationTable& table, int n, CleaningStatistics& s) {
  s.Mean.assign(n + 1, 0);
  s.MeanSquare.assign(n + 1, 0);
  s.Deviation.assign(n + 1, 0);
  s.Count.assign(n + 1, 0);
  // Index 0 pools the cells instead of averaging channel means, so a channel with more usable
  // cells weighs more. Values 1 and 3 give mean 2, mean square 5 and deviation 1.
  std::vector<Real> sum(n + 1, 0), square(n + 1, 0);
  for (int j = 1; j <= n; ++j) {
    const table::Channel& column = table.Channels[j];
    for (int r = 1; r <= table.RowCount; ++r) {
      const Real x = column.Value[r];
      if (column.PointFlag[r] == 0 || !(x > 0)) continue;
      sum[j] += x;
      square[j] += x * x;
      ++s.Count[j];
    }
    sum[0] += sum[j];
    square[0] += square[j];
    s.Count[0] += s.Count[j];
  }
  for (int j = 0; j <= n; ++j) {
    if (s.Count[j] == 0) continue;
    s.Mean[j] = sum[j] / s.Count[j];
    s.MeanSquare[j] = square[j] / s.Count[j];
    // Rounding can leave the difference a hair below 0 for a constant channel.
    s.Deviation[j] = std::sqrt(std::max<Real>(s.MeanSquare[j] - s.Mean[j] * s.Mean[j], 0));
  }
}

void RemoveOutliers(ObservationTable& table, int n, const CleaningStatistics& s) {
  if (s.Mean[0] == 0) return;
  for (int r = 1; r <= table.RowCount; ++r) {
    Real sum = 0;
    int count = 0;
    for (int j = 1; j <= n; ++j) {
      const Real x = table.Channels[j].Value[r];
      if (table.Channels[j].PointFlag[r] != 0 && x > 0) {
        sum += x;
        ++count;
      }
    }
    const Real level = count > 0 ? sum / count : 0;
    for (int j = 1; j <= n; ++j) {
      const Real spread = s.Deviation[0] + s.Deviation[j];
      if (spread == 0) continue;  // no scatter to measure against
      // With channel mean 20, overall mean 10 and row level 11 the cell should be near 22;
      // deviations of 1 and 2 let it differ by up to 9.
      const Real expected = s.Mean[j] * level / s.Mean[0];
      if (std::fabs(table.Channels[j].Value[r] - expected) / spread > 3)
        table.Channels[j].PointFlag[r] = 0;
    }
  }
}

bool PresentIn(const ObservationTable& table, int r, int i) {
  const auto& flags = table.Channels[i].PointFlag;
  return flags[r - 1] != 0 && flags[r] != 0 && flags[r + 1] != 0;
}

void Fill(ObservationTable& table, int n) {
  for (int j = 1; j <= n; ++j) {
    table::Channel& column = table.Channels[j];
    for (int r = 2; r < table.RowCount; ++r) {
      if (column.PointFlag[r] != 0) continue;
      const bool before = column.PointFlag[r - 1] != 0;
      const bool after = column.PointFlag[r + 1] != 0;
      if (!before && !after) continue;
      Real p = 0, f = 0, c = 0;
      for (int i = 1; i <= n; ++i) {
        if (!PresentIn(table, r, i)) continue;
        p += table.Channels[i].Value[r - 1];
        f += table.Channels[i].Value[r + 1];
        c += table.Channels[i].Value[r];
      }
      Real value = 0;
      if (before && after && p + f != 0) {
        value = (column.Value[r - 1] + column.Value[r + 1]) * c / (p + f);
      } else if (before && !after && p != 0) {
        value = column.Value[r - 1] * c / p;
      } else if (after && !before && f != 0) {
        value = column.Value[r + 1] * c / f;
      } else {
        continue;
      }
      // Sums of extreme values can overflow: such a cell stays absent.
      if (!std::isfinite(value)) continue;
      column.Value[r] = value;
      column.PointFlag[r] = 1;
    }
  }
}

bool AnyAbsent(const ObservationTable& table, int n) {
  for (int j = 1; j <= n; ++j) {
    const auto& flags = table.Channels[j].PointFlag;
    for (int r = 1; r <= table.RowCount; ++r)
      if (flags[r] == 0) return true;
  }
  return false;
}

}  // namespace

CleaningOutcome Clean(ObservationTable& table) {
  const int n = table.ShownChannels;
  CleaningOutcome outcome;
  for (int j = 1; j <= n; ++j) {
    table.UseChannel(j);
    table::Channel& column = table.Channels[j];
    for (int r = 1; r <= table.RowCount; ++r)
      if (column.Value[r] < 0) column.PointFlag[r] = 0;
  }
  // A cell without a usable neighbour or reference stays absent, so the loop also needs the pass
  // limit to end.
  do {
    Gather(table, n, outcome.Statistics);
    RemoveOutliers(table, n, outcome.Statistics);
    Fill(table, n);
    ++outcome.Passes;
  } while (AnyAbsent(table, n) && outcome.Passes < MaxCleaningPasses);
  for (int j = 1; j <= n; ++j)
    for (int r = 1; r <= table.RowCount; ++r) table.Channels[j].PointFlag[r] = 1;
  return outcome;
}

}  // namespace zet::transforms
