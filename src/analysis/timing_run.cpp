#include "analysis/timing_run.h"

#include <algorithm>
#include <memory>

#include "base/number_text.h"

namespace zet::analysis {

const char* MethodName(TimingMethod method) {
  return method == TimingMethod::Kvw ? "kvw" : "polynomial";
}

std::optional<TimingMethod> ParseMethod(const std::string& word) {
  if (word == "kvw") return TimingMethod::Kvw;
  if (word == "polynomial") return TimingMethod::Polynomial;
  return std::nullopt;
}

std::string SymmetryLine(const KweeVanWoerden& timed) {
  return "kvw   " + base::FixedPrecisionText(timed.Time, 11, 5) + "  " +
         base::FixedPrecisionText(timed.Sigma, 11, 5) + "   " + std::to_string(timed.Points) +
         " points, " + std::to_string(timed.Pairs) + " pairs";
}

namespace {

// Whether the extremum is a minimum of the light, from the direction of the value there.
bool LightMinimum(const table::ObservationTable& table, bool valueMinimum) {
  return table.Values == table::ValueKind::Flux ? valueMinimum : !valueMinimum;
}

TimingKind KindOf(const table::ObservationTable& table, const TimingWindow& window,
                  const TimingRunRequest& request, bool valueMinimum, Real t) {
  if (!LightMinimum(table, valueMinimum)) return TimingKind::Maximum;
  if (window.Kind) return *window.Kind;
  return NearestMinimumKind(request.Local.Elements, request.SecondaryPhase, t);
}

struct ThreadState {
  FitSettings Settings;
  std::unique_ptr<NormalSystem> System = std::make_unique<NormalSystem>();
};

WindowTiming ByPolynomials(const table::ObservationTable& table, const TimingWindow& window,
                           const TimingRunRequest& request, ThreadState& state) {
  LocalFitRequest local = request.Local;
  local.Rows = window.Rows;
  const LocalFitOutcome outcome = choose_p(table, local, state.Settings, *state.System);
  WindowTiming timing;
  timing.Lines = outcome.Lines;
  timing.ExtRecord = outcome.ExtRecord;
  if (!outcome.Best) return timing;
  const LocalExtremum& e = outcome.Best->Extremum;
  // The curvature over the window, as the local fit decides between a minimum and a maximum.
  const Real tF = table.Time[window.Rows.First], tL = table.Time[window.Rows.Last];
  const bool valueMinimum =
      Smooth_p(state.Settings, *state.System, tF) + Smooth_p(state.Settings, *state.System, tL) >
      2 * Smooth_p(state.Settings, *state.System, (tF + tL) / 2);
  Timing t;
  t.Time = e.T_ext;
  t.Error = e.SigmaT;
  t.Kind = KindOf(table, window, request, valueMinimum, e.T_ext);
  t.Method = MethodName(TimingMethod::Polynomial);
  t.Source = request.Source;
  AssignEpoch(t, request.Local.Elements, request.SecondaryPhase);
  timing.Timed = t;
  return timing;
}

WindowTiming BySymmetry(const table::ObservationTable& table, const TimingWindow& window,
                        const TimingRunRequest& request) {
  std::vector<Real> times, values;
  for (int r = window.Rows.First; r <= window.Rows.Last; ++r)
    if (table.Present(r, 1)) {
      times.push_back(table.Time[r]);
      values.push_back(table.Channels[1].Value[r]);
    }
  WindowTiming timing;
  timing.Lines.push_back(std::to_string(times.size()) + " points from " +
                         std::to_string(window.Rows.First) + "  to  " +
                         std::to_string(window.Rows.Last));
  const std::optional<KweeVanWoerden> timed = TimeBySymmetry(times, values);
  if (!timed) {
    timing.Lines.push_back("kvw   not used: the branches have no time of symmetry here");
    return timing;
  }
  timing.Lines.push_back(SymmetryLine(*timed));
  // The direction: the value at the time of symmetry against the window's two ends.
  const auto at = std::lower_bound(times.begin(), times.end(), timed->Time) - times.begin();
  const Real middle = values[std::min<std::size_t>(at, values.size() - 1)];
  const bool valueMinimum = middle < (values.front() + values.back()) / 2;
  Timing t;
  t.Time = timed->Time;
  t.Error = timed->Sigma;
  t.Kind = KindOf(table, window, request, valueMinimum, timed->Time);
  t.Method = MethodName(TimingMethod::Kvw);
  t.Source = request.Source;
  AssignEpoch(t, request.Local.Elements, request.SecondaryPhase);
  timing.Timed = t;
  return timing;
}

}  // namespace

std::vector<WindowTiming> TimeWindows(const table::ObservationTable& table,
                                      const std::vector<TimingWindow>& windows,
                                      const TimingRunRequest& request, const FitSettings& settings,
                                      base::Parallelism threads) {
  std::vector<WindowTiming> timings(windows.size());
  const int count = static_cast<int>(windows.size());
  // Contiguous shares, one system per share: a system is large and set up once.
  const int shares = std::max(1, std::min(count, threads.Threads * 4));
  base::ParallelFor(shares, threads.Threads, [&](int share) {
    const int first = static_cast<int>(static_cast<long long>(count) * share / shares);
    const int last = static_cast<int>(static_cast<long long>(count) * (share + 1) / shares);
    std::optional<ThreadState> state;
    for (int k = first; k < last; ++k) {
      if (request.Method == TimingMethod::Kvw) {
        timings[k] = BySymmetry(table, windows[k], request);
        continue;
      }
      if (!state) {
        state.emplace();
        state->Settings = settings;
      }
      timings[k] = ByPolynomials(table, windows[k], request, *state);
    }
  });
  return timings;
}

}  // namespace zet::analysis
