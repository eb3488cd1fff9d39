#include "analysis/periodogram_settings.h"

#include <algorithm>
#include <cmath>

#include "analysis/fit_settings.h"
#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::analysis {

// Lines without a readable number after their first blank are skipped; when none is left the
// result is 0.
Real BatchTimeSpan(const std::vector<std::string>& listLines, std::vector<std::string>& messages) {
  Real span = 0;
  bool any = false;
  for (std::size_t i = 0; i < listLines.size(); ++i) {
    std::string line = listLines[i];
    // An empty line counts as "1 1", so it takes part with the value 1: the lines "a 5" and ""
    // give a span of 5 and the message "1 1", whose first number is the line's place from 0.
    if (line.empty()) {
      messages.push_back(std::to_string(i) + " 1");
      line = "1 1";
    }
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    const char* p = line.data() + blank + 1;
    const char* end = line.data() + line.size();
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    Real value = 0;
    const char* next = nullptr;
    if (base::ScanNumber(p, end, value, next) != base::ScanResult::Number) continue;
    // The first number replaces the initial 0 whatever its sign, so a list whose only value is -3
    // yields -3 and not 0.
    if (!any || value > span) span = value;
    any = true;
  }
  return span;
}

// Rows are numbered from 1, so RowCount is itself the index of the last row; a single row gives 0.
Real TableTimeSpan(const table::ObservationTable& table) {
  if (table.RowCount < 1) return 0;
  return table.Time[table.RowCount] - table.Time[1];
}

std::string PeriodogramRefusal(const PeriodogramSettings& settings) {
  // Both ends of the frequency grid must be numbers.
  if (!(settings.MinPeriod > 0) || !(settings.MaxPeriod > settings.MinPeriod) ||
      !std::isfinite(settings.MaxPeriod) || !std::isfinite(TwoPi / settings.MinPeriod))
    return "the periods must be numbers with 0 < minimal period < maximal period";
  // The fit's range of periods: the scan fits the same sines.
  if (settings.MinPeriod < MinPeriod || settings.MaxPeriod > MaxPeriod)
    return "the periods must lie within " + base::GeneralText(MinPeriod) + " and " +
           base::GeneralText(MaxPeriod);
  if (std::string refusal = ModelRefusal(settings.TrendDegree, {settings.HarmonicDegree, 0, 0});
      !refusal.empty())
    return refusal;
  if (settings.FrequencyCount <= 0) return "the number of test frequencies must be at least 1";
  if (settings.FrequencyCount > MaxFrequencyCount)
    return "at most " + std::to_string(MaxFrequencyCount) + " test frequencies";
  return std::string();
}

namespace {

Real DPhi(const PeriodogramSettings& v, Real deltaT, int frequencyCount) {
  return deltaT * (1 / v.MinPeriod - 1 / v.MaxPeriod) * v.HarmonicDegree / frequencyCount;
}

// "OK" is enabled up to 0.1001 but the dialog still shows the hint above 0.1.
bool Passes(Real dPhi) {
  return dPhi <= 0.1001L;
}
bool WithoutHint(Real dPhi) {
  return !(dPhi > 0.1L);
}

// The estimate from the bound, then corrected by the check's own arithmetic, so that the count
// found is the first for which the check shows no hint.
int FewestFrequencies(const PeriodogramSettings& v, Real deltaT) {
  const Real estimate = std::ceil(DPhi(v, deltaT, 1) / 0.1L);
  if (!(estimate <= MaxFrequencyCount + 1.0L)) return 0;
  int count = std::max(1, static_cast<int>(estimate));
  while (count > 1 && WithoutHint(DPhi(v, deltaT, count - 1))) --count;
  while (count <= MaxFrequencyCount && !WithoutHint(DPhi(v, deltaT, count))) ++count;
  return count <= MaxFrequencyCount ? count : 0;
}

}  // namespace

