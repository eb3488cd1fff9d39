#pragma once
// The light elements T_E = T0 + P E + Q E^2: cycle numbers and phases of times, the "Light
// elements" dialog's rule, the phase-curve mode that folds the table into 2N rows of phases and
// back, and the whole-cycle corrections of a channel that holds cycle counts.
#include <array>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/fit_settings.h"
#include "table/observation_table.h"
#include "table/settings_file.h"

namespace zet::analysis {

struct PhaseElements {
  Real P = 1;
  Real T0 = 0;
  Real Q = 0;
  Real TwoQOverP = 0;  // 2 Q / P, kept with the elements
};

// The elements with TwoQOverP computed (0 when P is 0).
PhaseElements MakePhaseElements(Real p, Real t0, Real q);
PhaseElements PhaseElementsOf(const table::SessionSettings::LightElementValues& values);
void StorePhaseElements(const PhaseElements& elements,
                        table::SessionSettings::LightElementValues& values);

// Whether phases exist: P positive and finite.
bool HasPeriod(const PhaseElements& elements);

// The quadratic ephemeris solved for E with b = 2Q/P and a = 2 b E_lin, in its two forms:
// (sqrt(1 + a) - 1) / b, and its series in a, which avoids the cancellation for small |a|.
Real QuadraticCycleClosedForm(Real a, Real b);
Real QuadraticCycleSeries(Real a, Real b);
// The corrected count of a linear cycle count: the series for |a| <= 0.035, the closed form
// beyond; E_lin itself when Q is 0. Past the ephemeris' turning point (1 + a < 0) no time has a
// cycle; the turning point's count -1/b is returned.
Real QuadraticCycle(const PhaseElements& elements, Real linearCycle);
// E of time t: (t - T0) / P, corrected when Q != 0.
Real CycleOf(const PhaseElements& elements, Real t);
// The fractional part of CycleOf in [0, 1); 0 where there is none (no period, a non-finite t).
Real PhaseOf(const PhaseElements& elements, Real t);

// The elements read from outside, on every path: P and Q to double precision, T0 extended; a
// negative P is a frequency (P = -1/P). nullopt for P = 0, a P or Q that is not finite, or a
// P outside the fit's range MinPeriod..MaxPeriod.
std::optional<PhaseElements> AcceptLightElements(Real p, Real t0, Real q);

// "Light elements": the three fields as typed.
struct LightElementFields {
  std::string Period = "1";
  std::string Epoch = "0";
  std::string Quadratic = "0";
};
struct LightElementsAccepted {
  PhaseElements Elements;
  LightElementFields Shown;
};
struct LightElementsRefused {
  LightElementFields Shown;  // the normalised fields stay shown
};
// "OK": P and T0 keep digits only, "," and "." become `decimalSeparator`, a leading minus of P
// stays; Q is read as typed. P and Q are read to double precision, T0 to extended. A negative P
// is a frequency (P = -1/P). Refused when a field does not parse or P is 0 or not finite.
std::variant<LightElementsAccepted, LightElementsRefused> ParseLightElementFields(
    const LightElementFields& fields, char decimalSeparator);
LightElementFields FieldsOf(const PhaseElements& elements);

// The fit settings the phase mode replaces and gives back.
struct SavedFitSettings {
  int PolynomialDegree = 0;
  std::array<int, 3> TrigDegree{};
  Real Period1 = 1;
  Real AngularFrequency1 = TwoPi;
};
// Saves the settings and turns them into a fit of period 1 in phase: at least one harmonic of
// period 1, no other period, no trend.
SavedFitSettings SwitchToPhaseFit(FitSettings& settings);
void RestoreFitSettings(FitSettings& settings, const SavedFitSettings& saved);

// Doubling must stay within the capacity.
constexpr int MaxFoldRows = base::MaxRows / 2;
std::string TooManyRowsToFoldText(int rowCount);

// The table in place into 2N rows: every point once at its phase in [0, 1) and once as its twin
// at phase - 1 (phase > 0.5) or phase + 1; SavedTime holds the real time; sorted by phase, every
// twin RowCount div 2 rows from its source. Error values, the saved copy of the data modes, the
// deletion log and the cursor follow their rows. False (nothing changed) when the elements have no
// period or the table has more than MaxFoldRows rows.
bool FoldIntoPhases(table::ObservationTable& table, const PhaseElements& elements, int& cursorRow);

// Back to the times: the first half of the phase-sorted rows holds one copy of every point; times
// come back from SavedTime and the rows in their order before folding. A point counts as present
// when either of its copies is (a deletion clears both, an undo restores one).
void UnfoldPhases(table::ObservationTable& table, int& cursorRow);

// The four whole-cycle corrections of channel `channel` (keys Q, W, Z, X): +1 or -1 on the rows
// from the cursor row to the start or to the end, absent cells included. False when the cursor row
// lies outside the table.
enum class CycleShift { PlusToStart, PlusToEnd, MinusToStart, MinusToEnd };
bool ShiftCycles(table::ObservationTable& table, int channel, int cursorRow, CycleShift shift);
// "Shift phases |Delta|<0.5": from the cursor row on, each next value moves by whole cycles until
// its difference to the (corrected) previous one lies within -0.5..0.5. False when the cursor row
// is the last row or outside the table.
bool ShiftPhasesWithinHalf(table::ObservationTable& table, int channel, int cursorRow);

}  // namespace zet::analysis
