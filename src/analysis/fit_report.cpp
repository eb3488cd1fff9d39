#include "analysis/fit_report.h"

#include <cmath>

#include "base/number_text.h"
#include "base/text_file.h"

namespace zet::analysis {

using base::ExponentialText;
using base::FixedText;

namespace {

// A quotient in w:d; an error of exactly 0 (a noiseless fit) has no finite ratio.
std::string RatioText(Real numerator, Real denominator, int width, int decimals) {
  // The word has 8 letters, so a column of 23 gets 15 leading spaces, while a column narrower than
  // 8 (4 and 7 occur below) gets none and the line grows longer.
  if (denominator == 0) {
    std::string text = "infinite";
    return std::string(width > 8 ? width - 8 : 0, ' ') + text;
  }
  return FixedText(numerator / denominator, width, decimals);
}

// A variance that rounding has pushed just below zero counts as 0 instead of giving NaN.
Real Root(Real x) {
  return std::sqrt(x > 0 ? x : 0);
}

}  // namespace

// Writes a cos + b sin as one cosine of amplitude sqrt(a^2 + b^2) and carries the errors of a and
// b over to its extremum time and amplitude. The harmonic must lie in 1..TrigDegree[period], or
// the index runs into another term's coefficients.
HarmonicTiming HarmonicOf(const FitSettings& settings, const NormalSystem& system, int period,
                          int harmonic) {
  HarmonicTiming h;
  const ChannelSystem* fit = FindChannel(system, 1);
  // A symmetric fit has one cosine per harmonic, so the sine and cosine pairs indexed below don't
  // exist there.
  if (!fit || settings.Symmetric) return h;
  // Index of the sine coefficient; its cosine follows it. With degree 1, TrigDegree[0] = 2, period
  // 1 and harmonic 2: 3 + 4 + 2 = 9, after two polynomial terms, four of period 0 and two of
  // harmonic 1.
  int q = settings.PolynomialDegree + 2;
  for (int p = 0; p < period; ++p) q += 2 * settings.TrigDegree[p];
  q += 2 * (harmonic - 1);
  const auto& C = fit->Coefficient;
  const auto& V = fit->Matrix;
  const Real sigma0 = system.sigma_0;
  const Real tMean = settings.ChannelT_mean[1];
  const Real w = settings.AngularFrequency[period];
  const int j = harmonic;
  const Real b = C[q], a = C[q + 1];
  const Real vbb = V[q][q], vaa = V[q + 1][q + 1], vab = V[q][q + 1];
  h.Amplitude = std::sqrt(a * a + b * b);
  // Phase of the maximum in cycles of this harmonic: b = 1, a = 0 gives 0.25, and the minimum half
  // a cycle away falls at -0.25. Both stay within half a cycle of tMean, so the times are those
  // nearest the mean.
  Real phi = std::atan2(b, a) / TwoPi;
  if (phi > 0.5L) phi -= 1;
  if (phi < -0.5L) phi += 1;
  const Real phiMin = phi > 0 ? phi - 0.5L : phi + 0.5L;
  h.T_Maxm = tMean + phi * TwoPi / (w * j);
  h.T_minm = tMean + phiMin * TwoPi / (w * j);
  // Linear error propagation, covariance included: the phase changes by (a db - b da) / A^2 and
  // the amplitude by (a da + b db) / A. That phase is in radians, so SigmaT is divided by w * j
  // without a factor of TwoPi.
  const Real timeForm = Root(a * a * vbb - 2 * vab * a * b + b * b * vaa);
  const Real amplitudeForm = Root(b * b * vbb + 2 * vab * a * b + a * a * vaa);
  if (h.Amplitude > 0) {
    h.TimeDefined = true;
    h.SigmaT = timeForm / (h.Amplitude * h.Amplitude) * sigma0 / w / j;
    h.SigmaAmplitude = amplitudeForm / h.Amplitude * sigma0;
  } else {
    // Without an amplitude the phase is undefined; the amplitude's error is that of a or b.
    h.SigmaAmplitude = Root(vaa) * sigma0;
  }
  return h;
}

std::vector<std::string> CoefficientReportLines(const table::ObservationTable& table,
                                                const FitSettings& settings,
                                                const NormalSystem& system) {
  std::vector<std::string> lines;
  lines.push_back("      C           sigma C           function              C/(sigma C) ");
  const int n = system.ParameterCount;
  const ChannelSystem* fit = FindChannel(system, 1);
  auto countLines = [&] {
    lines.push_back("number of data points  nse=" + std::to_string(settings.nse) + "   ns=" +
                    std::to_string(table.RowCount) + "   ns2=" + std::to_string(system.ns2));
    lines.push_back("number of parameters j1=" + std::to_string(n));
  };
  if (!fit || settings.Status[1] != ChannelFitStatus::Fitted) {
    lines.push_back(std::string("channel 1 not fitted: ") + NotFittedReason(settings.Status[1]));
    countLines();
    return lines;
  }
  const auto& C = fit->Coefficient;
  const auto& E = fit->CoefficientError;
  const auto& V = fit->Matrix;
  const Real sigma0 = system.sigma_0;
  const Real tMean = settings.ChannelT_mean[1];

  const int s = settings.PolynomialDegree;
  for (int k = 1; k <= s + 1; ++k) {
    std::string line;
    if (std::fabs(C[k]) < 1e-14L || std::fabs(E[k]) < 1e-14L)
      line = ExponentialText(C[k]) + " (+/-" + ExponentialText(E[k]) + ")";
    else
      line = FixedText(C[k], 20, 17) + " (+/-" + FixedText(E[k], 20, 17) + ")";
    line += k == 1 ? std::string(16, ' ') : " * (t-T_mean)^" + std::to_string(k - 1) + " ";
    line += " " + RatioText(C[k], E[k], 23, 3);
    lines.push_back(line);
  }

  int q = s + 2;
  for (int p = 0; p < 3; ++p) {
    const Real w = settings.AngularFrequency[p];
    const int errorDecimals = p == 0 ? 6 : 9;
    auto trigLine = [&](const char* function, int j, int place) {
      return FixedText(C[place], 12, 9) + " (+/-" + FixedText(E[place], 11, errorDecimals) +
             ") * " + function + "(" + FixedText(j * w, 11, 9) + "*(t-T_mean) )" +
             RatioText(C[place], E[place], 10, 3);
    };
    for (int j = 1; j <= settings.TrigDegree[p]; ++j) {
      if (settings.Symmetric) {
        if (p == 0)
          lines.push_back(FixedText(C[q], 12, 9) + " (+/-" + FixedText(E[q], 11, 9) + ") * cos(" +
                          std::to_string(j) + "*2*pi*Phase )" + RatioText(C[q], E[q], 10, 3));
        else
          lines.push_back(trigLine("cos", j, q));
        ++q;
      } else {
        std::string sine = trigLine("sin", j, q);
        if (p == 0) sine += FixedText(Root(V[q][q]) * sigma0, 11, 6);
        lines.push_back(sine);
        lines.push_back(trigLine("cos", j, q + 1));
        q += 2;
      }
    }
  }

  lines.push_back("  T_mean  =" + FixedText(tMean, 10, 5));

  if (!settings.Symmetric) {
    for (int p = 0; p < 3; ++p) {
      const Real w = settings.AngularFrequency[p];
      for (int j = 1; j <= settings.TrigDegree[p]; ++j) {
        const HarmonicTiming h = HarmonicOf(settings, system, p, j);
        std::string line = "T_Maxm=" + FixedText(h.T_Maxm, 11, 5) +
                           "  T_minm=" + FixedText(h.T_minm, 11, 5) + " +- ";
        line += h.TimeDefined ? FixedText(h.SigmaT, 7, 5) : RatioText(1, 0, 7, 5);
        line += "  Ampl=" + FixedText(h.Amplitude, 7, 5) + " +- " +
                FixedText(h.SigmaAmplitude, 7, 5) +
                " rr/rs=" + RatioText(h.Amplitude, h.SigmaAmplitude, 4, 2) +
                " Period=" + FixedText(TwoPi / w, 15, 10) + " j=" + std::to_string(j);
        lines.push_back(line);
      }
    }
  }

  countLines();
  lines.push_back("unit weight error   sigma_0=" + FixedText(system.sigma_0, 10, 9));
  lines.push_back("r.m.s. deviations of data from the fit  sigma_0w=" +
                  FixedText(system.sigma_0w, 10, 9));
  lines.push_back("r.m.s. accuracy  sigma_0weight=" + FixedText(system.sigma_0weight, 10, 9));
  lines.push_back("weighted r.m.s. accuracy of the fit at arguments of signal  sigma[x_c]=" +
                  FixedText(system.sigma_x_c, 10, 9));
  const bool errors =
      table.ErrorPairsOn && table.ErrorValues.size() > 1 && table.ErrorValues[1].size() > 1;
  lines.push_back(errors ? "Err=" + ExponentialText(table.ErrorValues[1][1]) : "Err= none");
  // The residual sum of the last channel fitted, as the shared statistics are.
  int last = 1;
  for (int c = 1; c <= MaxChannels; ++c)
    if (settings.Status[c] == ChannelFitStatus::Fitted) last = c;
  const Real sum = system.ResidualSum[last];
  // The degrees of freedom of sigma_0: the points used, not the rows.
  if (settings.UseSigma)
    lines.push_back("Chi^2[" + std::to_string(system.ns2 - n) + "]=" + FixedText(sum, 10, 9));
  else
    lines.push_back("Sum(O-C)^2=" + FixedText(sum, 10, 9));
  return lines;
}

std::string CoefficientWindowText(const std::string& reportFile, const std::string& correctionsFile,
                                  const FitSettings& settings) {
  constexpr std::size_t Limit = 16 << 20;
  std::string text = base::ReadFileText(reportFile, Limit);
  // The corrections are added only while at least one period correction is switched on, so a file
  // left from an earlier run isn't shown with a fit that has none.
  const bool corrections =
      settings.PeriodCorrection[0] || settings.PeriodCorrection[1] || settings.PeriodCorrection[2];
  if (corrections && base::FileCanBeRead(correctionsFile))
    text += base::ReadFileText(correctionsFile, Limit);
  return text;
}

// K counts steps, not points: the writer runs from 0 to K inclusive, so 10000 steps give 10001
// lines. An empty table keeps the default grid unless a phase option sets it, and a single row
// gives a step of 0.
ApproximationGrid ApproximationGridOf(const table::ObservationTable& table, bool phase0To2,
                                      bool phaseMinusHalfOrPhaseCurve) {
  ApproximationGrid grid;
  if (phase0To2) {
    grid = {2000, 0, 0.01L};
  } else if (table.RowCount > 0) {
    grid.K = 10000;
    grid.X0 = table.Time[1];
    grid.Delta = (table.Time[table.RowCount] - grid.X0) / 10000;
  }
  // Comes last so that it overrides either grid chosen above; 400 steps of 0.005 run from -0.5 to
  // 1.5.
  if (phaseMinusHalfOrPhaseCurve) grid = {400, -0.5L, 0.005L};
  return grid;
}

namespace {

// An absent cell in a column of `width` characters: the data files' "r", right-aligned.
void AppendAbsent(std::string& line, int width) {
  // The width must be at least 1, since width - 1 is cast to an unsigned size.
  line.append(static_cast<std::size_t>(width - 1), ' ');
  line += 'r';
}

// Status and stored system must both agree, because SampleFit is called only for channels that
// pass here.
bool Fitted(const FitSettings& settings, const NormalSystem& system, int channel) {
  return settings.Status[channel] == ChannelFitStatus::Fitted && FindChannel(system, channel);
}

}  // namespace

void ApproximationLines(const FitSettings& settings, const NormalSystem& system, int channels,
                        const ApproximationGrid& grid, const LineSink& put) {
  std::string line;
  for (int g = 0; g <= grid.K; ++g) {
    const Real x = grid.X0 + g * grid.Delta;
    line.clear();
    base::AppendFixed(line, x, 14, 5);
    for (int c = 1; c <= channels; ++c) {
      // A channel without a fit of this model has only old coefficients: absent, as in the
      // overlay.
      if (!Fitted(settings, system, c)) {
        for (int k = 0; k < 6; ++k) AppendAbsent(line, 14);
        continue;
      }
      const auto [y, sigma] = SampleFit(settings, system, c, x);
      for (Real v : {y, y + sigma, y - sigma, y + 2 * sigma, y - 2 * sigma, sigma})
        base::AppendFixed(line, v, 14, 7);
    }
    put(line);
  }
}

void DataAndApproximationLines(const table::ObservationTable& table, const FitSettings& settings,
                               const NormalSystem& system, int channels, const LineSink& put) {
  std::string line;
  for (int r = 1; r <= table.RowCount; ++r) {
    line.clear();
    if (table.Present(r, 1)) {
      const Real t = table.Time[r];
      base::AppendFixed(line, t, 14, 5);
      for (int c = 1; c <= channels; ++c) {
        if (table.Present(r, c))
          base::AppendFixed(line, table.Channels[c].Value[r], 14, 7);
        else
          AppendAbsent(line, 14);
        if (!Fitted(settings, system, c)) {
          for (int k = 0; k < 5; ++k) AppendAbsent(line, 14);
          continue;
        }
        const auto [y, sigma] = SampleFit(settings, system, c, t);
        for (Real x : {y, y + sigma, y - sigma, y + 2 * sigma, y - 2 * sigma})
          base::AppendFixed(line, x, 14, 7);
      }
    }
    put(line);
  }
}

}  // namespace zet::analysis