PeriodogramCheck CheckPeriodogramFields(const PeriodogramFields& fields, Real deltaT,
                                        char decimalSeparator) {
  PeriodogramCheck check;
  check.Shown = fields;
  PeriodogramSettings& v = check.Values;
  v.BatchMode = fields.BatchMode;
  bool parsed = true;
  for (const table::PeriodogramField& field : table::PeriodogramFieldTable()) {
    std::string& text = field.Text(check.Shown);
    const table::FieldValue value = field.Of(v);
    if (int* const* integer = std::get_if<int*>(&value)) {
      parsed = parsed && base::ParseInteger(text, **integer);
    } else {
      text = base::WithDecimalSeparator(text, decimalSeparator);
      parsed = parsed && base::ParseDecimal(text, *std::get<Real*>(value));
    }
  }
  if (!parsed) return check;
  check.Refusal = PeriodogramRefusal(v);
  if (!check.Refusal.empty()) {
    if (v.FrequencyCount > MaxFrequencyCount) check.Hint = check.Refusal;
    return check;
  }
  check.Stored = true;
  check.DeltaT = deltaT;
  check.DeltaTText = "Delta t=" + base::GeneralText(deltaT);
  check.D_phi = DPhi(v, deltaT, v.FrequencyCount);
  check.DPhiText = "D_phi=" + base::GeneralText(check.D_phi) + "  must be <0.1";
  if (!WithoutHint(check.D_phi))
    check.Hint = "Increase number of points or decrease period interval";
  check.OkEnabled = Passes(check.D_phi);
  check.FewestFrequencies = FewestFrequencies(v, deltaT);
  return check;
}

PeriodogramCheck CheckPeriodogramFieldsOverSpan(PeriodogramFields fields, Real deltaT,
                                                char decimalSeparator) {
  PeriodogramCheck check = CheckPeriodogramFields(fields, deltaT, decimalSeparator);
  if (!check.Stored || check.OkEnabled || check.FewestFrequencies == 0) return check;
  fields.FrequencyCount = std::to_string(check.FewestFrequencies);
  check = CheckPeriodogramFields(fields, deltaT, decimalSeparator);
  check.CountChosen = true;
  return check;
}

std::vector<std::string> LoadPeriodogramSettings(const table::SessionSettings& session,
                                                 PeriodogramSettings& settings) {
  PeriodogramSettings read = settings;
  static_cast<table::SessionSettings::PeriodogramValues&>(read) = session.Periodogram;
  if (const std::string refusal = PeriodogramRefusal(read); !refusal.empty())
    return {"zet.ini: the periodogram parameters were not taken (" + refusal +
            "); they stay as they were."};
  settings = read;
  return {};
}

void StorePeriodogramSettings(const PeriodogramSettings& settings,
                              table::SessionSettings& session) {
  session.Periodogram = settings;
  session.Changed &= ~table::PeriodogramGroup;
}

PeriodogramFields FieldsOf(const PeriodogramSettings& settings) {
  PeriodogramFields fields = table::TextsOf(table::PeriodogramFieldTable(), settings);
  fields.BatchMode = settings.BatchMode;
  return fields;
}

std::string PeriodogramStem(const std::string& documentPath) {
  const std::size_t dot = documentPath.rfind('.');
  const std::size_t slash = documentPath.find_last_of("/\\");
  // A dot before the last slash belongs to a directory: "run.1/star" stays whole, while
  // "run.1/star.dat" becomes "run.1/star".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return documentPath;
  return documentPath.substr(0, dot);
}

// `extension` brings its own dot: stem "star", trend 0, one harmonic and ".p" give "starp0t1.p".
std::string PeriodogramFileName(const std::string& stem, int trendDegree, int harmonicDegree,
                                const std::string& extension) {
  return stem + "p" + std::to_string(trendDegree) + "t" + std::to_string(harmonicDegree) +
         extension;
}

}  // namespace zet::analysis
