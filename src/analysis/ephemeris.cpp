#include "analysis/ephemeris.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::analysis {

PhaseElements MakePhaseElements(Real p, Real t0, Real q) {
  PhaseElements e;
  e.P = p;
  e.T0 = t0;
  e.Q = q;
  e.TwoQOverP = p != 0 ? 2 * q / p : 0;
  return e;
}

PhaseElements PhaseElementsOf(const table::SessionSettings::LightElementValues& values) {
  return MakePhaseElements(values.Period, values.InitialEpoch, values.QuadraticTerm);
}

void StorePhaseElements(const PhaseElements& elements,
                        table::SessionSettings::LightElementValues& values) {
  values.Period = elements.P;
  values.InitialEpoch = elements.T0;
  values.QuadraticTerm = elements.Q;
}

bool HasPeriod(const PhaseElements& elements) {
  // Tested as a double, so a period beyond the range of double counts as infinite.
  return elements.P > 0 && std::isfinite(static_cast<double>(elements.P));
}

// Solves t = T0 + P*E + Q*E^2 for the cycle E, with b = 2Q/P and a = 2b(t - T0)/P. For P = 1, Q =
// 0.5 and t - T0 = 1.5, b = 1 and a = 3, so E = (2 - 1) / 1 = 1, and indeed 1 + 0.5 = 1.5.
Real QuadraticCycleClosedForm(Real a, Real b) {
  return (std::sqrt(1 + a) - 1) / b;
}

// The first nine terms of the power series of sqrt(1 + a) - 1, over b. For small a the closed form
// subtracts two nearly equal numbers and loses digits, which the series avoids.
Real QuadraticCycleSeries(Real a, Real b) {
  return a *
         (1.0L / 2 +
          a * (-1.0L / 8 +
               a * (1.0L / 16 + a * (-5.0L / 128 +
                                     a * (7.0L / 256 +
                                          a * (-21.0L / 1024 +
                                               a * (33.0L / 2048 + a * (-429.0L / 32768 +
                                                                        a * 715.0L / 65536)))))))) /
         b;
}

Real QuadraticCycle(const PhaseElements& elements, Real linearCycle) {
  const Real b = elements.TwoQOverP;
  // b can underflow to 0 with Q not 0; both formulas below divide by it.
  if (elements.Q == 0 || b == 0) return linearCycle;
  const Real a = 2 * b * linearCycle;
  if (std::fabs(a) <= 0.035L) return QuadraticCycleSeries(a, b);
  // No real cycle reaches this time. The result is the cycle where the parabola of times turns, 1
  // + b*E = 0.
  if (1 + a < 0) return -1 / b;
  return QuadraticCycleClosedForm(a, b);
}

Real CycleOf(const PhaseElements& elements, Real t) {
  if (elements.P == 0) return 0;
  return QuadraticCycle(elements, (t - elements.T0) / elements.P);
}

Real PhaseOf(const PhaseElements& elements, Real t) {
  const Real e = CycleOf(elements, t);
  // A cycle that is not finite gets phase 0, so the sort in FoldIntoPhases has no NaN among its
  // keys.
  if (!std::isfinite(static_cast<double>(e))) return 0;
  Real phase = e - std::trunc(e);
  // Cycle -2.25 leaves the fraction -0.25, which becomes phase 0.75.
  if (phase < 0) phase += 1;
  // A tiny negative fraction rounds to 1 when lifted; the phase of that time is 0.
  if (phase >= 1) phase = 0;
  return phase;
}

namespace {

// Digits stay, "," and "." become the separator in use; with `keepSign` a leading minus stays.
std::string NormaliseNumber(const std::string& text, char decimalSeparator, bool keepSign) {
  std::string out;
  // The minus counts only as the first character that is not a blank. Other characters are
  // dropped, so "2 459 000,5" becomes "2459000.5" where the separator is a point.
  const std::size_t start = text.find_first_not_of(' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == ',' || ch == '.')
      out += decimalSeparator;
    else if (ch >= '0' && ch <= '9')
      out += ch;
    else if (ch == '-' && keepSign && i == start)
      out += ch;
  }
  return out;
}

}  // namespace

std::optional<PhaseElements> AcceptLightElements(Real p, Real t0, Real q) {
  p = static_cast<double>(p);
  q = static_cast<double>(q);
  if (p == 0) return std::nullopt;
  if (p < 0) p = -1 / p;
  if (!std::isfinite(static_cast<double>(p)) || !std::isfinite(static_cast<double>(q)))
    return std::nullopt;
  // The fit's range of periods: phases of a period beyond it are no more than noise.
  // P is a double here, so are the bounds.
  if (p < static_cast<double>(MinPeriod) || p > static_cast<double>(MaxPeriod)) return std::nullopt;
  return MakePhaseElements(p, t0, q);
}

