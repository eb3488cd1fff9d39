#pragma once
// Prewhitening: the highest peak of the residuals' amplitude spectrum is added to the model,
// every frequency, amplitude and phase is fitted again together, and the search goes on while
// the next peak stands out of the noise around it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/multisine_fit.h"
#include "base/thread_pool.h"

namespace zet::analysis {

inline constexpr int MaxPrewhiteningFrequencies = 200;

struct PrewhiteningSettings {
  int MaxFrequencies = MaxPrewhiteningFrequencies;
  double SnrLimit = 4;  // Breger et al. 1993
  double FMin = 0;
  double FMax = 0;       // 0: half the inverse of the median time step
  double Oversample = 10;  // grid step 1 / (Oversample T)
  double NoiseBox = 1;   // width of the box about a peak whose mean residual amplitude is the noise
  int TrendDegree = 0;
  // Errors from refits of resampled data: moving-block bootstrap of the residuals (blocks of
  // BlockLength points; 1 is the plain residual bootstrap), or synthetic white noise of the
  // residual rms (Monte Carlo). 0 trials: none.
  int BootstrapTrials = 0;
  int BlockLength = 1;
  int MonteCarloTrials = 0;
  std::uint64_t Seed = 1;
};

// What the shell's flags or the dialog's fields say as typed; the settings or a refusal naming
// the field.
struct PrewhiteningFields {
  std::string Max, Snr, FMin, FMax, Oversample, Box, Degree, Bootstrap, Block, MonteCarlo, Seed;
};
std::string ParsePrewhiteningFields(const PrewhiteningFields& fields,
                                    PrewhiteningSettings& settings);

struct FoundFrequency {
  Sinusoid Term;
  SinusoidErrors Formal;     // Montgomery & O'Donoghue 1999, from the residual rms
  SinusoidErrors Resampled;  // the spread over the refits, when asked
  double DetectionSnr = 0;   // when it was taken: over the noise left after removing it
  double Snr = 0;            // amplitude over the final residuals' noise about it
  std::string Flags;         // "2f1", "f1+f2", "close:f3", joined by ';'
};

// A removed peak leaves a hole about 1/T wide in the residual spectrum; a noise box must be many
// times wider or it measures the hole.
constexpr double MinimumBoxResolutions = 10;

struct PrewhiteningResult {
  std::string Refusal;  // nothing computed
  std::vector<FoundFrequency> Found;
  MultiSineModel Model;
  Series Data;
  std::vector<double> Residual;
  double Span = 0, ResidualRms = 0, FMax = 0, Step = 0;
  double NoiseBox = 0;  // the box used: the one asked, at least MinimumBoxResolutions / T wide
  int GridCount = 0;
  std::string StopReason;
  bool Cancelled = false;
  bool ResampledErrors = false;
  std::string ResamplingMethod;
  int Trials = 0;
};

// Told how far the search is (frequencies found of the most asked); false cancels, keeping the
// frequencies found so far.
using PrewhiteningProgress = std::function<bool(int found, int most)>;

// `time` absolute, `value` of one channel.
PrewhiteningResult Prewhiten(const std::vector<long double>& time,
                             const std::vector<double>& value,
                             const PrewhiteningSettings& settings, base::Parallelism threads,
                             const PrewhiteningProgress& progress = {});

// Mean of `spectrum` (grid fMin + k step) over the box of `width` centred on f.
double BoxNoise(const std::vector<double>& spectrum, double fMin, double step, double f,
                double width);

// Flags of every frequency against those found before it: a combination n f_i + m f_j
// (|n| + |m| <= 3) within `resolution`, and one closer than 1.5 resolution to a found one.
std::vector<std::string> FrequencyFlags(const std::vector<double>& frequencies, double resolution);

}  // namespace zet::analysis
