#pragma once
// The one-shot reductions of a light curve to means: one channel split into observing nights
// ("&Nightly mean", whose night list the batch periodogram reads), the mean of every shown
// channel ("Channel Mean"), and the two channels that combine all shown ones ("geometric mean").
#include <string>
#include <vector>

#include "base/real.h"
#include "base/thread_pool.h"
#include "table/observation_table.h"

namespace zet::analysis {

using base::MaxChannels;
using base::Real;

// The fixed names of the night statistics: the night list with durations is "table.obs".
inline constexpr const char* NightDurationsFile = "table.obs";
// "dir.3" followed by the channel: the list of night names.
std::string NightListFileName(int channel);
// "tab_" + filter + ".obs" (night statistics) and ".dat" (night means).
std::string NightTableFileName(const std::string& filter, const std::string& extension);

// The filter the input box offers for channel c: "V", "R", "VR" for channels 1, 2, 5, else "_c".
std::string DefaultFilterName(int channel);
// The answer made safe as part of a file name in the working directory: path separators, blanks
// (the night list is read by its first word) and characters no file name may hold are dropped;
// what is left empty becomes "_" + c.
std::string FilterFileName(const std::string& answer, int channel);

struct NightlySplit {
  int Nights = 0;
  Real TotalDuration = 0;  // days: each night's span plus its smallest step
  std::string Message;
};

// Splits the present points of channel c into nights (a step of more than 0.5 opens one), in the
// working directory: one file per night (name = filter + trunc(t), or trunc(t - 0.5) with
// `jdTrunc`, of its first time, + ".dat"), the night list, "tab_F.obs", "tab_F.dat" and
// "table.obs". A night of one point has no step: its smallest step is 0. None of these replaces
// one of `loadedFiles`, the document's own files. Throws base::IoError; the files written before
// stay. The night files are synced on up to `threads` threads.
NightlySplit WriteNightlyMeans(const table::ObservationTable& table, int channel,
                               const std::string& filter, bool jdTrunc, base::Parallelism threads,
                               const std::vector<std::string>& loadedFiles = {});

// "Channel Mean": the document path without its extension + "_channel.dat".
std::string ChannelMeanFileName(const std::string& documentPath);
// One line per channel 1..ShownChannels: c, mean, its error, sigma, mean time, n (sums in double
// precision; all 0 below two points). A channel whose sums overflow a double gets no line; the
// returned notes name each. Throws base::IoError.
std::vector<std::string> WriteChannelMeans(const std::string& fileName,
                                           const table::ObservationTable& table);

// The geometric mean needs two free channels: at most this many may be shown.
constexpr int GeometricMeanMaxChannels = base::MaxChannels - 2;

struct GeometricMeanResult {
  bool Done = false;
  int NegativeRows = 0;  // rows whose product has no real root: their new cells are absent
  std::string Message;   // empty when there is nothing to tell
};

// With C shown channels: per row G = prod p/(1 - p) over the values of channels 1..C (0 when a
// p >= 1), g = G^(1/C); channel C+1 gets g/(1+g), C+2 gets g, and C+2 channels are shown.
GeometricMeanResult AddGeometricMean(table::ObservationTable& table);

}  // namespace zet::analysis
