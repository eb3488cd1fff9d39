#pragma once
// Time scales as words: the shell's `--time-scale`, column names ("HJD", "BJD_TDB", "mjd",
// "BTJD") and the reports.
#include <optional>
#include <string>
#include <string_view>

#include "table/time_scale.h"

namespace zet::formats {

// "JD", "HJD_UTC", "BJD_TDB", "MJD" (JD - 2400000.5), "RJD" (JD - 2400000), "BTJD" (BJD_TDB -
// 2457000), "BKJD" (BJD_TDB - 2454833), any of the first three followed by "-" and an offset
// ("BJD_TDB-2457000"), case ignored; "unknown" gives the unknown scale. Nothing for other words.
std::optional<table::TimeScale> ParseTimeScale(std::string_view text);

// "BJD_TDB - 2457000", "HJD", "JD_UTC"; "unknown" when the reference is not known.
std::string TimeScaleText(const table::TimeScale& scale);

}  // namespace zet::formats
