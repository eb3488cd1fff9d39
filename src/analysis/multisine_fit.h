#pragma once
// A trend plus any number of sinusoids of free frequencies, fitted together by nonlinear least
// squares, and the amplitude spectrum of a series: the pieces of a prewhitening.
#include <functional>
#include <vector>

#include "base/thread_pool.h"

namespace zet::analysis {

// The points of one series about the origin t0 (times as t - t0, so that the phases of high
// frequencies keep their digits).
struct Series {
  double T0 = 0;
  std::vector<double> Time;   // t - T0
  std::vector<double> Value;
};

struct Sinusoid {
  double Frequency = 0;  // cycles per unit of time
  // y = A sin(2 pi (f (t - t0) + phase)), phase in cycles, 0..1
  double Amplitude = 0;
  double Phase = 0;
};

struct MultiSineModel {
  std::vector<double> Trend;  // c_0 + c_1 u + ... with u = (t - t0) / Scale
  double Scale = 1;
  std::vector<Sinusoid> Terms;
};

double EvaluateModel(const MultiSineModel& model, double time);
// value - model at every point.
std::vector<double> Residuals(const Series& series, const MultiSineModel& model,
                              base::Parallelism threads);

struct MultiSineFit {
  MultiSineModel Model;
  bool Converged = false;
  int Iterations = 0;
  double ResidualSum = 0;  // sum of squared residuals
  // The least-squares standard errors sigma^2 (J'J)^-1 of frequency, amplitude and phase
  // (cycles) of each term, in the order of Model.Terms.
  std::vector<double> CovarianceFrequencyError, CovarianceAmplitudeError, CovariancePhaseError;
};

// The trend of `trendDegree` and the sinusoids at `frequencies`: first linear with the
// frequencies held, then Levenberg-Marquardt over every parameter, frequencies included, until
// the residual sum no longer falls by 1e-12 of itself. Not converged when the normal matrix is
// singular at the start; then Model holds the start.
MultiSineFit FitMultiSine(const Series& series, int trendDegree,
                          const std::vector<double>& frequencies, base::Parallelism threads);
// The same, started from `start` (its trend degree and terms), as a refit of resampled data.
MultiSineFit RefineMultiSine(const Series& series, const MultiSineModel& start,
                             base::Parallelism threads);

// The closed-form errors of a sinusoid fitted to N points over a span T with residual rms
// sigma (Montgomery & O'Donoghue 1999): sigma_A = sqrt(2/N) sigma, sigma_f = sqrt(6/N) sigma /
// (pi T A), sigma_phase = sigma_A / (2 pi A) in cycles.
struct SinusoidErrors {
  double Frequency = 0, Amplitude = 0, Phase = 0;
};
SinusoidErrors MontgomeryErrors(int points, double span, double residualRms, double amplitude);

// Amplitude spectrum (2/N) |sum_i v_i exp(2 pi i f_k t_i)| at f_k = fMin + k df, k = 0..count-1.
// Spread over `threads`; `progress(done, total)` after each piece, returning false stops
// (the spectrum is then empty).
std::vector<double> AmplitudeSpectrum(const std::vector<double>& time,
                                      const std::vector<double>& value, double fMin, double df,
                                      int count, base::Parallelism threads,
                                      const std::function<bool(int, int)>& progress = {});

// The spectral window: the amplitude spectrum of the value 1 at the times, divided by 2 so that
// it is 1 at frequency 0 (|sum exp(2 pi i f t)| / N).
std::vector<double> SpectralWindow(const std::vector<double>& time, double fMin, double df,
                                   int count, base::Parallelism threads);

}  // namespace zet::analysis
