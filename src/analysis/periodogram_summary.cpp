#include "analysis/periodogram_summary.h"

#include <math.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "base/number_text.h"

namespace zet::analysis {

// Candidates stay sorted by falling theta; an equal theta goes behind the earlier one, so the
// lower frequency wins a tie.
void PeakTracker::Offer(int index, Real theta) {
  const auto at = std::find_if(candidates_.begin(), candidates_.end(),
                               [&](const Peak& p) { return p.Theta < theta; });
  candidates_.insert(at, Peak{index, theta});
  // Keep the highest ones down to the first that lies more than 2 width from one above it.
  int low = candidates_.front().Index, high = low;
  // Two peaks more than 2 width apart cannot both lie within width of the same best peak, so one
  // of them outranks anything lower as the next peak. With width 10 and indices 100, 105, 130 the
  // spread reaches 30 > 20 at the third, and all behind it are dropped.
  for (std::size_t i = 1; i < candidates_.size(); ++i) {
    low = std::min(low, candidates_[i].Index);
    high = std::max(high, candidates_[i].Index);
    if (high - low > 2 * width_) {
      candidates_.resize(i + 1);
      return;
    }
  }
}

// Each value decides about its predecessor, so the last one of a window waits in last_ for the
// next call; a gap between windows would compare values that are not neighbours. For 0.2, 0.5,
// 0.5, 0.3 only index 1 is offered: a plateau counts once, at its left edge.
void PeakTracker::Add(int first, int count, const Real* theta) {
  for (int i = 0; i < count; ++i) {
    const int k = first + i;
    // theta[k - 1] is a local maximum when it rose from theta[k - 2] and does not fall short
    // of theta[k]; the first frequency only needs the second.
    if (seen_ >= 1 && (seen_ == 1 || last_ > before_) && last_ >= theta[i]) Offer(k - 1, last_);
    before_ = last_;
    last_ = theta[i];
    seen_ = k + 1;
  }
}

PeakTracker::Peak PeakTracker::Best() const {
  // The last frequency of the grid has no right neighbour: it counts when it rose.
  PeakTracker::Peak best = candidates_.empty() ? Peak{} : candidates_.front();
  if (seen_ >= 1 && (seen_ == 1 || last_ > before_) && (best.Index < 0 || last_ > best.Theta))
    best = Peak{seen_ - 1, last_};
  return best;
}

PeakTracker::Peak PeakTracker::Next() const {
  const Peak best = Best();
  Peak next;
  // The distance test also excludes the best peak itself, at distance 0.
  auto consider = [&](const Peak& p) {
    if (std::abs(p.Index - best.Index) > width_ && (next.Index < 0 || p.Theta > next.Theta))
      next = p;
  };
  for (const Peak& p : candidates_) consider(p);
  // The newest value is not among the candidates yet, so it is considered separately, as in Best.
  if (seen_ >= 1 && (seen_ == 1 || last_ > before_)) consider(Peak{seen_ - 1, last_});
  return next;
}

int PeakWidthSteps(Real timeSpan, Real deltaOmega) {
  const Real steps = TwoPi / (timeSpan * deltaOmega);
  // A zero span or step makes the quotient infinite or NaN, which these negated tests catch. The
  // cap is a quarter of the int range so that 2 * width_ in Offer cannot overflow. In the normal
  // case a span of 10 and a step of 0.1 give 6.28, rounded up to 7.
  if (!(timeSpan > 0) || !(deltaOmega > 0) || !(steps < std::numeric_limits<int>::max() / 4))
    return std::numeric_limits<int>::max() / 4;
  return static_cast<int>(std::ceil(steps));
}

Real BaluevFalseAlarm(Real theta, int points, Real fmax, Real timeVariance) {
  const Real nh = points - 1, nk = points - 3;
  if (!(nk > 0) || !(theta >= 0) || !(timeVariance >= 0)) return 1;
  if (theta >= 1) return 0;
  const Real single = std::pow(1 - theta, nk / 2);
  // gamma(NH) = sqrt(2 / NH) Gamma(NH / 2) / Gamma((NH - 1) / 2)
  // lgamma sets the global signgam, and many files are summarised side by side: the reentrant
  // form (both arguments are positive, so the sign is not needed).
  int sign = 0;
  const Real gamma =
      std::sqrt(2 / nh) * std::exp(::lgammal_r(nh / 2, &sign) - ::lgammal_r((nh - 1) / 2, &sign));
  const Real w = fmax * std::sqrt(2 * TwoPi * timeVariance);  // fmax times Baluev's T_eff
  const Real tau = gamma * w * std::pow(1 - theta, (nk - 1) / 2) * std::sqrt(nh * theta / 2);
  // 1 - (1 - single) e^-tau, kept precise for small probabilities.
  const Real p = -std::expm1(-tau) + single * std::exp(-tau);
  return std::clamp<Real>(p, 0, 1);
}

bool FalseAlarmCovers(const PeriodogramSettings& settings, const FitSettings& fit) {
  return settings.TrendDegree == 0 && settings.HarmonicDegree == 1 && !fit.Symmetric;
}

TimeSpread TimeSpreadOf(const table::ObservationTable& table, RowRange rows,
                        const FitSettings& fit) {
  const ChannelPoints points =
      GatherChannelPoints(table, rows, 1, fit.UseSigma, base::Parallelism{1});
  TimeSpread spread;
  if (points.Count == 0) return spread;
  Real weights = 0, mean = 0;
  for (int i = 0; i < points.Count; ++i) {
    weights += points.Weight[i];
    mean += points.Weight[i] * points.Time[i];
  }
  mean /= weights;
  Real squares = 0;
  for (int i = 0; i < points.Count; ++i)
    squares += points.Weight[i] * (points.Time[i] - mean) * (points.Time[i] - mean);
  spread.Variance = squares / weights;
  const auto [first, last] = std::minmax_element(points.Time.begin(), points.Time.end());
  spread.Span = *last - *first;
  return spread;
}

SummaryRow SummaryOf(int index, const std::string& file, const PeakTracker& peaks,
                     const PeriodogramSettings& settings, Real deltaOmega, int points,
                     std::optional<Real> falseAlarm) {
  SummaryRow row;
  row.Index = index;
  row.File = file;
  row.Points = points;
  const Real omegaMin = TwoPi / settings.MaxPeriod;
  auto period = [&](int k) { return TwoPi / (omegaMin + k * deltaOmega); };
  if (const PeakTracker::Peak best = peaks.Best(); best.Index >= 0) {
    row.BestPeriod = period(best.Index);
    row.BestTheta = best.Theta;
    row.FalseAlarm = falseAlarm;
    if (best.Index == 0) row.BestEdge = SummaryRow::Edge::First;
    if (best.Index == settings.FrequencyCount) row.BestEdge = SummaryRow::Edge::Last;
  }
  if (const PeakTracker::Peak next = peaks.Next(); next.Index >= 0) {
    row.NextPeriod = period(next.Index);
    row.NextTheta = next.Theta;
  }
  return row;
}

const char* const SummaryHeader =
    "# index best_period theta next_period next_theta points false_alarm file";

std::string SummaryLine(const SummaryRow& row) {
  std::string line = std::to_string(row.Index);
  // The placeholder keeps the number of columns fixed, so the file name always begins after the
  // seventh field.
  auto optional = [&](const std::optional<Real>& value) {
    line += ' ';
    if (value)
      base::AppendExponential(line, *value);
    else
      line += 'r';
  };
  line += ' ';
  base::AppendExponential(line, row.BestPeriod);
  line += ' ';
  base::AppendExponential(line, row.BestTheta);
  optional(row.NextPeriod);
  optional(row.NextTheta);
  line += ' ' + std::to_string(row.Points);
  optional(row.FalseAlarm);
  line += ' ' + row.File;
  return line;
}

SummaryList SummaryListOf(const std::vector<std::string>& names, int shard, int shards) {
  // FNV-1a over the names, each ended by a line feed.
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::string& name : names)
    for (const char c : name + '\n')
      hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  static const char* const hex = "0123456789abcdef";
  std::string digest(16, '0');
  for (int i = 15; i >= 0; --i, hash >>= 4) digest[i] = hex[hash & 15];
  return {static_cast<int>(names.size()), digest, shard, shards};
}

