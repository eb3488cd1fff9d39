#include "analysis/fit_settings.h"

#include <algorithm>
#include <cmath>

#include "analysis/extended_trig.h"
#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::analysis {

int ParameterCount(const FitSettings& settings) {
  // Counted wide: a model may hold any degrees until its check refuses them.
  const long long harmonics = static_cast<long long>(settings.TrigDegree[0]) +
                              settings.TrigDegree[1] + settings.TrigDegree[2];
  const long long count =
      settings.PolynomialDegree + 1LL + (settings.Symmetric ? 1 : 2) * harmonics;
  return static_cast<int>(std::clamp<long long>(count, -1, MaxParameters + 1));
}

std::string ModelRefusal(int trendDegree, const std::array<int, 3>& harmonics) {
  if (trendDegree < 0 || harmonics[0] < 0 || harmonics[1] < 0 || harmonics[2] < 0)
    return "the degrees must be integers >= 0";
  // Summed as long long, since large degrees could overflow an int before the limit is tested.
  // Degree 3 with harmonics 10, 8, 6 gives 48 + 3 + 1 = 52 and passes; degree 4 gives 53 and is
  // refused.
  const long long count =
      2LL * (static_cast<long long>(harmonics[0]) + harmonics[1] + harmonics[2]) + trendDegree + 1;
  if (count > MaxParameters)
    return "Decrease the number of parameters from " + std::to_string(count) +
           " to <=" + std::to_string(MaxParameters);
  return std::string();
}

std::string PeriodRefusal(Real period) {
  if (!std::isfinite(period)) return "a period that is not a finite number";
  if (period == 0 || (std::fabs(period) >= MinPeriod && std::fabs(period) <= MaxPeriod)) return "";
  return "a period must be 0 or of size " + base::GeneralText(MinPeriod) + " to " +
         base::GeneralText(MaxPeriod) + ", not " + base::GeneralText(period);
}

std::variant<FitSettings, std::string> FitModelOf(const FitSettings& current, int degree,
                                                  std::array<Real, 3> periods,
                                                  std::array<int, 3> harmonics) {
  for (int p = 0; p < 3; ++p) {
    if (std::string refusal = PeriodRefusal(periods[p]); !refusal.empty()) return refusal;
    if (periods[p] == 0) {
      periods[p] = 1;
      harmonics[p] = 0;
    }
  }
  if (std::string refusal = ModelRefusal(degree, harmonics); !refusal.empty()) return refusal;
  FitSettings model = current;
  model.PolynomialDegree = degree;
  for (int p = 0; p < 3; ++p) {
    model.Period[p] = periods[p];
    model.TrigDegree[p] = harmonics[p];
    model.AngularFrequency[p] = TwoPi / periods[p];
  }
  return model;
}

int EvaluateBasisStrided(const FitSettings& settings, Real tMean, Real t, Real* f, long stride) {
  // The index j starts at 1, so f[0] is not written; with stride 3 the values land in f[3], f[6]
  // and so on.
  return EvaluateBasisWith(settings, tMean, t, [&](int j, Real value) { f[j * stride] = value; });
}

int EvaluateBasis(const FitSettings& settings, Real tMean, Real t, Real* f,
                  const ParameterVector* correction) {
  int place = EvaluateBasisStrided(settings, tMean, t, f, 1);
  if (!correction) return place;
  const Real dt = t - tMean;
  int q = settings.PolynomialDegree + 2;
  for (int p = 0; p < 3; ++p) {
    const int first = q;
    q += (settings.Symmetric ? 1 : 2) * settings.TrigDegree[p];
    if (!settings.PeriodCorrection[p]) continue;
    // The derivative of the terms of period p in w_p; the symmetric first period is a function
    // of t itself, so t is its factor.
    const Real u = settings.Symmetric && p == 0 ? t : dt;
    Real g = 0;
    for (int j = 1, at = first; j <= settings.TrigDegree[p]; ++j) {
      if (settings.Symmetric) {
        // The basis holds only the cosines; the sines are computed.
        Real sj = 0, cj = 0;
        SinCos(j * u * settings.AngularFrequency[p], sj, cj);
        g -= j * (*correction)[at++] * sj;
      } else {
        // The basis already holds sin(j w dt) at `at` and cos(j w dt) after it.
        const Real b = (*correction)[at], a = (*correction)[at + 1];
        g += j * (b * f[at + 1] - a * f[at]);
        at += 2;
      }
    }
    f[++place] = u * g;
  }
  return place;
}

