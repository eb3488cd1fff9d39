#pragma once
// The texts the window shows around the picture: its caption, the status line of the cursor, and
// which commands a finished drawing enables.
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

// "Current point = " ... for the cursor cell; numbers use `decimalSeparator`.
std::string StatusLineText(const ViewState& view, const table::ObservationTable& table,
                           const StatusEphemeris& ephemeris, char decimalSeparator = '.');

// The commands a drawing of data enables (all of them once anything was drawn).
struct EnabledCommands {
  bool PrintFigure = false;
  bool Save = false;
  bool Zoom = false;
  bool Unzoom = false;
  bool Approximation = false;
  bool ShiftLeft = false;
  bool ShiftRight = false;
  bool Reload = false;
  bool Captions = false;
  bool SaveImageAs = false;
  bool Print = false;
  bool Polynomial = false;
  bool Data = false;
  bool Initial = false;
  bool ReportOnFile = false;
  bool AddFig = false;
  bool CaptionLabelsVisible = false;
};

EnabledCommands CommandsAfterDrawing();

}  // namespace zet::view
