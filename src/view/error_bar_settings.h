#pragma once
// "error bar setings": while "even channel is error" is on, a limit typed in its field removes
// every point whose error exceeds it: the noisy points go, the precise ones stay.
#include <optional>
#include <string_view>

#include "table/observation_table.h"

namespace zet::view {

inline constexpr const char* ErrorLimitDefaultText = "1";
// "even channel is error" on a table whose even channels hold values, not errors.
inline constexpr const char* NoErrorChannelsText =
    "No channel holds errors: the even channels hold values, not their errors.";

// The field as a decimal number ("," or "." as the point); nothing when it does not parse.
std::optional<base::Real> ParseErrorLimitField(std::string_view text);

// Every cell of channels 1..ChannelCount, rows 1..RowCount, whose error is larger than `limit`
// becomes absent; others stay as they are. Returns the number of cells removed; does nothing
// unless the table holds value and error pairs.
int RemovePointsAboveErrorLimit(table::ObservationTable& table, base::Real limit);

}  // namespace zet::view
