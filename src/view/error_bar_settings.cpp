#include "view/error_bar_settings.h"

#include <algorithm>

#include "base/decimal_text.h"

namespace zet::view {

std::optional<base::Real> ParseErrorLimitField(std::string_view text) {
  base::Real limit = 0;
  if (!base::ParseDecimal(text, limit)) return std::nullopt;
  return limit;
}

int RemovePointsAboveErrorLimit(table::ObservationTable& table, base::Real limit) {
  if (!table.ErrorPairsOn) return 0;
  int removed = 0;
  const int channels = std::min(table.ChannelCount, base::MaxChannels);
  for (int c = 1; c <= channels; ++c) {
    if (static_cast<std::size_t>(c) >= table.ErrorValues.size()) break;
    const auto& errors = table.ErrorValues[c];
    auto& flags = table.Channels[c].PointFlag;
    const int rows = std::min(
        {table.RowCount, static_cast<int>(errors.size()) - 1, static_cast<int>(flags.size()) - 1});
    for (int r = 1; r <= rows; ++r) {
      if (flags[r] && errors[r] > limit) {
        flags[r] = 0;
        ++removed;
      }
    }
  }
  return removed;
}

}  // namespace zet::view
