#pragma once
// A digest of the data a save writes: for telling whether the table changed since it was last
// loaded or saved whole, without keeping a copy of it.
#include <cstdint>

#include "table/observation_table.h"

namespace zet::table {

// Mixes RowCount, ChannelCount, the times, and per channel 1..ChannelCount its presence flags,
// the values of present cells, the edit marks and, with error pairs, the errors; the original
// rows too while a data mode holds them aside. Equal data give equal digests; a changed cell
// changes the digest but for a chance of 2^-64. Absent cells' values and the storage beyond
// RowCount do not count. The digest does not depend on `threads`, the threads that read the rows.
std::uint64_t DataDigest(const ObservationTable& table, base::Parallelism threads = {});

}  // namespace zet::table