std::string SummaryListLine(const SummaryList& list) {
  return "# list " + std::to_string(list.Count) + " files, names " + list.Digest + ", shard " +
         std::to_string(list.Shard) + "/" + std::to_string(list.Shards);
}

namespace {

// The number at the front of `text`, which then starts after it.
bool TakeCount(std::string_view& text, long long& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || value < 0 || value > std::numeric_limits<int>::max()) return false;
  text.remove_prefix(end - text.data());
  return true;
}

bool TakeWord(std::string_view& text, std::string_view word) {
  if (text.substr(0, word.size()) != word) return false;
  text.remove_prefix(word.size());
  return true;
}

}  // namespace

std::optional<SummaryList> ParseSummaryListLine(std::string_view line) {
  const std::string_view whole = line;
  long long count = 0, shard = 0, shards = 0;
  if (!TakeWord(line, "# list ") || !TakeCount(line, count) || !TakeWord(line, " files, names ") ||
      line.size() < 16)
    return std::nullopt;
  const std::string digest(line.substr(0, 16));
  line.remove_prefix(16);
  if (digest.find_first_not_of("0123456789abcdef") != std::string::npos ||
      !TakeWord(line, ", shard ") || !TakeCount(line, shard) || !TakeWord(line, "/") ||
      !TakeCount(line, shards) || !line.empty() || shard < 1 || shard > shards)
    return std::nullopt;
  const SummaryList list{static_cast<int>(count), digest, static_cast<int>(shard),
                         static_cast<int>(shards)};
  // Only the form the runs write ("007" files is another list line).
  if (SummaryListLine(list) != whole) return std::nullopt;
  return list;
}

