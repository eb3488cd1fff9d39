#pragma once
// "z(m)" and "ex1" of the Reduction menu as operations: the air mass of every row as a new
// channel, and the extinction fit of the catalogue's stars against it, with its file. The window
// and zet-batch run the same functions; the coordinates come through astro::ParseAirMassFields,
// the dialog's rule, on both.
#include <string>

#include "astro/air_mass.h"
#include "session/outcome.h"
#include "session/workspace.h"

namespace zet::session {

// "z(m)": the air mass of every row into the workspace's record and a new channel; the settings
// keep the four numbers and their angles in radians. No room for a channel is a refusal; rows
// with the star at or below the horizon are a note.
Outcome AddAirMass(Workspace& work, const astro::AirMassCoordinates& coordinates);

// "ex1": the stars of the catalogue file fitted against the air mass of the last "z(m)"; the
// lines go to `chosenName` (".dat" appended unless it ends in "dat" or `nameAsGiven`).
Outcome FitExtinction(Workspace& work, const std::string& catalogueFile,
                      const std::string& chosenName, bool nameAsGiven = false);

}  // namespace zet::session