std::variant<LightElementsAccepted, LightElementsRefused> ParseLightElementFields(
    const LightElementFields& fields, char decimalSeparator) {
  LightElementFields shown = fields;
  shown.Period = NormaliseNumber(fields.Period, decimalSeparator, true);
  shown.Epoch = NormaliseNumber(fields.Epoch, decimalSeparator, false);
  Real p = 0, t0 = 0, q = 0;
  const bool parsed = base::ParseDecimal(shown.Period, p) && base::ParseDecimal(shown.Epoch, t0) &&
                      base::ParseDecimal(shown.Quadratic, q);
  const std::optional<PhaseElements> elements =
      parsed ? AcceptLightElements(p, t0, q) : std::nullopt;
  if (!elements) return LightElementsRefused{shown};
  return LightElementsAccepted{*elements, shown};
}

LightElementFields FieldsOf(const PhaseElements& elements) {
  return {base::GeneralText(elements.P), base::GeneralText(elements.T0),
          base::GeneralText(elements.Q)};
}

SavedFitSettings SwitchToPhaseFit(FitSettings& settings) {
  // Saved before anything changes. On the phase axis one cycle has length 1, hence period 1 and
  // angular frequency 2 pi; only the first trigonometric degree survives, raised to 1 if it was 0.
  SavedFitSettings saved{settings.PolynomialDegree, settings.TrigDegree, settings.Period[0],
                         settings.AngularFrequency[0]};
  if (settings.TrigDegree[0] == 0) settings.TrigDegree[0] = 1;
  settings.TrigDegree[1] = settings.TrigDegree[2] = 0;
  settings.Period[0] = 1;
  settings.AngularFrequency[0] = TwoPi;
  settings.PolynomialDegree = 0;
  return saved;
}

void RestoreFitSettings(FitSettings& settings, const SavedFitSettings& saved) {
  settings.PolynomialDegree = saved.PolynomialDegree;
  settings.TrigDegree = saved.TrigDegree;
  // SwitchToPhaseFit changes only the first period and frequency, so the others need no restoring.
  settings.Period[0] = saved.Period1;
  settings.AngularFrequency[0] = saved.AngularFrequency1;
}

std::string TooManyRowsToFoldText(int rowCount) {
  return "The phase curve holds every point twice: at most " + std::to_string(MaxFoldRows) +
         " rows can be folded, the table has " + std::to_string(rowCount);
}

