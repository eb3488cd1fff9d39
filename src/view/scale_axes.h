#pragma once
// The "Scale axes" dialog's rule: four fields (time start, time end, value min, value max) that
// must all parse before "Ok" is accepted, and what the accepted values do to the view.
#include <array>
#include <string>
#include <variant>

#include "table/observation_table.h"
#include "view/view_state.h"

namespace zet::view {

// Field order: "Time" start and end, "Signal" min and max.
using ScaleAxesFields = std::array<std::string, 4>;

struct ScaleAxesValues {
  Real TimeStart = 0;
  Real TimeEnd = 0;
  Real ValueMin = 0;
  Real ValueMax = 0;
};

// "Ok" keeps the dialog open; Field is the 0-based index of the first field that does not parse.
struct ScaleAxesRefusal {
  int Field = 0;
};

// The texts the dialog shows on opening: TimeStart, TimeEnd, ValueMin[1], ValueMax[1].
ScaleAxesFields ScaleAxesFieldsOf(const ViewState& view);

// The value fields are enabled only with "All in one".
inline bool ScaleAxesValueFieldsEnabled(const ViewState& view) {
  return view.AllInOne;
}

std::variant<ScaleAxesValues, ScaleAxesRefusal> ParseScaleAxesFields(const ScaleAxesFields& fields);

// Sets the window (exchanging reversed edges) and, with "All in one", the value range of every
// shown channel. No Rescale: the ranges stay until the next one. The caller redraws.
void ApplyScaleAxes(ViewState& view, const table::ObservationTable& table,
                    const ScaleAxesValues& values);

}  // namespace zet::view
