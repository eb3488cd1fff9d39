#pragma once
// What the times of a table are and what kind of values its channels hold. The system's own data
// files say neither: their tables start "unknown"; imports and commands set both.
#include <optional>
#include <string>

#include "base/real.h"

namespace zet::table {

// The clock the times are read on.
enum class TimeStandard { Unknown, Utc, Tt, Tdb };
// Where the times are referred to: as observed at the Earth, or moved to the Sun or the solar
// system's barycentre.
enum class TimeReference { Unknown, Julian, Heliocentric, Barycentric };

// time as stored = full Julian date - Offset (0, 2400000, 2400000.5 for MJD, 2450000, 2457000 for
// BTJD).
struct TimeScale {
  TimeStandard Standard = TimeStandard::Unknown;
  TimeReference Reference = TimeReference::Unknown;
  base::Real Offset = 0;
  bool Known() const { return Reference != TimeReference::Unknown; }
  bool operator==(const TimeScale&) const = default;
};

// "BJD_TDB - 2457000", "MJD_UTC" for JD_UTC - 2400000.5, "JD"; "unknown" when the reference is.
std::string TimeScaleText(const TimeScale& scale);
// "times in BJD_TDB - 2457000", or "times on no known scale".
std::string TimesInText(const TimeScale& scale);
// The names of TimeScaleText and the short forms "MJD" (JD - 2400000.5), "BTJD" (BJD_TDB -
// 2457000), "BKJD" (BJD_TDB - 2454833), "RJD" (JD - 2400000), each optionally with "_UTC", "_TT",
// "_TDB" and " - OFFSET";
// "unknown" gives the unknown scale. Case is ignored; nothing for any other text.
std::optional<TimeScale> ParseTimeScale(const std::string& text);

// What the values of the channels are: magnitudes grow fainter upwards, fluxes brighter.
enum class ValueKind { Unknown, Magnitude, Flux };

}  // namespace zet::table
