#include "transforms/colour_channels.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "analysis/polynomial_fit.h"
#include "base/decimal_text.h"
#include "base/thread_pool.h"

namespace zet::transforms {

namespace {

using table::ObservationTable;

constexpr const char* TooFewRows =
    "Interpolation needs at least two rows of different times; nothing was changed";

// Steps from `from` towards `step` (-1 or +1) while the time stays closer than `interval`; the
// first present cell of `channel` found, or 0. It counts only within `interval`.
int NextPresent(const ObservationTable& table, int row, int from, int step, int channel,
                Real interval) {
  // The cell at `from` itself is not tested, which lets a second call continue from the first
  // call's result. With interval 3, a row at time 14 and absent time 12, the walk reaches time 10;
  // a present cell there is 4 away and gives 0.
  const Real t = table.Time[row];
  int j = from;
  while ((step < 0 ? j > 1 : j < table.RowCount) && std::fabs(t - table.Time[j]) < interval) {
    j += step;
    if (table.Channels[channel].PointFlag[j] != 0)
      return std::fabs(t - table.Time[j]) <= interval ? j : 0;
  }
  return 0;
}

// Channel a - b into `target`, present where both are and the difference is a finite number;
// returns the rows where both were present but the difference is not. A new channel gets 0 in
// its absent cells; in place (target b) an absent cell keeps the value it had.
int Difference(ObservationTable& table, int a, int b, int target) {
  table.UseChannel(a);
  table.UseChannel(b);
  table.UseChannel(target);
  table::Channel& out = table.Channels[target];
  int madeAbsent = 0;
  for (int r = 1; r <= table.RowCount; ++r) {
    const bool both = table.Present(r, a) && table.Present(r, b);
    const Real value = both ? table.Channels[a].Value[r] - table.Channels[b].Value[r] : 0;
    if (both && std::isfinite(value)) {
      out.Value[r] = value;
      out.PointFlag[r] = 1;
      continue;
    }
    if (both) ++madeAbsent;
    if (target != b) out.Value[r] = 0;
    out.PointFlag[r] = 0;
  }
  return madeAbsent;
}

void CopyChannel(ObservationTable& table, int from, int to) {
  table.UseChannel(from);
  table.UseChannel(to);
  table.Channels[to] = table.Channels[from];
}

std::optional<Real> IntervalOf(const ObservationTable& table, std::optional<Real> interval,
                               Real factor) {
  // A given interval is used as it is, without looking at the rows; the factor applies only to the
  // smallest time step.
  if (interval) return interval;
  const std::optional<Real> step = SmallestTimeStep(table);
  if (!step) return std::nullopt;
  return factor * *step;
}

// The colours of n channels go to channels n + 1..2n - 1 as far as the table reaches: the number
// that fit.
int ColoursThatFit(int n) {
  return std::max(0, std::min(n - 1, base::MaxChannels - n));
}

std::optional<std::string> ColourRoomRefusal(int n) {
  if (n < 2 || ColoursThatFit(n) > 0) return std::nullopt;
  return "The colours of " + std::to_string(n) + " channels need a channel beyond the " +
         std::to_string(base::MaxChannels) + "; nothing was changed";
}

// "22 of the 29 colours added as channels 31..52": how many went in and where.
std::string ColoursMessage(int n, int added, int madeAbsent) {
  std::string text;
  if (added > 0) {
    text = std::to_string(added) +
           (added < n - 1 ? " of the " + std::to_string(n - 1) + " colours"
            : added == 1  ? " colour"
                          : " colours") +
           " added as channel" +
           (added == 1 ? " " + std::to_string(n + 1)
                       : "s " + std::to_string(n + 1) + ".." + std::to_string(n + added));
    if (added < n - 1) text += ": the table is full";
  }
  if (madeAbsent > 0)
    text += (text.empty() ? "" : "; ") + std::to_string(madeAbsent) +
            (madeAbsent == 1 ? " difference is" : " differences are") +
            " not a finite number and absent";
  return text;
}

// The interpolations' cells whose value came out as no finite number (equal or extreme times).
std::string UnfilledMessage(int cells) {
  if (cells == 0) return {};
  return std::to_string(cells) + (cells == 1 ? " cell has" : " cells have") +
         " no finite interpolated value and stay absent";
}

}  // namespace

std::optional<Real> ParseIntervalField(const std::string& text) {
  Real value = 0;
  // The negated comparison also rejects a NaN, which a plain test for value <= 0 would let
  // through.
  if (!base::ParseDecimal(text, value) || !(value > 0) || !std::isfinite(value))
    return std::nullopt;
  return value;
}

bool InterpolateCell(ObservationTable& table, int row, int source, int target, Real interval) {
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
  const bool finite = std::isfinite(value);
  if (!finite) value = 0;
  table.Channels[target].Value[row] = value;
  table.Channels[target].PointFlag[row] = value != 0 ? 1 : 0;
  return finite;
}

std::optional<Real> SmallestTimeStep(const ObservationTable& table) {
  std::optional<Real> smallest;
  for (int r = 2; r <= table.RowCount; ++r) {
    const Real step = table.Time[r] - table.Time[r - 1];
    if (step > 0 && (!smallest || step < *smallest)) smallest = step;
  }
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
  int unfilled = 0;
  for (int i = 1; i <= table.ChannelCount; ++i) {
    CopyChannel(table, i, spare);
    for (int a = 1; a <= table.RowCount; ++a)
      if (table.Channels[spare].PointFlag[a] == 0 && !InterpolateCell(table, a, spare, i, *delta))
        ++unfilled;
  }
  outcome.Message = UnfilledMessage(unfilled);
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
  int unfilled = 0;
  for (int i = 1; i <= 2; ++i) {
    CopyChannel(table, i, i + 2);
    for (int a = 1; a <= table.RowCount; ++a)
      if (table.Channels[i + 2].PointFlag[a] == 0 &&
          !InterpolateCell(table, a, i + 2, i + 2, *delta))
        ++unfilled;
  }
  const int madeAbsent = Difference(table, 3, 4, 5);
  outcome.Message = UnfilledMessage(unfilled);
  if (madeAbsent > 0)
    outcome.Message =
        ColoursMessage(0, 0, madeAbsent) + (unfilled > 0 ? "; " + outcome.Message : std::string());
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
  const int added = ColoursThatFit(n);
  int madeAbsent = 0;
  for (int j = 2; j <= added + 1; ++j) madeAbsent += Difference(table, j - 1, j, n + j - 1);
  table.ShownChannels = n + added;
  outcome.ChannelsAdded = added;
  outcome.AbsentCells = madeAbsent;
  outcome.Message = ColoursMessage(n, added, madeAbsent);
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
  const int added = ColoursThatFit(n);
  for (int c = 1; c <= n + added; ++c) table.UseChannel(c);
  std::atomic<int> madeAbsent{0};
  // The fits cost a basis evaluation per channel and row: rows in blocks on several cores. Each
  // channel's fit is evaluated once per row and shared by the two colours it enters.
  constexpr int Block = 16384;
  const int rows = table.RowCount;
  base::ParallelFor((rows + Block - 1) / Block, threads.Threads, [&](int block) {
    std::array<Real, base::MaxChannels + 1> fitted{};
    const int last = std::min(rows, (block + 1) * Block);
    int blockAbsent = 0;
    for (int r = block * Block + 1; r <= last; ++r) {
      for (int c = 1; c <= added + 1; ++c)
        fitted[c] = analysis::FitValue(settings, system, c, table.Time[r]);
      for (int j = 2; j <= added + 1; ++j) {
        const Real value = fitted[j - 1] - fitted[j];
        const bool finite = std::isfinite(value);
        table.Channels[n + j - 1].Value[r] = finite ? value : 0;
        table.Channels[n + j - 1].PointFlag[r] = finite ? 1 : 0;
        if (!finite) ++blockAbsent;
      }
    }
    madeAbsent += blockAbsent;
  });
  table.ShownChannels = n + added;
  outcome.ChannelsAdded = added;
  outcome.AbsentCells = madeAbsent;
  outcome.Message = ColoursMessage(n, added, madeAbsent);
  return outcome;
}

TransformOutcome ReplaceWithColours(ObservationTable& table) {
  int madeAbsent = 0;
  for (int k = table.ShownChannels; k >= 2; --k) madeAbsent += Difference(table, k - 1, k, k);
  TransformOutcome outcome;
  outcome.AbsentCells = madeAbsent;
  outcome.Message = ColoursMessage(0, 0, madeAbsent);
  return outcome;
}

}  // namespace zet::transforms
