#pragma once
// The texts the window shows around the picture: its caption and the status line of the cursor.
#include <functional>
#include <string>

#include "table/observation_table.h"
#include "view/view_state.h"

namespace zet::view {

// ProgramTitle + caption of CursorChannel + " " + ModeName + UnitWord.
std::string WindowCaption(const ViewState& view, const table::ObservationTable& table);

// The light elements as the status line needs them.
struct StatusEphemeris {
  Real T0 = 0;
  Real P = 0;
  Real Q = 0;
  // The quadratic-ephemeris correction of a linear cycle count; used when Q != 0.
  std::function<Real(Real)> QuadraticCycle;
};

// The word that names panel c: the header word of the channel it shows ("V" from "JD V C1"); in
// "differencies" the two words joined by "-", in "single chanel" that channel's word. With
// "even channel is error" on, panel p shows the file's column 2p - 1. Empty when there is none.
std::string PanelWord(const ViewState& view, const table::ObservationTable& table, int panel);

// What the picture leaves out: "channel 2: 1 value beyond the drawable range is not drawn", one
// clause per shown channel with such values (UndrawnValues), joined by "; "; empty when none.
std::string UndrawnValuesNote(const ViewState& view, const table::ObservationTable& table);

// "Current point = " ... for the cursor cell ("y=absent" for an absent one); numbers use
// `decimalSeparator`.
std::string StatusLineText(const ViewState& view, const table::ObservationTable& table,
                           const StatusEphemeris& ephemeris, char decimalSeparator = '.');

}  // namespace zet::view
