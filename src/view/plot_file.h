#pragma once
// "Save plt file": the shown channels as a command file for an external plotting program: a
// pen, a square frame of move and draw commands, the symbol file, and one symbol command per row
// of every shown channel. Written, never read back.
#include <string>

#include "table/observation_table.h"

namespace zet::view {

// The symbol file the plotting program is told to use.
inline constexpr const char* PlotSymbolFile = "c:\\t\\grapher\\roman.sym";

// The name the file is written under: the chosen name with ".dat" appended, always.
std::string PlotFileName(const std::string& chosen);

// The file's text: the seven header lines, then for channel 1 .. ShownChannels every row
// 1 .. RowCount, present or absent (an absent cell with the value it holds), as
// "ps  " F(t, 11, 5) " " F(v, 8, 4) "  0.1  0  \"*\"", each line ended by CR LF.
std::string PlotFileText(const table::ObservationTable& table);

}  // namespace zet::view
