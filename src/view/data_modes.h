#pragma once
// The three data modes. The table's SavedTable holds the original data while "differencies" or
// "single chanel" overwrites the live rows; it exists only then. Each entry point returns false
// when it did nothing; otherwise it has rescaled and the caller redraws with Pictures.
#include "table/observation_table.h"
#include "view/view_state.h"

namespace zet::view {

// Differences of neighbouring channels (c - (c+1)); needs more than one channel.
bool EnterDifferencies(ViewState& view, table::ObservationTable& table);

// The cursor channel alone as channel 1; its edits are written back when the mode is left.
bool EnterSingleChanel(ViewState& view, table::ObservationTable& table);

// Back to the saved original data; edits made to differences are dropped.
bool EnterOriginalData(ViewState& view, table::ObservationTable& table);

}  // namespace zet::view