namespace {

using table::ObservationTable;
using table::TableRows;

// Rows 1..count of `column` rebuilt from the old rows source[1..count], none above `highest`:
// those go aside into `scratch` and the column is rewritten in place. Growing, the rows past
// `count` keep what they held; shrinking, the column ends at `count`.
template <typename T>
void Rearrange(std::vector<T>& column, const std::vector<int>& source, int count, int highest,
               bool shrink, std::vector<T>& scratch) {
  if (column.empty()) return;
  const std::size_t kept = std::min(column.size(), static_cast<std::size_t>(highest) + 1);
  scratch.assign(column.begin(), column.begin() + kept);
  const std::size_t rows = static_cast<std::size_t>(count) + 1;
  column.resize(shrink ? rows : std::max(column.size(), rows));
  if (shrink) column.shrink_to_fit();
  for (int p = 1; p <= count; ++p) {
    const auto from = static_cast<std::size_t>(source[p]);
    column[p] = from < kept ? scratch[from] : T{};
  }
}

int HighestSource(const std::vector<int>& source, int count) {
  return count < 1 ? 0 : *std::max_element(source.begin() + 1, source.begin() + count + 1);
}

void RearrangeRows(TableRows& rows, const std::vector<int>& source, int count, bool shrink) {
  const int highest = HighestSource(source, count);
  std::vector<Real> reals;
  std::vector<std::uint8_t> flags;
  Rearrange(rows.Time, source, count, highest, shrink, reals);
  Rearrange(rows.SavedTime, source, count, highest, shrink, reals);
  for (table::Channel& channel : rows.Channels) {
    Rearrange(channel.Value, source, count, highest, shrink, reals);
    Rearrange(channel.PointFlag, source, count, highest, shrink, flags);
  }
}

void RearrangeErrors(std::vector<std::vector<double>>& errors, const std::vector<int>& source,
                     int count, bool shrink) {
  const int highest = HighestSource(source, count);
  std::vector<double> scratch;
  for (std::vector<double>& column : errors)
    Rearrange(column, source, count, highest, shrink, scratch);
}

// After the rows moved: the real times into SavedTime, the phases into Time.
void SetFoldedTimes(TableRows& rows, const std::vector<Real>& phases, int count) {
  // SavedTime may be shorter than Time; the loop writes it up to `count`.
  rows.SavedTime.resize(std::max(rows.SavedTime.size(), rows.Time.size()));
  for (int p = 1; p <= count; ++p) {
    rows.SavedTime[p] = rows.Time[p];
    rows.Time[p] = phases[p];
  }
}

void SwapTimes(TableRows& rows, int count) {
  // The saved table may hold fewer rows than `count`; an empty Time gives n = -1 and no swap.
  const int n = std::min<int>(count, static_cast<int>(rows.Time.size()) - 1);
  rows.SavedTime.resize(std::max(rows.SavedTime.size(), rows.Time.size()));
  for (int r = 1; r <= n; ++r) std::swap(rows.Time[r], rows.SavedTime[r]);
}

// An integer pair that orders as the extended value does: the sign, exponent and significand,
// with the bits of a negative value inverted. Integer comparisons are many times faster than
// those of the extended type, and this sort is most of a fold.
struct OrderKey {
  std::uint64_t High = 0;
  std::uint64_t Low = 0;
};
OrderKey OrderKeyOf(Real x) {
  if constexpr (std::numeric_limits<Real>::digits == 64 && sizeof(Real) >= 10) {
    if (x == 0) x = 0;  // -0 and +0 are one time
    unsigned char bytes[sizeof(Real)] = {};
    std::memcpy(bytes, &x, sizeof(Real));
    std::uint64_t significand = 0;
    std::uint16_t exponent = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&exponent, bytes + 8, 2);
    if (exponent & 0x8000) return {static_cast<std::uint16_t>(~exponent), ~significand};
    return {static_cast<std::uint64_t>(exponent) | 0x10000, significand};
  } else {
    static_assert(std::numeric_limits<double>::digits == 53);
    const double d = static_cast<double>(x) == 0 ? 0.0 : static_cast<double>(x);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, 8);
    return {(bits >> 63) ? ~bits : bits | (1ULL << 63), 0};
  }
}

// Rows 1..count ordered by key, equal keys in row order.
std::vector<int> RowsInOrder(const std::vector<Real>& key, int count) {
  struct Keyed {
    OrderKey Key;
    int Row;
  };
  std::vector<Keyed> keyed(count);
  for (int r = 1; r <= count; ++r) keyed[r - 1] = {OrderKeyOf(key[r]), r};
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.Key.High != b.Key.High) return a.Key.High < b.Key.High;
    if (a.Key.Low != b.Key.Low) return a.Key.Low < b.Key.Low;
    return a.Row < b.Row;
  });
  std::vector<int> rows(count);
  for (int i = 0; i < count; ++i) rows[i] = keyed[i].Row;
  return rows;
}

// Deletion entries and the cursor name rows; `moved(row)` is where a row went, 0 for a row that
// is no longer there.
template <typename Moved>
void FollowRows(ObservationTable& table, int& cursorRow, int oldCount, Moved moved) {
  for (table::DeletionEntry& entry : table.DeletionLog) {
    // Entries that name no row of the old table stay as they are.
    if (entry.Row < 1 || entry.Row > oldCount) continue;
    entry.Row = moved(entry.Row);
    if (entry.Row == 0) entry.Value = 0;  // its row is gone: the entry is void
  }
  // A cursor whose row is gone falls back to row 1.
  if (cursorRow >= 1 && cursorRow <= oldCount) cursorRow = std::max(1, moved(cursorRow));
}

}  // namespace

