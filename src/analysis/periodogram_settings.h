#pragma once
// The periodogram's parameters, the rules of its dialog and the names of its files.
#include <string>
#include <vector>

#include "base/real.h"
#include "table/observation_table.h"
#include "table/settings_fields.h"
#include "table/settings_file.h"

namespace zet::analysis {

using base::Real;

// The grid's five values are the fields zet.ini keeps (table::PeriodogramFieldTable).
struct PeriodogramSettings : table::SessionSettings::PeriodogramValues {
  bool BatchMode = false;
};

using table::PeriodogramFields;

// The most test frequencies a scan takes.
constexpr int MaxFrequencyCount = 10000000;

// The one check of the periodogram's values on every path (dialog, shell, "zet.ini", the scan):
// empty when 0 < P_min < P_max, the model of trend degree s_p and m_p harmonics passes
// ModelRefusal and 0 < N_f <= MaxFrequencyCount; else why not.
std::string PeriodogramRefusal(const PeriodogramSettings& settings);

// What the check shows and whether "OK" is enabled.
struct PeriodogramCheck {
  PeriodogramFields Shown;     // the period fields with the decimal separator in use
  bool Stored = false;         // the five values parsed within their limits
  PeriodogramSettings Values;  // valid when Stored
  std::string Refusal;         // why not Stored, when the fields parsed
  Real DeltaT = 0;
  std::string DeltaTText;  // "Delta t=" ...
  Real D_phi = 0;
  std::string DPhiText;  // "D_phi=" ... "  must be <0.1"
  std::string Hint;      // "Increase number of points or decrease period interval" or empty
  bool OkEnabled = false;
  // The fewest test frequencies for which D_phi <= 0.1 with the other four values, no hint shown
  // (0 when more than MaxFrequencyCount would be needed); valid when Stored.
  int FewestFrequencies = 0;
  bool CountChosen = false;  // FrequencyCount is FewestFrequencies, not the one of the fields
  std::vector<std::string> Messages;  // one per empty list line: its number (from 0) + " 1"
};

// The observed time span: in batch mode the largest number after the first blank of the list
// lines, otherwise the time of the last row less that of row 1.
Real BatchTimeSpan(const std::vector<std::string>& listLines, std::vector<std::string>& messages);
Real TableTimeSpan(const table::ObservationTable& table);

// The check D_phi. The parsed values must pass PeriodogramRefusal (a reversed or signed range has
// no frequency grid). More frequencies than MaxFrequencyCount also show the refusal as the hint.
PeriodogramCheck CheckPeriodogramFields(const PeriodogramFields& fields, Real deltaT,
                                        char decimalSeparator);

// The check with the fewest test frequencies that pass in place of the fields' count, when that
// count does not pass the span and one up to MaxFrequencyCount does: a scan whose count nobody
// gave runs rather than being refused.
PeriodogramCheck CheckPeriodogramFieldsOverSpan(PeriodogramFields fields, Real deltaT,
                                                char decimalSeparator);

// Values that PeriodogramRefusal refuses are not taken: `settings` stay and the note returned
// says why. The store clears the periodogram's change mark.
std::vector<std::string> LoadPeriodogramSettings(const table::SessionSettings& session,
                                                 PeriodogramSettings& settings);
void StorePeriodogramSettings(const PeriodogramSettings& settings, table::SessionSettings& session);
PeriodogramFields FieldsOf(const PeriodogramSettings& settings);

// The stem of a document: its path without the text after the last "." (a name without "."
// stays whole). The two files: stem + "p" + s + "t" + m + ".p" / ".dat".
std::string PeriodogramStem(const std::string& documentPath);
std::string PeriodogramFileName(const std::string& stem, int trendDegree, int harmonicDegree,
                                const std::string& extension);

}  // namespace zet::analysis
