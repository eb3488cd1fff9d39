#include "analysis/extrema.h"

#include <cmath>

#include "analysis/local_trend_fit.h"
#include "analysis/polynomial_fit.h"
#include "base/decimal_text.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "table/key_files.h"

namespace zet::analysis {

namespace {

// Null means there is no usable trend; the callers turn that into 0, zero derivatives or no
// extremum.
const ChannelSystem* TrendOf(const FitSettings& settings, const NormalSystem& system) {
  if (settings.Status[1] != ChannelFitStatus::Fitted) return nullptr;
  return FindChannel(system, 1);
}

// The cycle E that the O-C is measured from, without a "-0".
Real WrittenCycle(const CycleValues& cycle) {
  return cycle.E + 0.0L;
}

// The error value of row 1 of channel 1 in the general form; "none" without error values.
std::string FirstErrorText(const table::ObservationTable& table) {
  // Channels and rows count from 1, so a size below 2 means that slot 1 does not exist.
  if (!table.ErrorPairsOn || table.ErrorValues.size() < 2 || table.ErrorValues[1].size() < 2)
    return "none";
  return base::GeneralText(table.ErrorValues[1][1]);
}

// Why a degree gave no extremum: its fit failed, or the fitted trend has no curvature.
std::string NotUsedReason(const FitSettings& settings) {
  if (settings.Status[1] != ChannelFitStatus::Fitted) return NotFittedReason(settings.Status[1]);
  return "the fitted trend has no curvature there";
}

}  // namespace

Real Smooth_p(const FitSettings& settings, const NormalSystem& system, Real t) {
  const ChannelSystem* fit = TrendOf(settings, system);
  if (!fit) return 0;
  const Real dt = t - settings.ChannelT_mean[1];
  Real value = 0;
  // Horner's scheme from the highest power down; the coefficient of dt^i sits at index i + 1.
  for (int i = settings.PolynomialDegree; i >= 0; --i) value = value * dt + fit->Coefficient[i + 1];
  return value;
}

// Both derivatives come from Horner's scheme on the differentiated polynomial: for degree 2, D1 =
// 2 C_3 dt + C_2 and D2 = 2 C_3. Degrees 0 and 1 leave D2 at 0, which `Extrem` takes as no
// extremum.
TrendDerivatives Smooth_p1(const FitSettings& settings, const NormalSystem& system, Real t) {
  TrendDerivatives d;
  const ChannelSystem* fit = TrendOf(settings, system);
  if (!fit) return d;
  const Real dt = t - settings.ChannelT_mean[1];
  for (int i = settings.PolynomialDegree; i >= 1; --i)
    d.D1 = d.D1 * dt + i * fit->Coefficient[i + 1];
  for (int i = settings.PolynomialDegree; i >= 2; --i)
    d.D2 = d.D2 * dt + i * (i - 1) * fit->Coefficient[i + 1];
  return d;
}

std::optional<TimedExtremum> Extrem(const table::ObservationTable& table, RowRange rows,
                                    const FitSettings& settings, const NormalSystem& system) {
  const ChannelSystem* fit = TrendOf(settings, system);
  if (!fit || rows.First < 1 || rows.Last > table.RowCount || rows.First >= rows.Last)
    return std::nullopt;
  const Real tF = table.Time[rows.First], tL = table.Time[rows.Last];
  const Real h = (tL - tF) / 2;
  if (!(h > 0)) return std::nullopt;
  auto trend = [&](Real t) { return Smooth_p(settings, system, t); };
  const Real y1 = trend(tF), y2 = trend((tF + tL) / 2), y3 = trend(tL);
  const Real a = ((y1 + y3) / 2 - y2) / (h * h);
  if (a == 0 || !std::isfinite(a)) return std::nullopt;

  // Coarse search over 101 samples: the lowest for a minimum, the highest (the later on ties)
  // for a maximum.
  Real t0 = tF, best = y1;
  for (int k = 1; k <= 100; ++k) {
    const Real t = tF + k * h / 50;
    const Real y = trend(t);
    if (a > 0 ? y < best : y >= best) {
      best = y;
      t0 = t;
    }
  }
  // Refinement within one sample step of the coarse one.
  const Real reach = h / 50;
  Real x = t0, step = 0.5L;
  for (int round = 0; round < 10 && std::fabs(step) > 1e-16L * h && std::fabs(step) < 1; ++round) {
    const TrendDerivatives d = Smooth_p1(settings, system, x);
    if (d.D2 == 0) break;
    step = -d.D1 / (2 * d.D2);
    if (std::fabs(x - t0) < reach) x += step;
    if (x < t0 - reach) {
      x = t0 - reach;
      step = -1;
    }
    if (x > t0 + reach) {
      x = t0 + reach;
      step = 1;
    }
  }

  const TrendDerivatives d = Smooth_p1(settings, system, x);
  if (d.D2 == 0) return std::nullopt;
  TimedExtremum timed;
  LocalExtremum& e = timed.Extremum;
  e.T_ext = x;
  e.Y_ext = trend(x);
  const int n = settings.PolynomialDegree + 1;
  const Real dt = x - settings.ChannelT_mean[1];
  std::array<Real, BasisCapacity + 1> power{}, slope{};
  power[1] = 1;
  for (int k = 2; k <= n; ++k) power[k] = power[k - 1] * dt;
  for (int k = 2; k <= n; ++k) slope[k] = (k - 1) * power[k - 1];
  Real valueForm = 0, slopeForm = 0;
  for (int j = 1; j <= n; ++j)
    for (int k = 1; k <= n; ++k) {
      valueForm += fit->Matrix[j][k] * power[j] * power[k];
      slopeForm += fit->Matrix[j][k] * slope[j] * slope[k];
    }
  const Real sigma0 = fit->sigma_0;
  e.SigmaY = sigma0 * std::sqrt(std::max<Real>(valueForm, 0));
  e.SigmaT = sigma0 * std::sqrt(std::max<Real>(slopeForm, 0)) / std::fabs(d.D2);
  const Real points = system.ns2 > 0 ? system.ns2 : 1;

  timed.Line =
      std::to_string(settings.PolynomialDegree) + "   " + "   " +
      base::FixedPrecisionText(e.T_ext, 11, 5) + "  " + base::FixedPrecisionText(e.SigmaT, 11, 5) +
      "   " + base::FixedPrecisionText(e.Y_ext, 9, 5) + "  " +
      base::FixedPrecisionText(e.SigmaY, 9, 5) + "   " + base::FixedPrecisionText(sigma0, 8, 5) +
      "   " + base::FixedPrecisionText(sigma0 * std::sqrt(n / points), 8, 5);
  timed.ErrLine = "   err=" + FirstErrorText(table);
  timed.Inner = x > tF && x < tL;
  return timed;
}

CycleValues CycleValuesOf(const PhaseElements& elements, Real t) {
  CycleValues v;
  if (!HasPeriod(elements)) return v;
  v.Cycle = CycleOf(elements, t);
  // Rounding to nearest puts the phase in -0.5..0.5. With T0 = 100, P = 2, Q = 0 and t = 119.4,
  // the cycle is 9.7, E is 10, the phase -0.3 and O-C -0.6: O-C is in time units, the phase in
  // cycles.
  v.E = std::nearbyint(v.Cycle);
  v.Phase = v.Cycle - v.E;
  v.OMinusC = t - (elements.T0 + elements.P * v.E + elements.Q * v.E * v.E);
  return v;
}

std::string CycleLine(const CycleValues& cycle, Real sigmaT, Real period) {
  return "Cycle=" + base::GeneralText(WrittenCycle(cycle)) +
         " O-C=" + base::FixedPrecisionText(cycle.OMinusC, 8, 5) +
         "  Phase=" + base::FixedPrecisionText(cycle.Phase, 8, 5) + " + -" +
         base::FixedPrecisionText(sigmaT / period, 7, 5);
}

// Returns a position in the list, not a degree: degrees without an extremum are left out, so the
// caller maps it back through `timedDegrees`.
int MostPreciseDegree(const std::vector<LocalExtremum>& byDegree) {
  int best = -1;
  for (int k = 0; k < static_cast<int>(byDegree.size()); ++k)
    if (best < 0 || byDegree[k].SigmaT < byDegree[best].SigmaT) best = k;
  return best;
}

LocalFitOutcome choose_p(const table::ObservationTable& table, const LocalFitRequest& request,
                         FitSettings& settings, NormalSystem& system) {
  LocalFitOutcome outcome;
  settings.TrigDegree = {0, 0, 0};
  settings.VisibleRowsOnly = true;
  const RowRange rows = request.Rows;
  const int first = request.Choice == DegreeChoice::Fixed ? request.FixedDegree : BestFirstDegree;
  const int last = request.Choice == DegreeChoice::Fixed ? request.FixedDegree : BestLastDegree;

  int present = 0;
  for (int r = std::max(rows.First, 1); r <= std::min(rows.Last, table.RowCount); ++r)
    present += table.Present(r, 1);
  auto timeAt = [&](int s) -> std::optional<TimedExtremum> {
    settings.PolynomialDegree = s;
    FitLocalTrend(table, rows, settings, system);
    return Extrem(table, rows, settings, system);
  };
  auto add = [&](const TimedExtremum& timed) {
    outcome.Lines.push_back(timed.Line);
    outcome.Lines.push_back(timed.ErrLine);
  };
  std::vector<LocalExtremum> timedExtrema;
  std::vector<int> timedDegrees;
  for (int s = first; s <= last; ++s) {
    const std::optional<TimedExtremum> timed = timeAt(s);
    if (s == first) {
      outcome.Lines.push_back(std::to_string(present) + " points from " +
                              std::to_string(rows.First) + "  to  " + std::to_string(rows.Last));
      outcome.Lines.push_back(
          "nP    t_extremum         +/-       m_extremum  +/-         sig_0       sig_xc");
    }
    if (!timed) {
      outcome.Lines.push_back(std::to_string(s) + "   not used: " + NotUsedReason(settings));
      continue;
    }
    add(*timed);
    timedExtrema.push_back(timed->Extremum);
    timedDegrees.push_back(s);
  }
  const int best = MostPreciseDegree(timedExtrema);
  if (best < 0) return outcome;
  outcome.BestDegree = timedDegrees[best];

  outcome.Lines.push_back("The best:");
  outcome.Best = timeAt(outcome.BestDegree);
  if (!outcome.Best) return outcome;  // the same fit as before, so it is timed again
  add(*outcome.Best);

  if (!outcome.Best->Inner) {
    outcome.Note = "no extremum inside rows " + std::to_string(rows.First) + " to " +
                   std::to_string(rows.Last) +
                   ": the time is at or beyond the edge of the interval";
    outcome.Lines.push_back(outcome.Note);
  }
  const LocalExtremum& e = outcome.Best->Extremum;
  const bool cycles = HasPeriod(request.Elements);
  if (cycles && (request.ShowPhases || request.WriteToFile))
    outcome.Cycle = CycleValuesOf(request.Elements, e.T_ext);
  if (cycles && request.ShowPhases)
    outcome.Lines.push_back(CycleLine(outcome.Cycle, e.SigmaT, request.Elements.P));
  if (request.WriteToFile) {
    std::string& record = outcome.ExtRecord;
    record = outcome.Best->Line + "\n" + outcome.Best->ErrLine;
    if (cycles) {
      const CycleValues& c = outcome.Cycle;
      record += "  " + base::FixedText(WrittenCycle(c), 6, 0) + "  " +
                base::FixedText(c.OMinusC, 8, 5) + "  " + base::FixedText(c.Phase, 8, 5) + "  " +
                base::FixedText(e.SigmaT / request.Elements.P, 7, 5);
    }
    if (!outcome.Note.empty()) record += "  " + outcome.Note;
    record += "\r\n";
  }
  return outcome;
}

const char* const ExtremumFileHeader =
    "nP     t_extremum    +/-    m_extremum    +/-      sig_0     sig_xc    Cycle  O-C       "
    "Phase     +/-";

std::string ExtremumFileOf(const std::string& dataFile) {
  // Counts characters and ignores the dot: "star.dat" gives "star.ext", but "a.gz" gives "aext".
  // Names shorter than three characters become "ext".
  return dataFile.substr(0, dataFile.size() >= 3 ? dataFile.size() - 3 : 0) + "ext";
}

void AppendExtremumFile(const std::string& fileName, const std::string& text) {
  table::AppendToFile(fileName, text);
}

IntervalList ReadExtremumIntervals(const std::string& fileName, int rowCount) {
  IntervalList list;
  base::LineReader reader(fileName);
  std::string_view line;
  while (reader.Next(line)) {
    std::vector<std::string_view> words;
    // Stops after three words, so further text on a line is ignored.
    for (std::size_t at = 0; at < line.size() && words.size() < 3;) {
      const std::size_t start = line.find_first_not_of(" \t", at);
      if (start == std::string_view::npos) break;
      const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
      words.push_back(line.substr(start, end - start));
      at = end;
    }
    int firstRow = 0, lastRow = 0;
    Real ignored = 0;
    // The time must parse as a number although its value is dropped. Blank lines do not count as
    // skipped.
    if (words.size() == 3 && base::ParseInteger(words[0], firstRow) &&
        base::ParseDecimal(words[1], ignored) && base::ParseInteger(words[2], lastRow) &&
        firstRow >= 1 && firstRow < lastRow && lastRow <= rowCount)
      list.Intervals.push_back({firstRow, lastRow});
    else if (!words.empty())
      ++list.Skipped;
  }
  return list;
}

bool TakeEpochAndPeriod(const std::string& epoch, const std::string& period,
                        PhaseElements& elements) {
  Real t0 = elements.T0, p = elements.P;
  bool changed = false;
  if (Real value = 0; base::ParseDecimal(epoch, value) && std::isfinite(value) && value != t0) {
    t0 = value;
    changed = true;
  }
  if (Real value = 0;
      base::ParseDecimal(period, value) && std::isfinite(value) && value > 0 && value != p) {
    p = value;
    changed = true;
  }
  // Rebuilt rather than assigned by field, so that TwoQOverP follows the new period; Q is kept.
  if (changed) elements = MakePhaseElements(p, t0, elements.Q);
  return changed;
}

}  // namespace zet::analysis