std::optional<SummaryList> CheckSummaryShards(const std::vector<SummaryShard>& shards,
                                              std::string& error) {
  std::optional<SummaryList> first;
  std::string firstName;
  std::map<int, std::string> given;  // shard -> summary
  for (const SummaryShard& shard : shards) {
    std::optional<SummaryList> list;
    for (const std::string& line : shard.Lines)
      if ((list = ParseSummaryListLine(line))) break;
    if (!list) {
      error = shard.Name + " does not say which list and shard it is of";
      return std::nullopt;
    }
    if (!first) {
      first = list;
      firstName = shard.Name;
    } else if (list->Count != first->Count || list->Digest != first->Digest ||
               list->Shards != first->Shards) {
      error = shard.Name + " is a shard of another list than " + firstName;
      return std::nullopt;
    }
    const std::string shardText = std::to_string(list->Shard) + "/" + std::to_string(list->Shards);
    if (const auto [at, added] = given.emplace(list->Shard, shard.Name); !added) {
      error = "shard " + shardText + " is given twice: " + at->second + " and " + shard.Name;
      return std::nullopt;
    }
    for (const std::string& line : shard.Lines) {
      long long index = 0;
      if (line.empty() || line[0] == '#' ||
          std::from_chars(line.data(), line.data() + line.size(), index).ec != std::errc())
        continue;
      if (index < 1 || index > list->Count || (index - list->Shard) % list->Shards != 0) {
        error = shard.Name + ": file " + std::to_string(index) + " is not of shard " + shardText +
                " of " + std::to_string(list->Count) + " files";
        return std::nullopt;
      }
    }
  }
  if (!first) {
    error = "no summary";
    return std::nullopt;
  }
  for (int k = 1; k <= first->Shards; ++k)
    if (!given.count(k)) {
      error = "shard " + std::to_string(k) + "/" + std::to_string(first->Shards) + " is missing";
      return std::nullopt;
    }
  first->Shard = first->Shards = 1;
  return first;
}

std::optional<std::vector<std::string>> MergeSummaryLines(const std::vector<std::string>& lines,
                                                          std::string& error) {
  std::vector<std::pair<long long, std::string>> rows;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    long long index = 0;
    const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), index);
    // The index must be positive and end at a blank or the line's end: "12x", "0 1" and a number
    // too large for long long are all refused.
    if (ec != std::errc() || index < 1 || (end != line.data() + line.size() && *end != ' ')) {
      error = "not a summary line: " + line.substr(0, 80);
      return std::nullopt;
    }
    rows.emplace_back(index, line);
  }
  // Sorting by number puts 10 after 9 and makes repeated indices neighbours, so comparing each row
  // with the one before finds every repeat.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> merged;
  merged.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && rows[i].first == rows[i - 1].first) {
      error = "file " + std::to_string(rows[i].first) + " is in more than one summary";
      return std::nullopt;
    }
    merged.push_back(std::move(rows[i].second));
  }
  return merged;
}

std::optional<std::string> MergedSummaryHeader(const std::vector<std::string>& lines,
                                               std::string& error) {
  std::optional<std::string> header;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] != '#' || ParseSummaryListLine(line)) continue;
    if (header && line != *header) {
      error = "the summaries are of different methods: " + line.substr(0, 80);
      return std::nullopt;
    }
    header = line;
  }
  return header ? *header : std::string(SummaryHeader);
}

}  // namespace zet::analysis
