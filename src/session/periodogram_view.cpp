#include "session/periodogram_view.h"

#include <cmath>

#include "analysis/ephemeris.h"
#include "base/decimal_text.h"
#include "base/line_reader.h"
#include "base/number_text.h"
#include "session/periodogram.h"

namespace zet::session {

std::optional<analysis::PeriodogramCurve> ReadPeriodogramCurve(const std::string& file) {
  if (!base::FileCanBeRead(file)) return std::nullopt;
  analysis::PeriodogramCurve curve;
  base::LineReader reader(file);
  std::string_view line;
  while (reader.Next(line)) {
    const char* p = line.data();
    const char* end = p + line.size();
    base::Real numbers[2];
    int found = 0;
    for (; found < 2; ++found) {
      while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
      const char* next = p;
      if (base::ScanNumber(p, end, numbers[found], next) != base::ScanResult::Number) break;
      p = next;
    }
    if (found < 2 || !std::isfinite(numbers[0]) || !std::isfinite(numbers[1])) continue;
    curve.Frequency.push_back(numbers[0]);
    curve.Theta.push_back(numbers[1]);
  }
  return curve;
}

std::optional<SpectralWindowView> SpectralWindowCurve(const Workspace& work,
                                                      const analysis::PeriodogramCurve& over,
                                                      int peaks) {
  const int count = static_cast<int>(over.Frequency.size());
  if (!work.DataLoaded || count < 2 ||
      static_cast<double>(work.Table.RowCount) * count > MaxViewWindowWork)
    return std::nullopt;
  const base::Real fMin = over.Frequency.front();
  const base::Real df = (over.Frequency.back() - fMin) / (count - 1);
  double span = 0;
  const std::vector<double> window = SpectralWindowOf(work, fMin, df, count, &span);
  SpectralWindowView view;
  for (int k = 0; k < count; ++k) {
    view.Curve.Frequency.push_back(fMin + k * df);
    view.Curve.Theta.push_back(window[k]);
  }
  view.Peaks = analysis::HighestWindowPeaks(window, static_cast<double>(fMin),
                                            static_cast<double>(df), span, peaks);
  return view;
}

Outcome TakePeakPeriod(Workspace& work, base::Real frequency) {
  const analysis::PhaseElements now = analysis::PhaseElementsOf(work.Settings.LightElements);
  const std::optional<analysis::PhaseElements> taken =
      frequency != 0 && std::isfinite(frequency)
          ? analysis::AcceptLightElements(1 / frequency, now.T0, now.Q)
          : std::nullopt;
  if (!taken || !analysis::HasPeriod(*taken))
    return Outcome::Refuse("no period at frequency " + base::GeneralText(frequency));
  analysis::StorePhaseElements(*taken, work.Settings.LightElements);
  Outcome outcome;
  outcome.Changed = Settings;
  return outcome;
}

}  // namespace zet::session
