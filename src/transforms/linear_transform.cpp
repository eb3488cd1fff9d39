#include "transforms/linear_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/decimal_text.h"

namespace zet::transforms {

LinearTransformParse ParseLinearTransformFields(const LinearTransformFields& fields,
                                                LinearTransformSettings kept) {
  LinearTransformParse parse;
  parse.Settings = kept;
  LinearTransformSettings& s = parse.Settings;
  parse.Parsed[0] = base::ParseDecimal(fields.A, s.A);
  if (!parse.Parsed[0]) s.A = 0;
  parse.Parsed[1] = base::ParseDecimal(fields.B, s.B);
  if (!parse.Parsed[1]) s.B = 1;
  parse.Parsed[2] = base::ParseDecimal(fields.D, s.D);
  if (!parse.Parsed[2]) s.D = 0;
  int k = 0;
  parse.Parsed[3] = base::ParseInteger(fields.K, k) && k >= 0 && k <= base::MaxChannels;
  s.K = parse.Parsed[3] ? k : 0;
  parse.Accepted = parse.Parsed[0] && parse.Parsed[1] && parse.Parsed[2] && parse.Parsed[3];
  return parse;
}

TransformOutcome LinearTransform(table::ObservationTable& table,
                                 const LinearTransformSettings& settings, int cursorRow,
                                 int cursorChannel) {
  if (table.RowCount < 1) return {};
  if (settings.K > 0) table.UseChannel(settings.K);
  std::vector<Real>& target = settings.CurrentChannel ? (table.UseChannel(cursorChannel),
                                                         table.Channels[cursorChannel].Value)
                                                      : table.Time;
  const std::vector<Real>& slot = settings.K == 0 ? table.Time : table.Channels[settings.K].Value;
  const int first = settings.AllPoints ? 1 : std::clamp(cursorRow, 1, table.RowCount);
  const int last = settings.AllPoints ? table.RowCount : first;
  std::uint8_t* flags =
      settings.CurrentChannel ? table.Channels[cursorChannel].PointFlag.data() : nullptr;
  int kept = 0, absent = 0;
  for (int r = first; r <= last; ++r) {
    const Real y = settings.B * target[r] + settings.A + settings.D * slot[r];
    if (std::isfinite(y)) {
      target[r] = y;
    } else if (flags == nullptr) {
      ++kept;
    } else if (flags[r] != 0) {
      flags[r] = 0;
      ++absent;
    }
  }
  return flags == nullptr ? KeptTimes(kept, "without a finite result") : CountedAbsent(absent);
}

}  // namespace zet::transforms
