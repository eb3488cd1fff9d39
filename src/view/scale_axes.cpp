/*
 * Turns four edge fields into numbers and puts them into the view. Parsing does not touch the
 * view, so a refusal changes nothing. The time edges apply to both kinds of picture, the value
 * edges only to the all-in-one picture.
 */
#include "view/scale_axes.h"

#include <algorithm>
#include <utility>

#include "base/decimal_text.h"
#include "base/number_text.h"

namespace zet::view {

ScaleAxesFields ScaleAxesFieldsOf(const ViewState& view) {
  return {base::GeneralText(view.TimeStart), base::GeneralText(view.TimeEnd),
          base::GeneralText(view.ValueMin[1]), base::GeneralText(view.ValueMax[1])};
}

std::variant<ScaleAxesValues, ScaleAxesRefusal> ParseScaleAxesFields(
    const ScaleAxesFields& fields) {
  Real parsed[4] = {};
  // The first unreadable field ends the parsing; its index, 0 for TimeStart to 3 for ValueMax, is
  // the refusal.
  for (int i = 0; i < 4; ++i)
    if (!base::ParseDecimal(fields[i], parsed[i])) return ScaleAxesRefusal{i};
  return ScaleAxesValues{parsed[0], parsed[1], parsed[2], parsed[3]};
}

void ApplyScaleAxes(ViewState& view, const table::ObservationTable& table,
                    const ScaleAxesValues& values) {
  view.TimeStart = values.TimeStart;
  view.TimeEnd = values.TimeEnd;
  view.TimeWidth = view.TimeEnd - view.TimeStart;
  // Edges 20 and 10 give a width of -10; after the swap they are 10 and 20 with width 10.
  if (view.TimeWidth < 0) {
    std::swap(view.TimeStart, view.TimeEnd);
    view.TimeWidth = -view.TimeWidth;
  }
  if (!view.AllInOne) return;
  // A reversed value range is taken the right way round, like the time edges.
  const Real low = std::min(values.ValueMin, values.ValueMax);
  const Real high = std::max(values.ValueMin, values.ValueMax);
  const int shown = std::clamp(table.ShownChannels, 1, MaxChannels);
  for (int c = 1; c <= shown; ++c) {
    view.ValueMin[c] = low;
    view.ValueMax[c] = high;
  }
  // The channels share one panel, so the range counts once.
  view.RangeSum = high - low;
}

}  // namespace zet::view
