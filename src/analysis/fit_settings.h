#pragma once
// The model of the main fit: an algebraic trend plus trigonometric polynomials of up to three
// periods, the rules that accept the "ZET: Polynomial" dialog, and the basis functions.
#include <array>
#include <string>
#include <variant>
#include <vector>

#include "analysis/extended_trig.h"
#include "analysis/normal_system.h"
#include "table/settings_fields.h"
#include "table/settings_file.h"

namespace zet::analysis {

using table::TwoPi;

enum class ChannelFitStatus {
  NotRun,
  Fitted,
  NoPoints,
  NoUsableErrors,  // present points, but "use sigma" finds no error that can weight one
  Singular,
  NoDegreesOfFreedom,
  NonFinite,
  ModelRefused,
  TimesOutOfRange,  // a time beyond MaxFitTime, or a phase beyond MaxFitPhase
};

// What the fit's sines and the times' 64-bit mantissa can honour: times of size up to 1E12
// (days or seconds, resolved to 1E-7), and trigonometric arguments j w |t - T_mean| up to 1E13
// radians (resolved to 1E-6 rad). A channel beyond them is not fitted.
inline constexpr Real MaxFitTime = 1e12L, MaxFitPhase = 1e13L;

// Why a channel has no fit, for messages and "koef.info".
const char* NotFittedReason(ChannelFitStatus status);

// The model's degrees, periods and angular frequencies are the fields zet.ini keeps
// (table::FitFieldTable); the rest belongs to this session.
struct FitSettings : table::SessionSettings::FitValues {
  bool Symmetric = false;
  bool AutoMeanTime = true;
  bool RoundMeanTime = false;
  bool UseSigma = false;
  bool AllChannels = false;
  bool VisibleRowsOnly = false;
  std::array<bool, 3> PeriodCorrection{};

  // Computed by the fit. T_mean is the origin of the last channel fitted; every channel keeps
  // its own origin too, so drawing and de-trending use the origin its coefficients belong to.
  Real T_mean = 0;
  std::array<Real, MaxChannels + 1> ChannelT_mean{};
  int nse = 0;
  std::array<ChannelFitStatus, MaxChannels + 1> Status{};
};

// Whether a finished fit exists and is drawn, reported and used.
struct FitShown {
  bool On = false;
};

// n = s + 1 + 2 (m1 + m2 + m3), or s + 1 + m1 + m2 + m3 with Symmetric; MaxParameters + 1 for
// any larger count and -1 for any below that.
int ParameterCount(const FitSettings& settings);

// The one check of a model's degrees, on every path that builds one (the dialogs, the keys, the
// shell, "zet.ini"): empty when the degrees are >= 0 and s + 1 + 2 (m1 + m2 + m3), the count the
// dialog uses (a symmetric model has fewer), is at most 52; else why not, for too many
// parameters the dialog's caption "Decrease the number of parameters from N to <=52".
std::string ModelRefusal(int trendDegree, const std::array<int, 3>& harmonics);

// The fit's periods lie in MinPeriod <= |P| <= MaxPeriod (days), or are 0 (no period): the
// sines stay resolved in the 64-bit mantissa over any time span the table holds, and the reports'
// fixed forms stay short. Empty when `period` is such a period; else why not.
inline constexpr Real MinPeriod = 1e-6L, MaxPeriod = 1e9L;
std::string PeriodRefusal(Real period);

// The model with degree s and the three periods with their harmonic degrees, when ModelRefusal
// and PeriodRefusal accept them: a period 0 becomes 1 with degree 0; w_p = 2 pi / P_p.
// The other fields are those of `current`. Else why not.
std::variant<FitSettings, std::string> FitModelOf(const FitSettings& current, int degree,
                                                  std::array<Real, 3> periods,
                                                  std::array<int, 3> harmonics);

// Fills f[1..] at time t for the origin tMean and returns n. With `correction` (channel 1's
// coefficients while the period correction runs) the terms g_p of the periods whose
// PeriodCorrection is on follow at n+1.., and the count returned includes them.
int EvaluateBasis(const FitSettings& settings, Real tMean, Real t, Real* f,
                  const ParameterVector* correction = nullptr);
// The basis without correction terms, handed over as put(j, f_j) for j = 1..n; returns n.
template <typename Put>
int EvaluateBasisWith(const FitSettings& settings, Real tMean, Real t, Put&& put) {
  const Real dt = t - tMean;
  int place = 1;
  Real power = 1;
  put(1, power);
  for (int k = 1; k <= settings.PolynomialDegree; ++k) {
    power *= dt;
    put(++place, power);
  }
  for (int p = 0; p < 3; ++p) {
    const int m = settings.TrigDegree[p];
    if (m <= 0) continue;
    const Real x = (settings.Symmetric && p == 0 ? t : dt) * settings.AngularFrequency[p];
    // One sine and cosine per period; the harmonics follow by the angle-addition recurrence.
    Real s1 = 0, c1 = 0;
    SinCos(x, s1, c1);
    Real s = s1, c = c1;
    for (int j = 1; j <= m; ++j) {
      if (!settings.Symmetric) put(++place, s);
      put(++place, c);
      const Real next = s * c1 + c * s1;
      c = c * c1 - s * s1;
      s = next;
    }
  }
  return place;
}

// The basis without correction terms into f[j * stride], j = 1..n; returns n.
int EvaluateBasisStrided(const FitSettings& settings, Real tMean, Real t, Real* f, long stride);

using table::PolynomialFields;

struct PolynomialAccepted {
  FitSettings Settings;    // the input settings with the seven values and w_p replaced
  PolynomialFields Shown;  // the fields as the dialog shows them afterwards
};
struct PolynomialRefused {
  PolynomialFields Shown;  // normalised periods stay shown
  std::string Caption;     // empty: no message, the dialog just stays open
};

// What the dialog shows on opening: a period exactly "0" becomes "1" with its degree "0".
PolynomialFields PreparePolynomialFields(PolynomialFields fields);
// "Ok": period fields keep digits only, "," and "." become `decimalSeparator`; degrees are
// integers >= 0; a period 0 becomes 1 with degree 0; more than 52 parameters are refused with
// the caption "Decrease the number of parameters from N to <=52".
std::variant<PolynomialAccepted, PolynomialRefused> ParsePolynomialFields(
    const PolynomialFields& fields, const FitSettings& current, char decimalSeparator);

// The model as the settings file keeps it. Values that ModelRefusal or PeriodRefusal refuse are
// not taken: `settings` keeps its model and the note returned says why. The store leaves nothing
// of the fit to take: it clears the fit's change mark.
std::vector<std::string> LoadFitSettings(const table::SessionSettings& session,
                                         FitSettings& settings);
void StoreFitSettings(const FitSettings& settings, table::SessionSettings& session);
PolynomialFields FieldsOf(const FitSettings& settings);

}  // namespace zet::analysis