bool FoldIntoPhases(ObservationTable& table, const PhaseElements& elements, int& cursorRow) {
  const int n = table.RowCount;
  if (!HasPeriod(elements) || n < 1 || n > MaxFoldRows) return false;
  std::vector<Real> phase(n + 1);
  for (int r = 1; r <= n; ++r) phase[r] = PhaseOf(elements, table.Time[r]);
  // Equal phases keep their order in every band, so each twin lands exactly N rows from its
  // source.
  const std::vector<int> sorted = RowsInOrder(phase, n);

  // The bands in phase order: twins of phases above 0.5 (at phase - 1), the sources below and
  // above 0.5, the twins of phases up to 0.5 (at phase + 1).
  const int count = 2 * n;
  std::vector<int> source(count + 1);
  std::vector<Real> folded(count + 1);
  std::vector<int> sourcePosition(n + 1);
  int p = 1;
  auto band = [&](bool high, Real shift, bool isSource) {
    for (int r : sorted) {
      if ((phase[r] > 0.5L) != high) continue;
      source[p] = r;
      folded[p] = phase[r] + shift;
      if (isSource) sourcePosition[r] = p;
      ++p;
    }
  };
  band(true, -1, false);
  band(false, 0, true);
  band(true, 0, true);
  band(false, 1, false);

  table.ReserveRows(count);
  RearrangeRows(table, source, count, false);
  SetFoldedTimes(table, folded, count);
  if (table.SavedTable) {
    RearrangeRows(*table.SavedTable, source, count, false);
    SetFoldedTimes(*table.SavedTable, folded, count);
  }
  if (table.ErrorPairsOn) RearrangeErrors(table.ErrorValues, source, count, false);
  FollowRows(table, cursorRow, n, [&](int row) { return sourcePosition[row]; });
  table.RowCount = count;
  return true;
}

void UnfoldPhases(ObservationTable& table, int& cursorRow) {
  const int count = table.RowCount;
  const int half = count / 2;
  SwapTimes(table, count);
  if (table.SavedTable) SwapTimes(*table.SavedTable, count);
  // While the twins sit exactly half the rows apart, a copy restored by an undo brings its point
  // back.
  const bool paired = count == 2 * half;
  if (paired) {
    for (table::Channel& channel : table.Channels) {
      if (channel.PointFlag.size() <= static_cast<std::size_t>(count)) continue;
      for (int r = 1; r <= half; ++r) {
        if (channel.PointFlag[r] || !channel.PointFlag[r + half]) continue;
        channel.PointFlag[r] = 1;
        channel.Value[r] = channel.Value[r + half];
      }
    }
  }

  std::vector<int> source = RowsInOrder(table.Time, half);
  source.insert(source.begin(), 0);
  std::vector<int> position(half + 1);
  for (int q = 1; q <= half; ++q) position[source[q]] = q;

  // The doubled rows are given back: the table is as small as before.
  RearrangeRows(table, source, half, true);
  if (table.SavedTable) RearrangeRows(*table.SavedTable, source, half, true);
  if (table.ErrorPairsOn) RearrangeErrors(table.ErrorValues, source, half, true);
  FollowRows(table, cursorRow, count, [&](int row) {
    if (row > half) row = paired ? row - half : 0;
    return row >= 1 ? position[row] : 0;
  });
  table.RowCount = half;
}

bool ShiftCycles(ObservationTable& table, int channel, int cursorRow, CycleShift shift) {
  if (cursorRow < 1 || cursorRow > table.RowCount || channel < 1 || channel > base::MaxChannels)
    return false;
  table.UseChannel(channel);
  std::vector<Real>& values = table.Channels[channel].Value;
  const bool toStart = shift == CycleShift::PlusToStart || shift == CycleShift::MinusToStart;
  const Real step = shift == CycleShift::PlusToStart || shift == CycleShift::PlusToEnd ? 1 : -1;
  // The cursor's own row is shifted in either direction.
  const int first = toStart ? 1 : cursorRow;
  const int last = toStart ? cursorRow : table.RowCount;
  // Absent rows are shifted too, so their values stay in step with their neighbours.
  for (int r = first; r <= last; ++r) values[r] += step;
  return true;
}

bool ShiftPhasesWithinHalf(ObservationTable& table, int channel, int cursorRow) {
  // The last row is refused as well, as it has no following row to adjust.
  if (cursorRow < 1 || cursorRow >= table.RowCount || channel < 1 || channel > base::MaxChannels)
    return false;
  table.UseChannel(channel);
  std::vector<Real>& values = table.Channels[channel].Value;
  // Each row is compared with its predecessor as already shifted, so the rows must be taken in
  // ascending order.
  for (int r = cursorRow; r < table.RowCount; ++r) {
    const Real d = values[r + 1] - values[r];
    // k is the whole number nearest to d. Since trunc rounds towards 0, steps below -0.5 need one
    // less: d = 0.7 gives k = 1 and leaves -0.3, while d = -0.7 gives trunc(-0.2) = 0, then k =
    // -1, and leaves 0.3.
    Real k = std::trunc(d + 0.5L);
    if (d < -0.5L) k -= 1;
    values[r + 1] -= k;
  }
  return true;
}

}  // namespace zet::analysis
