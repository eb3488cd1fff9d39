#pragma once
// "search extremum": parabolas over every window of channel 1 (every length from 4 points to
// half the rows, every start), their significant vertices as candidates (the lines of
// "max3.dat" and "min3.dat"), and the candidates thinned out (those of "max3cline.dat" and
// "min3cline.dat"). The operation names and writes the files.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/real.h"
#include "base/thread_pool.h"
#include "table/observation_table.h"

namespace zet::analysis {

using base::Real;

struct ExtremumCandidate {
  Real T = 0;
  Real Y = 0;
  Real SigmaT = 0;
  Real SigmaY = 0;
  Real Significance = 0;  // |C_3| / sigma(C_3)
  int Start = 0;          // i and w: the window holds rows i..i+w
  int Window = 0;
  bool Maximum = false;
};

// The vertex of the parabola C_1 + C_2 x + C_3 x^2, x = t - tMean, with the inverse normal
// matrix inverse[j][k] (j, k = 1..3) and the unit weight error: a candidate when the vertex lies
// strictly inside tFirst..tLast and |C_3| > 3 sigma(C_3). A flat parabola (C_3 = 0) and a fit
// without scatter (sigma(C_3) = 0, no significance to judge) give none.
struct Parabola {
  Real C[4] = {0, 0, 0, 0};  // 1-based
  Real Inverse[4][4] = {};   // 1-based
  Real Sigma0 = 0;
  Real TMean = 0;
};
std::optional<ExtremumCandidate> CandidateOf(const Parabola& parabola, Real tFirst, Real tLast,
                                             int window);

enum class SearchMethod {
  Screened,     // every window judged first from double sums; the extended sums only for those
                // it cannot rule out: the same candidates as RunningSums
  RunningSums,  // every window's parabola from extended sums carried along the window, O(1) each
  PointByPoint  // every window fitted by the least-squares engine (for checks: O(N^3))
};
// Called from the search's threads, one call at a time.
using SearchProgress = std::function<bool(int done, int total)>;

// The windows are searched a band of window lengths at a time, at most this many windows a band
// (at least one length); a band's candidate lines are held until the band is written, so a band
// is made shorter where the last one had many.
inline constexpr int SearchBandWindows = 1 << 25;

// The candidates of every window in the order of the search: window length w = 3..RowCount div 2,
// then first row i = 1..RowCount - w; a window with an absent point of channel 1 is skipped.
// Nothing when `progress` answered false. `fitted`, when given, gets the number of windows whose
// parabola was fitted in extended precision.
std::optional<std::vector<ExtremumCandidate>> FindExtremumCandidates(
    const table::ObservationTable& table, SearchMethod method, base::Parallelism threads,
    const SearchProgress& progress = {}, int bandWindows = SearchBandWindows,
    long long* fitted = nullptr);

// A line of "max3.dat" / "min3.dat", and of the cleaned files, without its line end.
std::string CandidateLine(const ExtremumCandidate& c);
std::string CleanedLine(const ExtremumCandidate& c);

// What the thinning needs of a candidate: T and sigma_T as its line shows them, in units of
// 1e-6 (the thinning compares what was written), and its window, to find a kept one again.
struct CandidateKey {
  std::int64_t MicroT = 0;
  std::int64_t MicroSigmaT = 0;
  int Start = 0;
  int Window = 0;
};

// Sorted by T as written (equal times keep their order), then every candidate dropped for which
// another lies closer than the sum of their sigma_T and has a strictly smaller sigma_T.
std::vector<CandidateKey> CleanCandidates(std::vector<CandidateKey> candidates,
                                          base::Parallelism threads);

// Where the candidate lines go as the windows are searched: the text of many lines of one kind
// (0 maxima, 1 minima) at a time, in the order of the search, from one thread at a time; then
// the call that all were given, so their files may be committed while the kernel thins.
struct CandidateSink {
  std::function<void(int kind, const std::string& text)> Lines;
  std::function<void()> Done;
};
struct SearchOutcome {
  int Maxima = 0, Minima = 0;            // candidates
  int CleanMaxima = 0, CleanMinima = 0;  // kept
  // The candidates kept, by kind (0 maxima, 1 minima), in the order of their cleaned lines.
  std::vector<ExtremumCandidate> Kept[2];
};
// The whole search: the candidate lines to `sink` band by band (only the keys of the
// candidates stay in memory), then the candidates kept. Nothing when cancelled; the sink may
// then have been given lines, but not Done.
std::optional<SearchOutcome> SearchExtremum(const table::ObservationTable& table,
                                            const CandidateSink& sink, base::Parallelism threads,
                                            const SearchProgress& progress = {},
                                            int bandWindows = SearchBandWindows);

}  // namespace zet::analysis