namespace {

// A degree: an integer >= 0.
bool ParseCount(const std::string& text, int& value) {
  return base::ParseInteger(text, value) && value >= 0;
}

// Characters other than digits and the two separators vanish, a minus sign included: with a point
// as separator "-2,5 d" becomes "2.5".
std::string NormalisePeriod(const std::string& text, char decimalSeparator) {
  std::string out;
  for (char ch : text) {
    if (ch == ',' || ch == '.')
      out += decimalSeparator;
    else if (ch >= '0' && ch <= '9')
      out += ch;
  }
  return out;
}

}  // namespace

PolynomialFields PreparePolynomialFields(PolynomialFields fields) {
  // Compares text, so "0.0" passes unchanged here; ParsePolynomialFields catches it by value.
  for (int p = 0; p < 3; ++p)
    if (fields.Period[p] == "0") {
      fields.Period[p] = "1";
      fields.Harmonics[p] = "0";
    }
  return fields;
}

std::variant<PolynomialAccepted, PolynomialRefused> ParsePolynomialFields(
    const PolynomialFields& fields, const FitSettings& current, char decimalSeparator) {
  PolynomialFields shown = fields;
  table::SessionSettings::FitValues typed;
  bool parsed = true;
  for (const table::FitField& field : table::FitFieldTable()) {
    std::string& text = field.Text(shown);
    const table::FieldValue value = field.Of(typed);
    if (int* const* degree = std::get_if<int*>(&value)) {
      parsed = ParseCount(text, **degree) && parsed;
    } else {
      text = NormalisePeriod(text, decimalSeparator);
      parsed = base::ParseDecimal(text, *std::get<Real*>(value)) && parsed;
    }
  }
  if (!parsed) return PolynomialRefused{shown, ""};
  for (int p = 0; p < 3; ++p)
    if (typed.Period[p] == 0) {
      shown.Period[p] = "1";
      shown.Harmonics[p] = "0";
    }
  auto model = FitModelOf(current, typed.PolynomialDegree, typed.Period, typed.TrigDegree);
  if (auto* refusal = std::get_if<std::string>(&model)) return PolynomialRefused{shown, *refusal};
  return PolynomialAccepted{std::get<FitSettings>(model), shown};
}

std::vector<std::string> LoadFitSettings(const table::SessionSettings& session,
                                         FitSettings& settings) {
  const std::string refusal = ModelRefusal(session.Fit.PolynomialDegree, session.Fit.TrigDegree);
  if (!refusal.empty()) {
    const auto& m = session.Fit.TrigDegree;
    return {"zet.ini: the fit of degree " + std::to_string(session.Fit.PolynomialDegree) +
            " with harmonics " + std::to_string(m[0]) + ", " + std::to_string(m[1]) + ", " +
            std::to_string(m[2]) + " was not taken (" + refusal + "); the fit stays as it was."};
  }
  for (int p = 0; p < 3; ++p)
    if (const std::string period = PeriodRefusal(session.Fit.Period[p]); !period.empty())
      return {"zet.ini: the fit's period " + std::to_string(p + 1) + " was not taken (" + period +
              "); the fit stays as it was."};
  static_cast<table::SessionSettings::FitValues&>(settings) = session.Fit;
  return {};
}

void StoreFitSettings(const FitSettings& settings, table::SessionSettings& session) {
  session.Fit = settings;
  session.Changed &= ~table::FitGroup;
}

PolynomialFields FieldsOf(const FitSettings& settings) {
  return table::TextsOf(table::FitFieldTable(), settings);
}

const char* NotFittedReason(ChannelFitStatus status) {
  switch (status) {
    case ChannelFitStatus::NoPoints:
      return "no present point";
    case ChannelFitStatus::Singular:
      return "the normal system is singular";
    case ChannelFitStatus::NoDegreesOfFreedom:
      return "not more points than parameters";
    case ChannelFitStatus::NoUsableErrors:
      return "use sigma: no present point has an error above 0";
    case ChannelFitStatus::NonFinite:
      return "non-finite result";
    case ChannelFitStatus::ModelRefused:
      return "a negative degree or more than 52 parameters";
    case ChannelFitStatus::TimesOutOfRange:
      return "times beyond 1E12 in size, or phases beyond 1E13 radians for the periods";
    default:
      return "no fit was run";
  }
}

}  // namespace zet::analysis
