#include "analysis/binning.h"

#include <cmath>

#include "base/decimal_text.h"
#include "base/number_text.h"
#include "base/text_file.h"

namespace zet::analysis {
namespace {

// A channel whose column holds every row of the table.
bool ChannelUsable(const table::ObservationTable& table, int channel) {
  // Rows count from 1, so a column needs RowCount + 1 elements; hence the strict comparisons.
  return channel >= 1 && channel <= MaxChannels && table.RowCount >= 1 &&
         table.Channels[channel].PointFlag.size() > static_cast<std::size_t>(table.RowCount) &&
         table.Time.size() > static_cast<std::size_t>(table.RowCount);
}

// The sums of one interval's present points, x measured from its centre.
struct IntervalSums {
  int Count = 0;
  Real Sv = 0, Sx = 0, Svx = 0, Sxx = 0;
  int FirstRow = 0, LastRow = 0;
};

// The fit of an interval with n > 1 points: a second pass over its rows gives the residuals.
LineInterval FitInterval(const table::ObservationTable& table, int channel, LineInterval fit,
                         const IntervalSums& s) {
  const Real n = s.Count;
  const Real d = s.Sx * s.Sx - n * s.Sxx;
  Real slope = d != 0 ? (s.Sv * s.Sx - n * s.Svx) / d : 0;
  Real intercept = (s.Sv - slope * s.Sx) / n;
  const Real mean = s.Sv / n;
  const auto& flags = table.Channels[channel].PointFlag;
  const auto& values = table.Channels[channel].Value;
  Real residuals = 0, deviations = 0;
  for (int r = s.FirstRow; r <= s.LastRow; ++r) {
    if (!flags[r]) continue;
    const Real v = values[r];
    const Real e = v - intercept - slope * (table.Time[r] - fit.Centre);
    residuals += e * e;
    deviations += (v - mean) * (v - mean);
  }
  const Real meanVariance = deviations / ((n - 1) * n);
  // With every time equal the intercept has no error of its own: the plain mean stands.
  const Real spread = n * s.Sxx - s.Sx * s.Sx;
  // Two points lie on their line: the residuals are rounding only.
  Real interceptVariance = 0;
  if (s.Count > 2)
    interceptVariance = spread > 0 ? residuals / (n - 2) * s.Sxx / spread : HUGE_VALL;
  Real sigma;
  if (interceptVariance > meanVariance) {
    slope = 0;
    intercept = mean;
    sigma = std::sqrt(meanVariance);
  } else {
    sigma = interceptVariance > 0 ? std::sqrt(interceptVariance) : 0;
  }
  fit.Count = s.Count;
  fit.Sum = s.Sv;
  fit.Intercept = intercept;
  fit.Slope = slope;
  fit.Sigma = sigma;
  fit.FirstRow = s.FirstRow;
  fit.LastRow = s.LastRow;
  return fit;
}

std::string Joined(std::initializer_list<Real> numbers) {
  std::string line;
  for (Real x : numbers) {
    if (!line.empty()) line += ' ';
    line += base::ExponentialText(x);
  }
  return line;
}

}  // namespace

Real RunningMeanGroup::MeanError() const {
  const Real mean = ShiftedSum / Count;
  const Real variance = (ShiftedSquareSum / Count - mean * mean) / (Count - 1);
  return variance > 0 ? std::sqrt(variance) : 0;
}

std::vector<RunningMeanGroup> RunningMeanGroups(const table::ObservationTable& table, int channel,
                                                int points, Real interval) {
  std::vector<RunningMeanGroup> groups;
  // Fewer than two points or no positive interval leave every group with one point at most.
  if (!ChannelUsable(table, channel) || points < 2 || !(interval > 0)) return groups;
  const int rows = table.RowCount;
  const Real* time = table.Time.data();
  const std::uint8_t* flags = table.Channels[channel].PointFlag.data();
  const Real* values = table.Channels[channel].Value.data();
  // Mostly full groups: about one per `points` rows.
  groups.reserve(static_cast<std::size_t>(rows / points) + 16);
  int r = 1;
  do {
    RunningMeanGroup group;
    while (r <= rows && group.Count < points && (r == 1 || time[r] - time[r - 1] < interval)) {
      if (flags[r]) {
        const Real v = values[r];
        if (group.FirstRow == 0) {
          group.FirstRow = r;
          group.Shift = v;
        }
        ++group.Count;
        group.Sum += v;
        const Real d = v - group.Shift;
        group.ShiftedSum += d;
        group.ShiftedSquareSum += d * d;
        group.LastRow = r;
      }
      ++r;
    }
    if (group.Count > 1) groups.push_back(group);
    if (r > rows) break;
    // The group took at least its first row, so r > 1 here.
    const Real step = time[r] - time[r - 1];
    if (step > RunningMeanGap || !(step < interval)) ++r;
  } while (r < rows);
  return groups;
}

std::vector<LineInterval> LineIntervalFits(const table::ObservationTable& table, int channel,
                                           int intervals, bool phaseRange) {
  std::vector<LineInterval> fits;
  // Held wide: the count may be the largest int, and the scan steps one past it.
  const long long count = LineIntervalCountInUse(intervals);
  if (!ChannelUsable(table, channel) || count < 1) return fits;
  const int rows = table.RowCount;
  const Real* time = table.Time.data();
  const std::uint8_t* flags = table.Channels[channel].PointFlag.data();
  const Real* values = table.Channels[channel].Value.data();
  const Real origin = phaseRange ? -0.5L : time[1];
  const Real span = phaseRange ? 2 : time[rows] - time[1];
  // The last edge is the last time itself: origin + span may round above it, and the row at the
  // end of the last interval must stay outside it.
  const Real end = phaseRange ? 1.5L : time[rows];
  auto edge = [&](long long k) {
    return k >= count ? end : origin + span * static_cast<Real>(k) / count;
  };
  // The first interval after k whose right edge lies beyond t; count + 1 when none does. The
  // estimate from t spares visiting the empty intervals one by one.
  auto next = [&](Real t, long long k) -> long long {
    if (!(span > 0) || !std::isfinite(t)) return count + 1;
    const Real estimate = std::floor((t - origin) / span * count) + 1;
    long long e = estimate > count + 1 ? count + 1 : estimate < k + 1 ? k + 1 : estimate;
    while (e > k + 1 && t < edge(e - 1)) --e;
    while (e <= count && !(t < edge(e))) ++e;
    return e;
  };

  long long k = 1;
  Real left = edge(0), right = edge(1);
  Real centre = (left + right) / 2;
  IntervalSums sums;
  auto close = [&] {
    if (sums.Count <= 1) return;
    LineInterval fit;
    fit.Index = static_cast<int>(k);
    fit.Left = left;
    fit.Right = right;
    fit.Centre = centre;
    fits.push_back(FitInterval(table, channel, fit, sums));
  };
  for (int r = 1; r <= rows; ++r) {
    const Real t = time[r];
    if (!(t < right)) {
      close();
      k = next(t, k);
      if (k > count) return fits;
      left = edge(k - 1);
      right = edge(k);
      centre = (left + right) / 2;
      sums = IntervalSums();
    }
    if (!flags[r]) continue;
    const Real v = values[r];
    const Real x = t - centre;
    ++sums.Count;
    sums.Sv += v;
    sums.Sx += x;
    sums.Svx += v * x;
    sums.Sxx += x * x;
    if (sums.FirstRow == 0) sums.FirstRow = r;
    sums.LastRow = r;
  }
  close();
  return fits;
}

void WriteRunningMeans(const std::string& fileName, const table::ObservationTable& table,
                       int points, Real interval) {
  base::ReplacingFile file(fileName);
  for (const RunningMeanGroup& g : RunningMeanGroups(table, 1, points, interval)) {
    // The centre written is the midpoint of the first and last present rows, not the mean of the
    // group's times.
    const Real first = table.Time[g.FirstRow], last = table.Time[g.LastRow];
    const Real meanError = g.MeanError();
    file.WriteLine(Joined({(first + last) / 2, g.Mean(), meanError,
                           meanError * std::sqrt(static_cast<Real>(g.Count)), last - first}));
  }
  file.Commit();
}

void WriteLineIntervals(const std::string& fileName, const table::ObservationTable& table,
                        int intervals, bool phaseRange) {
  base::ReplacingFile file(fileName);
  for (const LineInterval& f : LineIntervalFits(table, 1, intervals, phaseRange))
    file.WriteLine(
        Joined({f.Centre, f.Intercept, f.Sigma, f.ValueAt(f.Right), f.ValueAt(f.Left), f.Slope}) +
        " " + std::to_string(f.Count));
  file.Commit();
}

RunningMeanFields RunningMeanFieldsOf(int points, Real interval, char decimalSeparator) {
  RunningMeanFields fields = table::TextsOf(table::RunningMeansFieldTable(), {points, interval});
  fields.Interval = base::WithDecimalSeparator(fields.Interval, decimalSeparator);
  return fields;
}

std::variant<RunningMeanAccepted, RunningMeanRefused> ParseRunningMeanFields(
    const RunningMeanFields& fields, char decimalSeparator) {
  RunningMeanFields shown = fields;
  table::SessionSettings::RunningMeanValues typed;
  bool parsed = true;
  for (const table::RunningMeansField& field : table::RunningMeansFieldTable()) {
    if (!field.Text) continue;
    std::string& text = field.Text(shown);
    const table::FieldValue value = field.Of(typed);
    if (int* const* integer = std::get_if<int*>(&value)) {
      parsed = parsed && base::ParseInteger(text, **integer);
    } else {
      text = base::WithDecimalSeparator(text, decimalSeparator);
      parsed = parsed && base::ParseDecimal(text, *std::get<Real*>(value));
    }
  }
  if (!parsed || typed.Points <= 1 || !(typed.Interval > 0)) return RunningMeanRefused{shown};
  return RunningMeanAccepted{typed.Points, static_cast<Real>(static_cast<double>(typed.Interval)),
                             shown};
}

// `count` keeps its old value when the text is refused.
bool ParseLineIntervalCount(const std::string& text, int& count) {
  int value = 0;
  if (!base::ParseInteger(text, value) || value <= 0) return false;
  count = value;
  return true;
}

}  // namespace zet::analysis
