#include "transforms/colour_channels.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/polynomial_fit.h"
#include "base/decimal_text.h"
#include "base/thread_pool.h"

namespace zet::transforms {

namespace {

using table::ObservationTable;

constexpr const char* TooFewRows = "Interpolation needs at least two rows; nothing was changed";

// Steps from `from` towards `step` (-1 or +1) while the time stays closer than `interval`; the
// first present cell of `channel` found, or 0. It counts only within `interval`.
int NextPresent(const ObservationTable& table, int row, int from, int step, int channel,
                Real interval) {
  const Real t = table.Time[row];
  int j = from;
  while ((step < 0 ? j > 1 : j < table.RowCount) && std::fabs(t - table.Time[j]) < interval) {
    j += step;
    if (table.Channels[channel].PointFlag[j] != 0)
      return std::fabs(t - table.Time[j]) <= interval ? j : 0;
  }
  return 0;
}

void CopyChannel(ObservationTable& table, int from, int to) {
  table.UseChannel(from);
  table.UseChannel(to);
  table.Channels[to] = table.Channels[from];
}

std::optional<Real> IntervalOf(const ObservationTable& table, std::optional<Real> interval,
                               Real factor) {
  if (interval) return interval;
  const std::optional<Real> step = SmallestTimeStep(table);
  if (!step) return std::nullopt;
  return factor * *step;
}

// The colours of n channels need channels n + 1..2n - 1.
std::optional<std::string> ColourRoomRefusal(int n) {
  if (2 * n - 1 <= base::MaxChannels) return std::nullopt;
  return "The colours of " + std::to_string(n) + " channels would need more than " +
         std::to_string(base::MaxChannels) + " channels; nothing was changed";
}

}  // namespace

std::optional<Real> ParseIntervalField(const std::string& text) {
  Real value = 0;
  if (!base::ParseDecimal(text, value) || !(value > 0) || !std::isfinite(value))
    return std::nullopt;
  return value;
}

void InterpolateCell(ObservationTable& table, int row, int source, int target, Real interval) {
  table.UseChannel(source);
  table.UseChannel(target);
  const table::Channel& s = table.Channels[source];
  Real value = 0;
  const int i0 = NextPresent(table, row, row, -1, source, interval);
  const int i2 = i0 ? NextPresent(table, row, row, +1, source, interval) : 0;
  if (i0 && i2) {
    const int i1 = NextPresent(table, row, i0, -1, source, interval);
    const int i3 = NextPresent(table, row, i2, +1, source, interval);
    const Real t = table.Time[row];
    if (i1 && i3) {
      const int nodes[4] = {i1, i0, i2, i3};
      for (int b : nodes) {
        Real weight = 1;
        for (int c : nodes)
          if (c != b) weight *= (t - table.Time[c]) / (table.Time[b] - table.Time[c]);
        value += s.Value[b] * weight;
      }
    } else {
      value = s.Value[i0] + (s.Value[i2] - s.Value[i0]) * (t - table.Time[i0]) /
                                (table.Time[i2] - table.Time[i0]);
    }
  }
  table.Channels[target].Value[row] = value;
  table.Channels[target].PointFlag[row] = value != 0 ? 1 : 0;
}

std::optional<Real> SmallestTimeStep(const ObservationTable& table) {
  if (table.RowCount < 2) return std::nullopt;
  Real smallest = table.Time[2] - table.Time[1];
  for (int r = 3; r <= table.RowCount; ++r)
    smallest = std::min(smallest, table.Time[r] - table.Time[r - 1]);
  return smallest;
}

TransformOutcome InterpolateAllChannels(ObservationTable& table, std::optional<Real> interval) {
  TransformOutcome outcome;
  if (table.ChannelCount >= base::MaxChannels) {
    outcome.Refusal = "Interpolation needs a spare channel beyond the " +
                      std::to_string(base::MaxChannels) + " loaded ones; nothing was changed";
    return outcome;
  }
  table::MergeEqualTimes(table);
  const std::optional<Real> delta = IntervalOf(table, interval, 2 * Real(table.ChannelCount) + 1);
  if (!delta) {
    outcome.Refusal = TooFewRows;
    return outcome;
  }
  const int spare = table.ChannelCount + 1;
  for (int i = 1; i <= table.ChannelCount; ++i) {
    CopyChannel(table, i, spare);
    for (int a = 1; a <= table.RowCount; ++a)
      if (table.Channels[spare].PointFlag[a] == 0) InterpolateCell(table, a, spare, i, *delta);
  }
  outcome.ChannelsAdded = table.ChannelCount - table.ShownChannels;
  table.ShownChannels = table.ChannelCount;
  outcome.Interval = *delta;
  return outcome;
}

TransformOutcome InterpolateTwoColours(ObservationTable& table, std::optional<Real> interval) {
  TransformOutcome outcome;
  if (table.ChannelCount < 2) {
    outcome.Refusal = "Interpolation 2->5 needs two colours in channels 1 and 2";
    return outcome;
  }
  table::MergeEqualTimes(table);
  const std::optional<Real> delta = IntervalOf(table, interval, 50);
  if (!delta) {
    outcome.Refusal = TooFewRows;
    return outcome;
  }
  for (int i = 1; i <= 2; ++i) {
    CopyChannel(table, i, i + 2);
    for (int a = 1; a <= table.RowCount; ++a)
      if (table.Channels[i + 2].PointFlag[a] == 0) InterpolateCell(table, a, i + 2, i + 2, *delta);
  }
  table.UseChannel(5);
  for (int r = 1; r <= table.RowCount; ++r) {
    const bool both = table.Present(r, 3) && table.Present(r, 4);
    table.Channels[5].Value[r] = both ? table.Channels[3].Value[r] - table.Channels[4].Value[r] : 0;
    table.Channels[5].PointFlag[r] = both ? 1 : 0;
  }
  outcome.ChannelsAdded = 5 - table.ShownChannels;
  table.ChannelCount = table.ShownChannels = 5;
  outcome.Interval = *delta;
  return outcome;
}

TransformOutcome AddColours(ObservationTable& table) {
  const int n = table.ShownChannels;
  TransformOutcome outcome;
  outcome.Refusal = ColourRoomRefusal(n);
  if (outcome.Refusal) return outcome;
  for (int j = 2; j <= n; ++j) {
    const int target = n + j - 1;
    table.UseChannel(j - 1);
    table.UseChannel(j);
    table.UseChannel(target);
    for (int r = 1; r <= table.RowCount; ++r) {
      const bool both = table.Present(r, j - 1) && table.Present(r, j);
      table.Channels[target].Value[r] =
          both ? table.Channels[j - 1].Value[r] - table.Channels[j].Value[r] : 0;
      table.Channels[target].PointFlag[r] = both ? 1 : 0;
    }
  }
  table.ShownChannels = std::max(2 * n - 1, n);
  outcome.ChannelsAdded = table.ShownChannels - n;
  return outcome;
}

TransformOutcome AddFittedColours(ObservationTable& table, const analysis::FitSettings& settings,
                                  const analysis::NormalSystem& system, base::Parallelism threads) {
  const int n = table.ShownChannels;
  TransformOutcome outcome;
  outcome.Refusal = ColourRoomRefusal(n);
  if (outcome.Refusal) return outcome;
  std::string unfitted;
  for (int c = 1; c <= n; ++c) {
    if (settings.Status[c] == analysis::ChannelFitStatus::Fitted) continue;
    unfitted += (unfitted.empty() ? "" : "; ") + std::string("channel ") + std::to_string(c) +
                ": " + analysis::NotFittedReason(settings.Status[c]);
  }
  if (!unfitted.empty()) {
    outcome.Refusal = "No colours from the approximations: " + unfitted + "; nothing was changed";
    return outcome;
  }
  for (int c = 1; c < 2 * n; ++c) table.UseChannel(c);
  // The fits cost a basis evaluation per channel and row: rows in blocks on several cores. Each
  // channel's fit is evaluated once per row and shared by the two colours it enters.
  constexpr int Block = 16384;
  const int rows = table.RowCount;
  base::ParallelFor((rows + Block - 1) / Block, threads.Threads, [&](int block) {
    std::array<Real, base::MaxChannels + 1> fitted{};
    const int last = std::min(rows, (block + 1) * Block);
    for (int r = block * Block + 1; r <= last; ++r) {
      for (int c = 1; c <= n; ++c)
        fitted[c] = analysis::FitValue(settings, system, c, table.Time[r]);
      for (int j = 2; j <= n; ++j) {
        table.Channels[n + j - 1].Value[r] = fitted[j - 1] - fitted[j];
        table.Channels[n + j - 1].PointFlag[r] = 1;
      }
    }
  });
  table.ShownChannels = std::max(2 * n - 1, n);
  outcome.ChannelsAdded = table.ShownChannels - n;
  return outcome;
}

void ReplaceWithColours(ObservationTable& table) {
  for (int k = table.ShownChannels; k >= 2; --k) {
    table.UseChannel(k - 1);
    table.UseChannel(k);
    table::Channel& channel = table.Channels[k];
    for (int r = 1; r <= table.RowCount; ++r) {
      if (channel.PointFlag[r] != 0 && table.Present(r, k - 1)) {
        channel.Value[r] = table.Channels[k - 1].Value[r] - channel.Value[r];
      } else {
        channel.PointFlag[r] = 0;
      }
    }
  }
}

}  // namespace zet::transforms
