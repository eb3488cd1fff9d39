#pragma once
// The AAVSO Extended Format, the observers' submission format: six parameter lines, then one
// line per observation of fifteen fields (STARID, DATE, MAGNITUDE, MAGERR, FILTER, TRANS, MTYPE,
// CNAME, CMAG, KNAME, KMAG, AIRMASS, GROUP, CHART, NOTES), "na" where a field is not known.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "table/observation_table.h"

namespace zet::formats {

// The fields as typed, in the dialog and on the command line.
struct AavsoFieldTexts {
  std::string Observer, Star, Filter;
  std::string ComparisonName, ComparisonMagnitude;  // both empty: no comparison star
  std::string CheckName, CheckMagnitude;
  std::string Chart;
  bool Transformed = false;
};

struct AavsoStar {
  std::string Name;
  base::Real Magnitude = 0;
};

struct AavsoFields {
  std::string Observer, Star, Filter, Chart;
  std::optional<AavsoStar> Comparison, Check;
  bool Transformed = false;
};

// The one check of the fields: the observer, star and filter are needed, no field may hold the
// delimiter or "#", names keep to the format's lengths, a star's magnitude is a number (a
// decimal comma is read). A refusal is the message to show.
std::variant<AavsoFields, std::string> ParseAavsoFields(const AavsoFieldTexts& texts);

// What the lines take beside the table: the air mass of the rows, when computed, and the
// uncertainty the comparison gave the channel (0: none).
struct AavsoSources {
  const std::vector<base::Real>* AirMass = nullptr;  // index = row
  const std::vector<std::uint8_t>* AirMassPresent = nullptr;
  double ComparisonSigma = 0;
};

struct AavsoReport {
  std::string Text;     // lines end in CR LF
  std::string Refusal;  // set: nothing to write
  int Lines = 0;        // observations written
};

// The present points of `channel`. The uncertainty is the point's error while the value and
// error pairs are on, else the comparison's; the date is the full Julian date, JD or HJD on UTC
// as the table's scale says. Refused: an unknown scale, barycentric times, another clock than
// UTC, flux values, a present point that is no finite magnitude, a channel without a point.
AavsoReport AavsoText(const table::ObservationTable& table, int channel, const AavsoFields& fields,
                      const AavsoSources& sources);

}  // namespace zet::formats
