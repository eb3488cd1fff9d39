#pragma once
// What a survey keeps of each light curve's periodogram: the highest peak, the next one that is
// not part of it, the point count and the false-alarm probability of the peak, one summary line
// per file; and the joining of the summaries of several shards.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/channel_points.h"
#include "analysis/fit_settings.h"
#include "analysis/periodogram_settings.h"
#include "table/observation_table.h"

namespace zet::analysis {

// The two highest local maxima of theta that lie more than `width` frequency steps apart, found
// as theta streams by window after window without keeping it: a maximum below two others that
// are more than 2 width apart can never be the next peak, whichever the highest turns out to be.
class PeakTracker {
 public:
  explicit PeakTracker(int width) : width_(width) {}
  // theta[0..count - 1] of the frequencies first..first + count - 1, in frequency order.
  void Add(int first, int count, const Real* theta);
  struct Peak {
    int Index = -1;  // -1: none
    Real Theta = 0;
  };
  Peak Best() const;
  Peak Next() const;

 private:
  void Offer(int index, Real theta);
  int width_ = 0;
  std::vector<Peak> candidates_;  // by theta, highest first
  int seen_ = 0;
  Real before_ = 0, last_ = 0;  // theta at seen_ - 2 and seen_ - 1
};

// The width of a peak in frequency steps: a cyclic frequency of 1 / (time span) of the points.
int PeakWidthSteps(Real timeSpan, Real deltaOmega);

// Baluev's (2008) approximation of the probability that noise alone gives a peak as high as
// theta anywhere up to the frequency fmax (cyclic), for the floating-mean sinusoid: trend degree
// 0 and one harmonic, the model of the standard Lomb-Scargle periodogram. `timeVariance` is the
// weighted variance of the times. The approximation astropy's false_alarm_probability uses
// (method "baluev", normalization "standard").
Real BaluevFalseAlarm(Real theta, int points, Real fmax, Real timeVariance);
// Whether it applies: trend 0, one harmonic, not the symmetric model.
bool FalseAlarmCovers(const PeriodogramSettings& settings, const FitSettings& fit);
// The weighted variance of the used times of channel 1, and their span.
struct TimeSpread {
  Real Variance = 0;
  Real Span = 0;
};
TimeSpread TimeSpreadOf(const table::ObservationTable& table, RowRange rows,
                        const FitSettings& fit);

// One file's line of the summary.
struct SummaryRow {
  int Index = 0;  // the file's place in the whole list, from 1
  std::string File;
  Real BestPeriod = 0, BestTheta = 0;
  std::optional<Real> NextPeriod, NextTheta;
  int Points = 0;
  std::optional<Real> FalseAlarm;
  // Where FalseAlarm comes from the F test of the model (trend above 0 or several harmonics)
  // rather than Baluev's form: the independent frequencies it was taken over.
  std::optional<Real> FTestFrequencies;
  // Where it comes from shuffles of the values instead: how many.
  std::optional<int> PermutationTrials;
  // The best peak on the first or last frequency of the grid: the true one may lie outside.
  enum class Edge { None, First, Last } BestEdge = Edge::None;
};
SummaryRow SummaryOf(int index, const std::string& file, const PeakTracker& peaks,
                     const PeriodogramSettings& settings, Real deltaOmega, int points,
                     std::optional<Real> falseAlarm);

// The summary's first line, and a row: index, best period, theta, next period, its theta,
// points, false-alarm probability, then the file name (last, so that blanks in it are safe);
// reals in the 23-character exponential form, "r" where a value is absent.
extern const char* const SummaryHeader;
std::string SummaryLine(const SummaryRow& row);

// The summary's second line records the run's whole list, so that shards of different lists or
// of one list twice are not joined: "# list N files, names DIGEST, shard K/M" (DIGEST: 16 hex
// digits of the names in order).
struct SummaryList {
  int Count = 0;
  std::string Digest;
  int Shard = 1, Shards = 1;
};
SummaryList SummaryListOf(const std::vector<std::string>& names, int shard, int shards);
std::string SummaryListLine(const SummaryList& list);
std::optional<SummaryList> ParseSummaryListLine(std::string_view line);

// One shard's summary as read: its name and lines.
struct SummaryShard {
  std::string Name;
  std::vector<std::string> Lines;
};
// The list the shards share, when they are the shards 1..M of one list, each once, and every row
// lies in its shard and the list; nullopt and `error` naming the shard otherwise.
std::optional<SummaryList> CheckSummaryShards(const std::vector<SummaryShard>& shards,
                                              std::string& error);

// The rows of several summaries in file order (by index); nullopt and `error` set when a line
// does not start with an index or an index repeats.
std::optional<std::vector<std::string>> MergeSummaryLines(const std::vector<std::string>& lines,
                                                          std::string& error);

// The header of the joined summary: the one the summaries share (each method has its own),
// SummaryHeader when they have none (the list lines are not headers); nullopt and `error` set
// when they differ.
std::optional<std::string> MergedSummaryHeader(const std::vector<std::string>& lines,
                                               std::string& error);

}  // namespace zet::analysis
