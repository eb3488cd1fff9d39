#pragma once
// Timing many windows at once: each by the local polynomials of "Choose best local fit" or by
// the symmetry method of Kwee and van Woerden, on several threads, each window's timing with its
// kind, epoch and O-C.
#include <optional>
#include <string>
#include <vector>

#include "analysis/extrema.h"
#include "analysis/kwee_van_woerden.h"
#include "analysis/timing_windows.h"
#include "base/thread_pool.h"

namespace zet::analysis {

enum class TimingMethod { Polynomial, Kvw };
// "polynomial", "kvw".
const char* MethodName(TimingMethod method);
std::optional<TimingMethod> ParseMethod(const std::string& word);

struct WindowTiming {
  std::vector<std::string> Lines;  // the table lines of the window
  std::optional<Timing> Timed;
  std::string ExtRecord;  // the polynomial's ".ext" record, as "for all extrema" writes
};

struct TimingRunRequest {
  LocalFitRequest Local;  // degrees, elements, "write to file"; its rows are each window's
  TimingMethod Method = TimingMethod::Polynomial;
  Real SecondaryPhase = DefaultSecondaryPhase;
  std::string Source;  // the source column of every timing
};

// Every window timed, in order. The polynomial fits start from `settings` (each thread its own
// copy and system). A minimum of the light (the larger value for magnitudes and unknown values,
// the smaller for fluxes) is primary or secondary as its window says, else the nearer of the two
// phases; the other direction is a maximum.
std::vector<WindowTiming> TimeWindows(const table::ObservationTable& table,
                                      const std::vector<TimingWindow>& windows,
                                      const TimingRunRequest& request, const FitSettings& settings,
                                      base::Parallelism threads);

// The line of a window timed by symmetry.
std::string SymmetryLine(const KweeVanWoerden& timed);

}  // namespace zet::analysis
